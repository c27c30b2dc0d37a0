// The page's drives alone (web/page/disks.js): what a disk of a DOS format holds, in whole
// clusters, the entries of its top folder and the clusters of the folders inside it, and
// the failure codes the programs' calls get from its conditions, and the name rule it takes
// from the programs (the built page's facts.js).
//   PAGE=folder node --test tests/web/disks.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
if (!process.env.PAGE) throw new Error('PAGE is not set');
globalThis.parnofacts = require(path.resolve(process.env.PAGE, 'facts.js'));
const { Disks, formats, holdablename } = require('../../web/page/disks.js');

const block = (n, byte = 0x41) => new Uint8Array(128 * n).fill(byte);
const fresh = () => new Disks(() => {});

test('each format holds its room in whole clusters', () => {
  for (const f of formats) {
    const disks = fresh();
    const a = disks.drives[0];
    assert.ok(a.setformat(f.name));
    assert.equal(a.free, f.room, f.name);
    assert.equal(a.put('ONE.DOC', new Uint8Array(1)), '');
    assert.equal(a.free, f.room - f.cluster, `${f.name}: one byte takes a cluster`);
    assert.equal(a.put('ONE.DOC', new Uint8Array(f.cluster + 1)), '');
    assert.equal(a.free, f.room - 2 * f.cluster, `${f.name}: put again, the old clusters freed`);
    assert.match(a.put('BIG.DOC', new Uint8Array(f.room)), /does not fit/);
  }
});

test('writes past the room fail with 61 and change nothing; shortening frees clusters', () => {
  const disks = fresh();
  const a = disks.drives[0]; // 360 KB: 354 clusters of 1024 bytes
  const h = disks.create(0, 0, 'COPY.PNX');
  assert.ok(h >= 0);
  const clusters = 362496 / 128;
  assert.equal(disks.write(h, 0, clusters, block(clusters)), 0);
  assert.equal(a.free, 0);
  assert.equal(disks.write(h, clusters, 1, block(1)), 61);
  assert.equal(disks.length(h), 362496);
  assert.equal(disks.write(h, 0, 1, block(1, 0x42)), 0, 'a write inside the file needs no room');
  assert.equal(disks.shorten(h, 2048), 0);
  assert.equal(a.free, 362496 - 2048);
  assert.equal(disks.close(h), 0);
  assert.equal(a.bytes('COPY.PNX').length, 2048);
  assert.equal(a.bytes('COPY.PNX')[0], 0x42);
});

test('the top folder holds its entries; a folder inside grows by clusters', () => {
  const disks = fresh();
  const a = disks.drives[0];
  assert.ok(a.setformat('160 KB')); // 64 entries, clusters of 512 bytes
  for (let i = 0; i < 63; ++i) assert.equal(a.put(`F${i}.TXT`, new Uint8Array(0)), '');
  const last = disks.create(0, 0, 'LAST.PNX');
  assert.ok(last >= 0);
  assert.equal(disks.create(0, 0, 'MORE.PNX'), -67);
  assert.match(a.put('MORE.TXT', new Uint8Array(0)), /too many files/);
  disks.close(last);

  const b = disks.drives[1];
  assert.ok(b.setformat('160 KB'));
  // A folder of 512 bytes holds 16 entries, "." and ".." among them.
  for (let i = 0; i < 14; ++i) assert.equal(b.put(`SUB/F${i}.TXT`, new Uint8Array(0)), '');
  assert.equal(b.free, 160256 - 512);
  assert.equal(b.put('SUB/F14.TXT', new Uint8Array(0)), '');
  assert.equal(b.free, 160256 - 1024, 'the 17th entry takes another cluster');
});

test('a write-protected disk refuses creating, writing and shortening with 70', () => {
  const disks = fresh();
  const a = disks.drives[0];
  assert.equal(a.put('LETTER.DOC', block(2)), '');
  const h = disks.open(0, 0, 'LETTER.DOC', true);
  a.writeprotected = true;
  assert.equal(disks.create(0, 0, 'NEW.PNX'), -70);
  assert.equal(disks.write(h, 0, 1, block(1)), 70);
  assert.equal(disks.shorten(h, 128), 70);
  assert.match(a.put('OTHER.DOC', block(1)), /write-protected/);
  a.writeprotected = false;
  assert.equal(disks.write(h, 0, 1, block(1, 0x43)), 0, 'switched off, the same write goes through');
  assert.equal(disks.close(h), 0);
});

test('a disk takes another format only when its files fit there', () => {
  const disks = fresh();
  const a = disks.drives[0];
  assert.equal(a.put('BIG.DOC', new Uint8Array(200000)), '');
  assert.equal(a.setformat('160 KB'), false);
  assert.equal(a.format.name, '360 KB');
  assert.ok(a.setformat('1.44 MB'));
  assert.equal(a.free, 1457664 - Math.ceil(200000 / 512) * 512);
});

test('names a drive cannot hold are refused', () => {
  const a = fresh().drives[0];
  for (const name of ['..', 'A/../B', 'TAB\tNAME', 'BACK\\SLASH', 'x'.repeat(256)])
    assert.match(a.put(name, new Uint8Array(1)), /no drive can hold/, JSON.stringify(name));
});

// The host drives' rule for one part of a path, as the programs' C++ holds it.
test('a drive holds the names the host drives hold, and no other', () => {
  const cases = [
    ['LETTER.DOC', true], ['Letter to Ann.doc', true], ['notes.2024.ws', true], ['...', true],
    ['a\x7fb', true], ['é'.repeat(127), true], ['x'.repeat(255), true],
    ['', false], ['.', false], ['..', false], ['a/b', false], ['a\\b', false], ['a\tb', false],
    ['\x1f', false], ['x'.repeat(256), false], ['é'.repeat(128), false],
  ];
  for (const [name, holds] of cases) assert.equal(holdablename(name), holds, JSON.stringify(name));
  const disks = fresh();
  assert.match(disks.drives[0].put('a\tb', new Uint8Array(1)), /no drive can hold that name/);
  assert.ok(disks.create(0, 0, 'x'.repeat(256)) === -67, 'a name no drive holds is refused as too many files');
});

test('a file that does not fit says the room left as the drive lists write it', () => {
  const disks = fresh();
  assert.equal(disks.drives[0].put('BIG.DOC', new Uint8Array(362497)),
    'BIG.DOC: does not fit on drive A (362,496 bytes free)');
});

// A copy written over an earlier one, or made anew, and closed or given up in the middle:
// with room for both beside the earlier one, without room (written in place), and new.
test('a copy given up in the middle leaves the name as it was', () => {
  const cases = [
    { what: 'beside the earlier copy', earlier: 8, fill: 0 },
    // Room for the 16 clusters in place (8 more), not beside the earlier 8 (16 more).
    { what: 'no room for both: in place', earlier: 8, fill: 362496 - 8 * 1024 - 10 * 1024 },
    { what: 'a new copy', earlier: 0, fill: 0 },
  ];
  for (const c of cases) {
    for (const giveup of [false, true]) {
      const label = `${c.what}, ${giveup ? 'given up' : 'closed'}`;
      const disks = fresh();
      const a = disks.drives[0];
      if (c.fill > 0) assert.equal(a.put('FILL.DAT', new Uint8Array(c.fill)), '', label);
      if (c.earlier > 0) assert.equal(a.put('BIG.PNX', block(c.earlier * 8, 0x45)), '', label);
      const free = a.free;
      disks.begin();
      const h = c.earlier > 0 ? disks.open(0, 0, 'BIG.PNX', true) : disks.create(0, 0, 'BIG.PNX');
      assert.ok(h >= 0, label);
      assert.ok(disks.hold(h), label);
      // Records as the programs write them: some over the earlier bytes, one past them.
      for (let b = 0; b < 16; ++b) assert.equal(disks.write(h, b * 8, 8, block(8, 0x4e)), 0, `${label}: write ${b}`);
      assert.equal(disks.length(h), 16 * 1024, label);
      if (giveup) disks.abandon();
      assert.equal(disks.close(h), 0, label);
      const now = a.bytes('BIG.PNX');
      if (!giveup) {
        assert.deepEqual(now, block(128, 0x4e), label);
        assert.equal(disks.abandoned.length, 0, label);
      } else if (c.earlier > 0 && c.fill === 0) {
        assert.deepEqual(now, block(c.earlier * 8, 0x45), `${label}: the earlier copy is as it was`);
        assert.equal(a.free, free, `${label}: nothing is left beside it`);
        assert.deepEqual(disks.abandoned, ['A:BIG.PNX'], label);
      } else {
        assert.equal(now, null, `${label}: no half copy is left`);
        assert.deepEqual(disks.abandoned, ['A:BIG.PNX'], label);
      }
    }
  }
});

test('beside the earlier copy, the disk fills where it would in place', () => {
  const disks = fresh();
  const a = disks.drives[0]; // 354 clusters of 1024 bytes
  assert.equal(a.put('BIG.PNX', block(8 * 100, 0x45)), ''); // 100 clusters
  assert.equal(a.put('FILL.DAT', new Uint8Array(200 * 1024)), ''); // 54 left: room for both
  const h = disks.open(0, 0, 'BIG.PNX', true);
  for (let b = 0; b < 154; ++b) assert.equal(disks.write(h, b * 8, 8, block(8, 0x4e)), 0, `write ${b}`);
  assert.equal(disks.write(h, 154 * 8, 8, block(8, 0x4e)), 61, 'the 155th cluster is one too many');
  assert.equal(disks.close(h), 0);
  assert.deepEqual(a.bytes('BIG.PNX'), block(8 * 154, 0x4e));
  assert.equal(a.free, 0);
});
