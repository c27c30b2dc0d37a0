// The drives panel: one box for each of the drives A to D (disks.js), with its disk's
// format and write-protect switch, the files put on it by picker, by drop or from the
// project's samples (samples.js), and a download and a remove button for each file. A
// classic script, so that the page also opens from file://.
'use strict';

(function (parts) {
  const { Disks, formats, defaultformat } = window.parnodisks;
  const number = (n) => n.toLocaleString('en');

  function hostpath(path) { return path.split('/').join('\\'); }

  // Offers the bytes as a download of that name.
  function download(name, bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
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

  function frombytes(hex) {
    const bytes = new Uint8Array(hex.length / 2);
    for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
    return bytes;
  }

  // Builds the panel into the element given; returns the drives and what the rest of the
  // page does with them.
  parts.drivespanel = function (into) {
    const listsdue = new Set();
    const disks = new Disks((disk) => {
      // A copy in hand changes its disk with every record: the list is drawn now and then.
      if (listsdue.size === 0) setTimeout(drawdue, 150);
      listsdue.add(disk);
    });
    const panels = new Map();

    function drawdue() {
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
        size.textContent = number(f.length);
        size.className = 'size';
        const actions = row.insertCell();
        const take = document.createElement('button');
        take.type = 'button';
        take.textContent = 'download';
        take.className = 'download';
        take.addEventListener('click', () => {
          const bytes = disk.bytes(f.path);
          if (bytes) download(f.path.split('/').pop(), bytes);
        });
        const drop = document.createElement('button');
        drop.type = 'button';
        drop.textContent = 'remove';
        drop.className = 'remove';
        drop.addEventListener('click', () => tell(disk, disk.remove(f.path)));
        actions.append(take, drop);
      }
      const n = disk.files().length;
      panel.querySelector('.free').textContent = `${n} file${n === 1 ? '' : 's'}, ${number(disk.free)} bytes free`;
    }

    function drawall() {
      listsdue.clear();
      for (const d of disks.drives) drawlist(d);
    }

    function tell(disk, message) {
      panels.get(disk).querySelector('.message').textContent = message;
    }

    async function putfiles(disk, files) {
      const problems = [];
      for (const { path, file } of files) {
        const why = disk.put(path, new Uint8Array(await file.arrayBuffer()));
        if (why) problems.push(why);
      }
      tell(disk, problems.join('; '));
    }

    // The project's sample documents on drive A.
    function putsamples() {
      const a = disks.drives[0];
      const problems = [];
      for (const s of window.parnosamples || []) {
        const why = a.put(s.name, frombytes(s.hex));
        if (why) problems.push(why);
      }
      tell(a, problems.join('; '));
      drawlist(a);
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
      into.appendChild(panel);
      panels.set(disk, panel);
      drawlist(disk);
    }

    return { disks, drawall, putsamples, download };
  };
})(window.parnoparts = window.parnoparts || {});
