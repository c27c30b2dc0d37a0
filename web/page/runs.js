// The program's start and end: each run is a fresh instance of programs.js (both programs
// compiled for the page, loaded with it so that it asks for nothing once it has loaded),
// called by the program's name; the run reaches the page through the object handed to it
// as Module.page (platform/web/webpc.cpp and pagedrives.cpp make the calls). A classic script, so that
// the page also opens from file://.
'use strict';

(function (parts) {
  const endings = {
    0: 'the copy is complete',
    1: 'it ended at a failure screen',
    130: 'it ended with the break key',
  };

  // Starts the program of that name with the module's settings given; resolves with the
  // module once it runs.
  function program(name, settings) {
    if (!window.startprograms) throw new Error('programs.js has not been loaded');
    return window.startprograms({ ...settings, thisProgram: name });
  }

  function wake(r) {
    if (r.waiter) {
      const w = r.waiter;
      r.waiter = null;
      w();
    }
  }

  // term the terminal, statusline the element that tells how a run went, speaker and
  // drives the page's parts of those names.
  parts.runs = function ({ term, statusline, speaker, drives }) {
    const { disks } = drives;
    let run = null; // the program running, or the one that ran last

    function setstatus(text, offer) {
      statusline.textContent = text;
      if (!offer) return;
      for (const name of ['parno', 'stripno']) {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = `Start ${name}`;
        b.className = `again-${name}`;
        b.addEventListener('click', () => start(name));
        statusline.append(' ', b);
      }
    }

    function ended(r, status, why) {
      if (r.over) return;
      r.over = true;
      r.status = status;
      speaker.silence();
      disks.closeall();
      drives.drawall();
      let text;
      const given = disks.abandoned;
      if (status === -1 && given.length > 0)
        text = `${r.name} was stopped: its unfinished copy ${given.join(', ')} was abandoned.`;
      else if (status === -1) text = `${r.name} was stopped.`;
      else if (why) text = `${r.name} stopped on an unexpected error: ${why}.`;
      else text = `${r.name} has ended with exit status ${status}` + (endings[status] ? ` (${endings[status]}).` : '.');
      if (r.errors.length > 0 && !why) text += ` ${r.errors.join(' ')}`;
      r.note = text;
      setstatus(text, true);
      r.finish();
    }

    function hooks(r) {
      return {
        disks,
        write: (bytes) => term.write(bytes),
        restore: (keeppicture) => {
          if (!keeppicture) term.write('\x1b[0m\x1b[2J\x1b[H\x1b[?25l');
        },
        yieldturn: () => new Promise((ok) => setTimeout(ok, 0)),
        nextkey: () => (r.keys.length > 0 ? r.keys.shift() : null),
        waitkey: (ms) => new Promise((ok) => {
          if (r.keys.length > 0 || r.stopping) return ok();
          const timer = setTimeout(() => { r.waiter = null; ok(); }, Math.max(0, ms));
          r.waiter = () => { clearTimeout(timer); ok(); };
        }),
        stopping: () => r.stopping,
        tone: speaker.tone,
        silence: speaker.silence,
        ended: (status) => ended(r, status),
      };
    }

    // Stops the program running, if one is, and starts the one named.
    async function start(name) {
      // What became of a run stopped for this one stays in sight beside the new one.
      let before = '';
      if (run && !run.over) {
        run.stopping = true;
        wake(run);
        await run.done;
        if (disks.abandoned.length > 0) before = `${run.note} `;
      }
      disks.begin();
      const r = { name, keys: [], waiter: null, stopping: false, over: false, status: null, errors: [] };
      r.done = new Promise((ok) => { r.finish = ok; });
      run = r;
      document.querySelector(`input[name=program][value=${name}]`).checked = true;
      term.reset();
      setstatus(`${before}${name} is running.`, false);
      try {
        await program(name, {
          page: hooks(r),
          print: (t) => r.errors.push(t),
          printErr: (t) => r.errors.push(t),
          onAbort: (what) => ended(r, 2, String(what)),
        });
      } catch (e) {
        ended(r, 2, e && e.message ? e.message : String(e));
      }
      term.focus();
    }

    // A key for the program running; none when it has ended.
    function pushkey(k) {
      if (!run || run.over) return;
      run.keys.push(k);
      wake(run);
    }

    const current = () => (run ? { name: run.name, over: run.over, status: run.status } : null);
    return { start, pushkey, current, program };
  };
})(window.parnoparts = window.parnoparts || {});
