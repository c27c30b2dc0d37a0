// The panel that copies every document on a drive: the copies from the shell, the same
// code as a call `parno --start N --extension EXT -- DOCUMENT...` makes, on the page's
// in-memory file system: the documents are put there, the program is called once on all
// of them, its report and error lines fill the result table, and the copies it made go onto
// the drive chosen for them and into one zip file (fflate.js). A classic script, so that the
// page also opens from file://.
'use strict';

(function (parts) {
  const top = '/drive';
  const number = (n) => n.toLocaleString('en');
  const dospath = (p) => p.split('/').join('\\');
  // Once the progress line is drawn (or soon, in a tab that draws nothing).
  const frame = () => new Promise((ok) => {
    requestAnimationFrame(() => setTimeout(ok, 0));
    setTimeout(ok, 100);
  });

  // Every file under folder in the module's file system, with its path below it.
  function filesunder(FS, folder, prefix = '') {
    const out = [];
    for (const name of FS.readdir(folder).sort()) {
      if (name === '.' || name === '..') continue;
      const full = `${folder}/${name}`;
      if (FS.isDir(FS.stat(full).mode)) out.push(...filesunder(FS, full, `${prefix}${name}/`));
      else out.push(prefix + name);
    }
    return out;
  }

  function putinto(FS, path, bytes) {
    const parts = path.split('/');
    let at = top;
    for (const p of parts.slice(0, -1)) {
      at += `/${p}`;
      if (!FS.analyzePath(at).exists) FS.mkdir(at);
    }
    FS.writeFile(`${top}/${path}`, bytes);
  }

  // The result of one line of the program: a report line of standard output (document,
  // copy, paragraphs, six-space places; tabs between) or an error line of standard error
  // ("parno: DOCUMENT: cause").
  function rowof(line, program, documents) {
    if (line.stream === 'out') {
      const [document, copy, paragraphs, six] = line.text.split('\t');
      return { document, copy, paragraphs, six };
    }
    let rest = line.text.startsWith(`${program}: `) ? line.text.slice(program.length + 2) : line.text;
    const named = documents.filter((d) => rest.startsWith(`${d}: `)).sort((a, b) => b.length - a.length)[0];
    if (named === undefined) return { document: '', error: rest };
    rest = rest.slice(named.length + 2);
    return { document: named, error: rest };
  }

  // into: the panel's element; runs and drives: the page's parts of those names.
  parts.batchpanel = function (into, { runs, drives }) {
    const form = into.querySelector('form');
    const progress = into.querySelector('.progress');
    const body = into.querySelector('.results tbody');
    const zipbutton = into.querySelector('.zip');
    const problems = into.querySelector('.problems');
    let zipped = null;

    for (const sel of form.querySelectorAll('select.letters'))
      for (const d of drives.disks.drives) sel.add(new Option(d.letter, d.letter));
    const startfield = form.querySelector('.forparno');
    const showstart = () => { startfield.hidden = form.program.value !== 'parno'; };
    form.program.addEventListener('change', showstart);
    showstart();

    async function copyall() {
      const program = form.program.value;
      const extension = form.extension.value;
      const from = drives.disks.drives.find((d) => d.letter === form.from.value);
      const to = drives.disks.drives.find((d) => d.letter === form.to.value);
      // Every file on the drive but the copies of an earlier call (their extension).
      const ending = `.${extension}`.toUpperCase();
      const documents = from.files().map((f) => f.path).filter((p) => !p.toUpperCase().endsWith(ending));
      body.textContent = '';
      problems.textContent = '';
      zipbutton.hidden = true;
      zipped = null;
      if (documents.length === 0) {
        progress.textContent = `drive ${from.letter} holds no document to copy`;
        return;
      }
      form.querySelector('button[type=submit]').disabled = true;
      progress.textContent = `copying ${number(documents.length)} document${documents.length === 1 ? '' : 's'} of drive ${from.letter}\u2026`;
      await frame();

      const lines = [];
      let status = null;
      let ended;
      const over = new Promise((ok) => { ended = ok; });
      const args = [...(program === 'parno' ? ['--start', form.start.value] : []), '--extension', extension, '--',
        ...documents.map((d) => (d === '-' ? './-' : d))];
      let module;
      try {
        module = await runs.program(program, {
          arguments: args,
          page: { ended: (s) => { status = s; ended(); } },
          print: (text) => lines.push({ stream: 'out', text }),
          printErr: (text) => lines.push({ stream: 'err', text }),
          onAbort: (what) => { lines.push({ stream: 'err', text: String(what) }); status = 2; ended(); },
          preRun: [(m) => {
            m.FS.mkdir(top);
            for (const d of documents) putinto(m.FS, d, from.bytes(d));
            m.FS.chdir(top);
          }],
        });
        await over;
      } catch (e) {
        lines.push({ stream: 'err', text: e && e.message ? e.message : String(e) });
        status = 2;
      }

      // The copies: every file there now that is no document.
      const copies = [];
      if (module) {
        const given = new Set(documents);
        for (const path of filesunder(module.FS, top))
          if (!given.has(path)) copies.push({ path, bytes: module.FS.readFile(`${top}/${path}`) });
      }
      const notput = [];
      for (const c of copies) {
        const why = to.put(c.path, c.bytes);
        if (why) notput.push(why);
      }
      drives.drawall();

      let copied = 0;
      for (const line of lines) {
        const r = rowof(line, program, documents);
        const row = body.insertRow();
        row.insertCell().textContent = dospath(r.document);
        if (r.error !== undefined) {
          row.className = 'failed';
          const cell = row.insertCell();
          cell.colSpan = 3;
          cell.textContent = r.error;
        } else {
          if (r.paragraphs !== 'skipped') copied += 1;
          row.insertCell().textContent = dospath(r.copy);
          row.insertCell().textContent = r.paragraphs;
          row.insertCell().textContent = r.six;
        }
      }
      problems.textContent = notput.join('; ');
      progress.textContent = `${program} copied ${number(copied)} of ${number(documents.length)} ` +
        `document${documents.length === 1 ? '' : 's'} of drive ${from.letter} (exit status ${status})` +
        (copies.length > 0 ? `; the copies are on drive ${to.letter}.` : '.');
      if (copies.length > 0) {
        const files = {};
        for (const c of copies) files[c.path] = c.bytes;
        zipped = { name: `${program}-copies-${from.letter}.zip`, bytes: fflate.zipSync(files) };
        zipbutton.textContent = `download the ${number(copies.length)} cop${copies.length === 1 ? 'y' : 'ies'} as one zip file`;
        zipbutton.hidden = false;
      }
      form.querySelector('button[type=submit]').disabled = false;
    }

    form.addEventListener('submit', (e) => {
      e.preventDefault();
      copyall();
    });
    zipbutton.addEventListener('click', () => {
      if (zipped) drives.download(zipped.name, zipped.bytes);
    });
  };
})(window.parnoparts = window.parnoparts || {});
