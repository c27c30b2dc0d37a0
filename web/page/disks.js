// The drives A to D of the page: each a disk of a DOS format, with the room its data area
// holds in clusters, a top folder of so many entries, folders that grow by clusters, and a
// write-protect switch. The programs reach them through the calls at the end (handles,
// 128-byte blocks, the record layer's failure codes); the page puts files on them, lists
// them and takes copies off. Everything stays in the page's memory. The failure codes and
// the name rule are the programs' own, from facts.js (made from the C++ side at build time),
// loaded before this script.
'use strict';

(function (global) {
  const facts = global.parnofacts;
  if (!facts) throw new Error('facts.js is not loaded');
  const blocksize = 128;
  const entrysize = 32; // bytes of one directory entry
  const code = facts.codes;

  // The DOS formats: what an empty disk holds (its clusters times their size), the size
  // of a cluster and the entries of the top folder.
  const formats = [
    { name: '160 KB', room: 160256, cluster: 512, topentries: 64 },
    { name: '180 KB', room: 179712, cluster: 512, topentries: 64 },
    { name: '320 KB', room: 322560, cluster: 1024, topentries: 112 },
    { name: '360 KB', room: 362496, cluster: 1024, topentries: 112 },
    { name: '720 KB', room: 730112, cluster: 1024, topentries: 112 },
    { name: '1.2 MB', room: 1213952, cluster: 512, topentries: 224 },
    { name: '1.44 MB', room: 1457664, cluster: 512, topentries: 224 },
    { name: '2.88 MB', room: 2931712, cluster: 1024, topentries: 240 },
    { name: '32 MB', room: 33470464, cluster: 2048, topentries: 512 },
  ];
  const defaultformat = '360 KB';

  // A name a drive can hold as one part of a path: what the host drives accept too.
  const refusedbytes = new Set(facts.name.refusedbytes);
  function holdablename(name) {
    if (facts.name.refusednames.includes(name)) return false;
    const bytes = new TextEncoder().encode(name);
    return bytes.length <= facts.name.longest && !bytes.some((b) => refusedbytes.has(b));
  }

  // A folder inside a drive takes whole clusters for its entries, "." and ".." among them.
  function folderclusters(folder, f, more = 0) {
    return Math.max(1, Math.ceil((folder.entries.size + 2 + more) * entrysize / f.cluster));
  }

  class Disk {
    constructor(letter, onchange) {
      this.letter = letter;
      this.onchange = onchange || (() => {});
      this.writeprotected = false;
      this.setformat(defaultformat);
      this.nextfolder = 1;
      this.folders = new Map([[0, { entries: new Map(), parent: null, clusters: 0 }]]);
      this.used = 0; // clusters taken by files and folders
    }

    // Puts the files on a disk of another format: false, and nothing changed, when they
    // do not fit there.
    setformat(name) {
      const f = formats.find((x) => x.name === name);
      if (!f) throw new Error(`no disk format ${name}`);
      if (this.folders) {
        if (this.folders.get(0).entries.size > f.topentries) return false;
        const need = this.clustersfor(f);
        if (need > Math.floor(f.room / f.cluster)) return false;
        for (const [id, folder] of this.folders) if (id !== 0) folder.clusters = folderclusters(folder, f);
        this.used = need;
      }
      this.format = f;
      return true;
    }

    // The clusters this disk's files and folders take on a disk of format f.
    clustersfor(f) {
      let n = 0;
      for (const [id, folder] of this.folders) {
        if (id !== 0) n += folderclusters(folder, f);
        for (const node of folder.entries.values())
          if (node.kind === 'file') n += Math.ceil(node.length / f.cluster);
      }
      return n;
    }

    get clusters() { return Math.floor(this.format.room / this.format.cluster); }
    get free() { return (this.clusters - this.used) * this.format.cluster; }

    clustersof(bytes) { return Math.ceil(bytes / this.format.cluster); }

    // Room for one more entry in a folder: 0, or the failure code.
    roomforentry(folderid) {
      const folder = this.folders.get(folderid);
      if (folderid === 0) return folder.entries.size < this.format.topentries ? code.none : code.toomanyfiles;
      const need = folderclusters(folder, this.format, 1);
      if (need > folder.clusters && this.used + need - folder.clusters > this.clusters) return code.toomanyfiles;
      return code.none;
    }

    addentry(folderid, name, node) {
      const folder = this.folders.get(folderid);
      folder.entries.set(name, node);
      if (folderid !== 0) {
        const need = folderclusters(folder, this.format);
        this.used += need - folder.clusters;
        folder.clusters = need;
      }
    }

    // The folder of a path of names from the top ([] for the top), made where it is not
    // there; null when a part is a file or no room is left for it.
    makefolders(parts) {
      let at = 0;
      for (const part of parts) {
        const node = this.folders.get(at).entries.get(part);
        if (node) {
          if (node.kind !== 'folder') return null;
          at = node.folder;
          continue;
        }
        if (this.roomforentry(at) !== code.none || this.used + 1 > this.clusters) return null;
        const id = this.nextfolder++;
        this.folders.set(id, { entries: new Map(), parent: at, clusters: 1 });
        this.used += 1;
        this.addentry(at, part, { kind: 'folder', folder: id });
        at = id;
      }
      return at;
    }

    // Puts a file there as the user gives it: '' when done, else why it cannot be.
    put(path, bytes) {
      const parts = path.split('/').filter((p) => p !== '');
      if (parts.length === 0 || !parts.every(holdablename)) return `${path}: no drive can hold that name`;
      if (this.writeprotected) return `${path}: drive ${this.letter} is write-protected`;
      const name = parts.pop();
      const folderid = this.makefolders(parts);
      if (folderid === null) return `${path}: no room for its folder on drive ${this.letter}`;
      const entries = this.folders.get(folderid).entries;
      const old = entries.get(name);
      if (old && (old.kind !== 'file' || old.handles > 0)) return `${path}: in use on drive ${this.letter}`;
      const have = old ? this.clustersof(old.length) : 0;
      if (this.used - have + this.clustersof(bytes.length) > this.clusters)
        return `${path}: does not fit on drive ${this.letter} (${this.free.toLocaleString('en')} bytes free)`;
      if (!old && this.roomforentry(folderid) !== code.none) return `${path}: too many files on drive ${this.letter}`;
      const node = { kind: 'file', id: Disk.nextid++, data: new Uint8Array(bytes), length: bytes.length, handles: 0, holder: -1 };
      this.used += this.clustersof(bytes.length) - have;
      if (old) entries.set(name, node); else this.addentry(folderid, name, node);
      this.onchange(this);
      return '';
    }

    // Takes a file off the disk: '' when done, else why not.
    remove(path) {
      const found = this.find(path);
      if (!found || found.node.kind !== 'file') return `${path}: no such file on drive ${this.letter}`;
      if (found.node.handles > 0) return `${path}: in use on drive ${this.letter}`;
      if (this.writeprotected) return `${path}: drive ${this.letter} is write-protected`;
      this.used -= this.clustersof(found.node.length);
      this.folders.get(found.folder).entries.delete(found.name);
      this.onchange(this);
      return '';
    }

    find(path) {
      const parts = path.split('/');
      const name = parts.pop();
      let at = 0;
      for (const part of parts) {
        const node = this.folders.get(at).entries.get(part);
        if (!node || node.kind !== 'folder') return null;
        at = node.folder;
      }
      const node = this.folders.get(at).entries.get(name);
      return node ? { folder: at, name, node } : null;
    }

    // The bytes of a file, as long as the file is.
    bytes(path) {
      const found = this.find(path);
      return found && found.node.kind === 'file' ? found.node.data.slice(0, found.node.length) : null;
    }

    // Every file with its path from the top ("OLD.DIR/NOTES.DOC") and length, in byte order.
    files() {
      const out = [];
      const walk = (id, prefix) => {
        const names = [...this.folders.get(id).entries.keys()].sort(bytewise);
        for (const name of names) {
          const node = this.folders.get(id).entries.get(name);
          if (node.kind === 'folder') walk(node.folder, `${prefix}${name}/`);
          else out.push({ path: prefix + name, length: node.length });
        }
      };
      walk(0, '');
      return out;
    }
  }
  Disk.nextid = 1;

  function bytewise(a, b) {
    const x = new TextEncoder().encode(a);
    const y = new TextEncoder().encode(b);
    for (let i = 0; i < Math.min(x.length, y.length); ++i) if (x[i] !== y[i]) return x[i] - y[i];
    return x.length - y.length;
  }

  // The four drives and the files the program has open on them. A file opened for writing
  // is written beside itself while the disk has room for both: its bytes, copied, take the
  // writes (node.beside) and become the file's when it is closed, so that a run given up in
  // the middle (abandon) leaves the file as it was. Where the disk has no room for both the
  // bytes written beside go back into the file and it is written in place; given up, such a
  // file goes, as a new one does.
  class Disks {
    constructor(onchange) {
      this.drives = ['A', 'B', 'C', 'D'].map((l) => new Disk(l, onchange));
      this.handles = []; // [handle] = { disk, node, writable, written, folder, name, made } or null
      this.abandoning = false;
      this.abandoned = []; // the copies given up since the run began: "A:BIG.PNX"
    }

    // A program's run begins: what it writes is kept.
    begin() {
      this.abandoning = false;
      this.abandoned = [];
    }

    // The run is given up before its work is done: what it writes from now on goes at the
    // close (see the class).
    abandon() { this.abandoning = true; }

    // The bytes a handle reads and writes: beside the file while there is room, else its own.
    bytesof(o) { return o.node.beside || o.node; }

    // The bytes written beside the file go back into it: it is written in place from now on.
    inplace(o) {
      const { disk, node } = o;
      disk.used -= disk.clustersof(node.length);
      node.data = node.beside.data;
      node.length = node.beside.length;
      node.beside = null;
    }

    // The path of a file for the status line, as the programs name it: A:OLD.DIR\BIG.PNX.
    pathof(o) {
      const parts = [o.name];
      for (let f = o.disk.folders.get(o.folder); f && f.parent !== null; f = o.disk.folders.get(f.parent)) {
        const parent = o.disk.folders.get(f.parent);
        for (const [name, node] of parent.entries) if (node.kind === 'folder' && o.disk.folders.get(node.folder) === f) parts.unshift(name);
      }
      return `${o.disk.letter}:${parts.join('\\')}`;
    }

    handle(h) {
      const o = this.handles[h];
      return o || null;
    }

    // Closes what a program left open (one that stopped on an unexpected error).
    closeall() {
      for (let h = 0; h < this.handles.length; ++h) if (this.handles[h]) this.close(h);
    }

    // ---- the program's calls (platform/web/pagedrives.cpp) ----

    // The entries of a folder, one a line: "F" or "D" and the name.
    entries(drive, folder) {
      const f = this.drives[drive].folders.get(folder);
      if (!f) return '';
      return [...f.entries].map(([name, node]) => (node.kind === 'folder' ? 'D' : 'F') + name).join('\n');
    }

    folder(drive, folder, name) {
      const node = this.drives[drive].folders.get(folder).entries.get(name);
      return node && node.kind === 'folder' ? node.folder : -1;
    }

    writeprotected(drive) { return this.drives[drive].writeprotected; }

    givehandle(o) {
      o.node.handles++;
      let h = this.handles.indexOf(null);
      if (h < 0) h = this.handles.push(null) - 1;
      this.handles[h] = o;
      return h;
    }

    open(drive, folder, name, forwriting) {
      const disk = this.drives[drive];
      const node = disk.folders.get(folder).entries.get(name);
      if (!node || node.kind !== 'file') return -1;
      const h = this.givehandle({ disk, node, writable: forwriting, written: false, folder, name, made: false });
      if (forwriting && !node.beside && disk.used + disk.clustersof(node.length) <= disk.clusters) {
        node.beside = { data: node.data.slice(0, Math.max(node.length, 4096)), length: node.length, owner: h };
        disk.used += disk.clustersof(node.length);
      }
      return h;
    }

    // A handle for a new empty file, or minus the failure code.
    create(drive, folder, name) {
      const disk = this.drives[drive];
      if (disk.writeprotected) return -code.writeprotect;
      if (!holdablename(name)) return -code.toomanyfiles;
      if (disk.roomforentry(folder) !== code.none) return -code.toomanyfiles;
      const node = { kind: 'file', id: Disk.nextid++, data: new Uint8Array(0), length: 0, handles: 0, holder: -1 };
      disk.addentry(folder, name, node);
      disk.onchange(disk);
      return this.givehandle({ disk, node, writable: true, written: true, folder, name, made: true });
    }

    length(h) {
      const o = this.handle(h);
      return o ? this.bytesof(o).length : -1;
    }

    read(h, first, count, into) {
      const o = this.handle(h);
      if (!o) return code.mediaerror;
      const at = first * blocksize;
      const f = this.bytesof(o);
      const have = Math.max(0, Math.min(into.length, f.length - at));
      if (have > 0) into.set(f.data.subarray(at, at + have));
      into.fill(0, have);
      return code.none;
    }

    write(h, first, count, from) {
      const o = this.handle(h);
      if (!o) return code.mediaerror;
      const { disk } = o;
      if (disk.writeprotected || !o.writable) return code.writeprotect;
      const end = first * blocksize + from.length;
      let node = this.bytesof(o);
      if (end > node.length && o.node.beside &&
          disk.used + disk.clustersof(end) - disk.clustersof(node.length) > disk.clusters) {
        this.inplace(o);
        node = o.node;
      }
      if (end > node.length) {
        const more = disk.clustersof(end) - disk.clustersof(node.length);
        if (disk.used + more > disk.clusters) return code.diskfull;
        disk.used += more;
        if (end > node.data.length) {
          const grown = new Uint8Array(Math.max(end, node.data.length * 2, 4096));
          grown.set(node.data.subarray(0, node.length));
          node.data = grown;
        }
        node.length = end;
      }
      node.data.set(from, first * blocksize);
      o.written = true;
      disk.onchange(disk);
      return code.none;
    }

    close(h) {
      const o = this.handle(h);
      if (!o) return code.mediaerror;
      const { disk, node } = o;
      const held = node.holder === h || node.holder < 0;
      if (node.beside && node.beside.owner === h) {
        if (!this.abandoning && o.written) {
          this.inplace(o);
        } else {
          disk.used -= disk.clustersof(node.beside.length);
          node.beside = null;
          if (this.abandoning && o.written) this.abandoned.push(this.pathof(o));
        }
      } else if (this.abandoning && o.writable && held && (o.written || o.made)) {
        // Written in place, or made: what there is goes.
        const entries = disk.folders.get(o.folder).entries;
        if (entries.get(o.name) === node) {
          disk.used -= disk.clustersof(node.length);
          entries.delete(o.name);
          this.abandoned.push(this.pathof(o));
        }
      }
      o.node.handles--;
      if (o.node.holder === h) o.node.holder = -1;
      this.handles[h] = null;
      o.disk.onchange(o.disk);
      return code.none;
    }

    identity(h) {
      const o = this.handle(h);
      return o ? o.node.id : -1;
    }

    shorten(h, bytes) {
      const o = this.handle(h);
      if (!o) return code.mediaerror;
      const { disk } = o;
      const node = this.bytesof(o);
      if (disk.writeprotected || !o.writable) return code.writeprotect;
      if (bytes < node.length) {
        disk.used -= disk.clustersof(node.length) - disk.clustersof(bytes);
        node.length = bytes;
      }
      o.written = true;
      disk.onchange(disk);
      return code.none;
    }

    hold(h) {
      const o = this.handle(h);
      if (!o) return true;
      if (o.node.holder >= 0 && o.node.holder !== h) return false;
      o.node.holder = h;
      return true;
    }
  }

  const api = { Disks, Disk, formats, defaultformat, holdablename };
  if (typeof module !== 'undefined' && module.exports) module.exports = api;
  else global.parnodisks = api;
})(typeof window !== 'undefined' ? window : globalThis);
