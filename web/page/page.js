// The page around the programs: the 80x25 terminal they draw on, the keys they read, the
// speaker, the drives A to D and their files, and the start and end of each run. Each run
// is a fresh instance of parno.js or stripno.js (the programs compiled for the page); it
// reaches the page through the object handed to it as Module.page.
'use strict';

(function () {
  const { Disks, formats, defaultformat } = window.parnodisks;

  // The PC's colours, in the order ANSI numbers them (black, red, green, brown ...).
  const theme = {
    background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa', cursorAccent: '#000000',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
    brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  };
  const term = new Terminal({
    cols: 80, rows: 25, scrollback: 0, cursorBlink: true, cursorStyle: 'underline',
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", "Courier New", monospace', fontSize: 16,
    theme, allowTransparency: false, convertEol: false,
  });
  term.open(document.getElementById('screen'));

  const statusline = document.getElementById('status');
  const mute = document.getElementById('mute');

  // ---- the speaker: Web Audio once the page has had a key or a click ----

  let audio = null;
  let sounding = null;
  const tones = []; // every tone asked for: { hz, delay, length } in milliseconds
  function wakeaudio() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (Context) audio = new Context();
    } else if (audio.state === 'suspended') {
      audio.resume();
    }
  }
  document.addEventListener('keydown', wakeaudio, true);
  document.addEventListener('pointerdown', wakeaudio, true);

  function tone(hz, delay, length) {
    tones.push({ hz, delay, length });
    if (!audio || mute.checked || hz < 20 || hz > 20000) return;
    const osc = audio.createOscillator();
    const gain = audio.createGain();
    osc.type = 'square';
    osc.frequency.value = hz;
    gain.gain.value = 0.04;
    osc.connect(gain).connect(audio.destination);
    const at = audio.currentTime + delay / 1000;
    osc.start(at);
    osc.stop(at + length / 1000);
    sounding = osc;
  }
  function silence() {
    if (sounding) {
      try { sounding.stop(); } catch (e) { /* it had ended */ }
      sounding = null;
    }
  }
  mute.addEventListener('change', () => { if (mute.checked) silence(); });

  // ---- the drives ----

  const listsdue = new Set();
  const disks = new Disks((disk) => {
    // A copy in hand changes its disk with every record: the list is drawn now and then.
    if (listsdue.size === 0) setTimeout(drawlists, 150);
    listsdue.add(disk);
  });
  const panels = new Map();

  function hostpath(path) { return path.split('/').join('\\'); }

  function drawlists() {
    for (const disk of listsdue) drawlist(disk);
    listsdue.clear();
  }

  function drawlist(disk) {
    const panel = panels.get(disk);
    const body = panel.querySelector('.list tbody');
    body.textContent = '';
    for (const f of disk.files()) {
      const row = body.insertRow();
      row.insertCell().textContent = hostpath(f.path);
      const size = row.insertCell();
      size.textContent = f.length.toLocaleString('en');
      size.className = 'size';
      const actions = row.insertCell();
      const take = document.createElement('button');
      take.type = 'button';
      take.textContent = 'download';
      take.className = 'download';
      take.addEventListener('click', () => download(disk, f.path));
      const drop = document.createElement('button');
      drop.type = 'button';
      drop.textContent = 'remove';
      drop.className = 'remove';
      drop.addEventListener('click', () => tell(disk, disk.remove(f.path)));
      actions.append(take, drop);
    }
    const n = disk.files().length;
    panel.querySelector('.free').textContent =
      `${n} file${n === 1 ? '' : 's'}, ${disk.free.toLocaleString('en')} bytes free`;
  }

  function tell(disk, message) {
    panels.get(disk).querySelector('.message').textContent = message;
  }

  function download(disk, path) {
    const bytes = disk.bytes(path);
    if (!bytes) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = path.split('/').pop();
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  async function putfiles(disk, files) {
    const problems = [];
    for (const { path, file } of files) {
      const why = disk.put(path, new Uint8Array(await file.arrayBuffer()));
      if (why) problems.push(why);
    }
    tell(disk, problems.join('; '));
  }

  // The files of a drop, folders walked through.
  async function dropped(items) {
    const out = [];
    const walk = async (entry, prefix) => {
      if (entry.isFile) {
        const file = await new Promise((ok, fail) => entry.file(ok, fail));
        out.push({ path: prefix + entry.name, file });
      } else if (entry.isDirectory) {
        const reader = entry.createReader();
        for (;;) {
          const batch = await new Promise((ok, fail) => reader.readEntries(ok, fail));
          if (batch.length === 0) break;
          for (const e of batch) await walk(e, `${prefix}${entry.name}/`);
        }
      }
    };
    const entries = [...items].map((i) => (i.webkitGetAsEntry ? i.webkitGetAsEntry() : null));
    for (const e of entries) if (e) await walk(e, '');
    return out;
  }

  const template = document.getElementById('drivetemplate');
  for (const disk of disks.drives) {
    const panel = template.content.firstElementChild.cloneNode(true);
    panel.dataset.drive = disk.letter;
    panel.querySelector('.letter').textContent = disk.letter;
    const format = panel.querySelector('.format');
    for (const f of formats) format.add(new Option(f.name, f.name, false, f.name === defaultformat));
    format.addEventListener('change', () => {
      if (disk.setformat(format.value)) {
        tell(disk, '');
        drawlist(disk);
      } else {
        tell(disk, `the files of drive ${disk.letter} do not fit on a ${format.value} disk`);
        format.value = disk.format.name;
      }
    });
    const protect = panel.querySelector('.protect');
    protect.addEventListener('change', () => { disk.writeprotected = protect.checked; });
    const files = panel.querySelector('.files');
    files.addEventListener('change', async () => {
      await putfiles(disk, [...files.files].map((file) => ({ path: file.name, file })));
      files.value = '';
    });
    const folder = panel.querySelector('.folder');
    folder.addEventListener('change', async () => {
      await putfiles(disk, [...folder.files].map((file) => ({ path: file.webkitRelativePath || file.name, file })));
      folder.value = '';
    });
    const zone = panel.querySelector('.drop');
    panel.addEventListener('dragover', (e) => { e.preventDefault(); zone.classList.add('over'); });
    panel.addEventListener('dragleave', () => zone.classList.remove('over'));
    panel.addEventListener('drop', async (e) => {
      e.preventDefault();
      zone.classList.remove('over');
      await putfiles(disk, await dropped(e.dataTransfer.items));
    });
    document.getElementById('drives').appendChild(panel);
    panels.set(disk, panel);
    drawlist(disk);
  }

  // ---- the keyboard: keys the PC names go to the program as names, characters as typed ----

  let run = null; // the program running, or the one that ran last

  function pushkey(k) {
    if (!run || run.over) return;
    run.keys.push(k);
    wake(run);
  }

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
  }

  // Keys that only start a composition, and keys that are modifiers alone.
  const passed = new Set(['Dead', 'Process', 'Unidentified', 'Compose']);
  const modifierkeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock',
    'ScrollLock', 'OS', 'Fn', 'Hyper', 'Super']);

  term.attachCustomKeyEventHandler((e) => {
    const onechar = [...e.key].length === 1;
    const altgraph = e.getModifierState && e.getModifierState('AltGraph');
    // A character typed plainly (or with AltGr) comes as the terminal's data, so that
    // dead keys and input methods work; xterm.js takes it.
    if (passed.has(e.key) || (onechar && (altgraph || (!e.ctrlKey && !e.altKey && !e.metaKey)))) return true;
    if (e.metaKey) return true; // the system's own shortcuts
    e.preventDefault();
    if (e.type === 'keydown' && !modifierkeys.has(e.key)) pushkey({ key: e.key, mods: modifiers(e) });
    return false;
  });
  term.onData((data) => {
    for (const ch of data) pushkey({ character: ch.codePointAt(0) });
  });
  document.getElementById('screen').addEventListener('click', () => term.focus());

  // ---- the programs ----

  // Both programs come with the page (parno.js and stripno.js), so that it asks for
  // nothing once it has loaded.
  function program(name) {
    const factory = window[`start${name}`];
    if (!factory) throw new Error(`${name}.js has not been loaded`);
    return factory;
  }

  function wake(r) {
    if (r.waiter) {
      const w = r.waiter;
      r.waiter = null;
      w();
    }
  }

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

  const endings = {
    0: 'the copy is complete',
    1: 'it ended at a failure screen',
    130: 'it ended with the break key',
  };

  function ended(r, status, why) {
    if (r.over) return;
    r.over = true;
    r.status = status;
    silence();
    disks.closeall();
    drawlists();
    for (const d of disks.drives) drawlist(d);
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
      tone,
      silence,
      ended: (status) => ended(r, status),
    };
  }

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
      const factory = program(name);
      await factory({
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

  document.getElementById('start').addEventListener('click', () => {
    start(document.querySelector('input[name=program]:checked').value);
  });

  // What the tests and the benchmark read: the terminal's rows, the drives, the tones.
  window.parnopage = {
    term,
    disks,
    tones,
    start,
    // The attributes of the rows: '.' the terminal's normal colours, 'R' reverse, '?' other.
    attrs: () => {
      const b = term.buffer.active;
      const out = [];
      for (let i = 0; i < 25; ++i) {
        const line = b.getLine(b.viewportY + i);
        let row = '';
        for (let c = 0; c < 80; ++c) {
          const cell = line.getCell(c);
          const plain = cell.isFgDefault() && cell.isBgDefault() && !cell.isBlink() && !cell.isBold();
          row += plain ? (cell.isInverse() ? 'R' : '.') : '?';
        }
        out.push(row);
      }
      return out;
    },
    // The rows' text, trailing blanks dropped.
    rows: () => {
      const b = term.buffer.active;
      const out = [];
      for (let i = 0; i < 25; ++i) {
        const line = b.getLine(b.viewportY + i);
        out.push(line ? line.translateToString(true).replace(/ +$/, '') : '');
      }
      return out;
    },
    // Resolves once everything written to the terminal so far has been taken in.
    settled: () => new Promise((ok) => term.write('', ok)),
    run: () => (run ? { name: run.name, over: run.over, status: run.status } : null),
  };

  start(/stripno/.test(location.hash) ? 'stripno' : 'parno');
})();
