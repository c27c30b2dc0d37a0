// Both programs in the page, in headless Chromium: documents put on a drive with its file
// picker, the questions answered by key, the terminal's 25 rows held to the programs'
// expected screens, the copies downloaded and compared byte for byte with the native
// programs' copies, the drives' real conditions giving the failure screens, the end of a
// program and the start of another, the speaker, a page that asks for nothing once it has
// loaded, opened from its folder or from a web server, the whole screen on a phone, a small
// window and a large one, and a first visit with the samples.
//   PAGE=folder CHROMIUM=... PARNO=... STRIPNO=... PAGESCREENS=... SAMPLES=... node --test
// PICTURES names the folder the README's pictures are written to (default PAGE/../pictures).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const env = (name) => {
  const v = process.env[name];
  if (!v) throw new Error(`${name} is not set`);
  return v;
};
const pagedir = path.resolve(env('PAGE'));
const samples = env('SAMPLES');
const pictures = process.env.PICTURES || path.join(pagedir, '..', 'pictures');
const native = { parno: env('PARNO'), stripno: env('STRIPNO') };

let browser;
let scratch;
before(async () => {
  browser = await puppeteer.launch({
    executablePath: env('CHROMIUM'),
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required', '--font-render-hinting=none'],
  });
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pagetest'));
});
after(async () => {
  await browser?.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

// ---- the expected screens and copies of the native programs ----

function expected(program, ...what) {
  const out = execFileSync(env('PAGESCREENS'), [program, ...what], { encoding: 'utf8' });
  const [text, attrs] = out.split('\n\f\n');
  return { text, attrs };
}

function nativecopy(program, document, extra = []) {
  const out = path.join(scratch, `${program}-${path.basename(document)}.copy`);
  execFileSync(native[program], [...extra, '-o', out, document]);
  return fs.readFileSync(out);
}

// ---- the page ----

const pageurl = (hash = '') => `file://${pagedir}/index.html${hash}`;

async function openpage(url = pageurl()) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1320, height: 1000 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

async function screen(page) {
  return page.evaluate(async () => {
    await parnopage.settled();
    return { text: parnopage.rows().join('\n'), attrs: parnopage.attrs().join('\n') };
  });
}

// Waits until the terminal shows the screen; fails with both when it does not.
async function expectscreen(page, want, what, timeout = 10000) {
  const until = Date.now() + timeout;
  let got;
  for (;;) {
    got = await screen(page);
    if (got.text === want.text && got.attrs === want.attrs) return;
    if (Date.now() > until) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail(`${what}: the terminal shows\n${got.text}\n${got.attrs}\nwanted\n${want.text}\n${want.attrs}`);
}

async function expecttext(page, text, what, timeout = 10000) {
  const until = Date.now() + timeout;
  let got;
  do {
    got = await screen(page);
    if (got.text.includes(text)) return;
    await new Promise((r) => setTimeout(r, 50));
  } while (Date.now() < until);
  assert.fail(`${what}: no "${text}" on the terminal\n${got.text}`);
}

async function ended(page, timeout = 10000) {
  await page.waitForFunction(() => parnopage.run() && parnopage.run().over, { timeout });
  return page.evaluate(() => parnopage.run().status);
}

const drive = (letter) => `.drive[data-drive=${letter}]`;

async function putfiles(page, letter, files) {
  const input = await page.$(`${drive(letter)} input.files`);
  await input.uploadFile(...files);
  const names = files.map((f) => path.basename(f));
  await page.waitForFunction((sel, want) => {
    const have = [...document.querySelectorAll(`${sel} .list td:first-child`)].map((td) => td.textContent);
    return want.every((n) => have.includes(n));
  }, {}, drive(letter), names);
}

async function setdisk(page, letter, format) {
  await page.select(`${drive(letter)} select.format`, format);
}

async function protect(page, letter, on) {
  const box = await page.$(`${drive(letter)} input.protect`);
  if ((await box.evaluate((b) => b.checked)) !== on) await box.click();
}

async function typeon(page, keys) {
  await page.click('#screen');
  for (const k of keys) {
    if (k.length > 1) await page.keyboard.press(k);
    else await page.keyboard.type(k);
  }
}

// Waits for the download of name that click starts, as a user makes it; its bytes.
async function downloaded(page, name, click) {
  const dir = fs.mkdtempSync(path.join(scratch, 'download'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  await click();
  const file = path.join(dir, name);
  const until = Date.now() + 10000;
  while (!fs.existsSync(file) || fs.readdirSync(dir).some((f) => f.endsWith('.crdownload'))) {
    if (Date.now() > until) assert.fail(`${name} was not downloaded`);
    await new Promise((r) => setTimeout(r, 50));
  }
  return fs.readFileSync(file);
}

// Downloads a drive's file through its download button, as a user does.
async function download(page, letter, name) {
  return downloaded(page, name, async () => {
    for (const row of await page.$$(`${drive(letter)} .list tr`)) {
      if ((await row.$eval('td', (td) => td.textContent)) === name) {
        await (await row.$('button.download')).click();
        return;
      }
    }
    assert.fail(`no ${name} on drive ${letter}`);
  });
}

async function picture(page, name, clip = { x: 0, y: 0, width: 1320, height: 1000 }) {
  fs.mkdirSync(pictures, { recursive: true });
  await page.screenshot({ path: path.join(pictures, name), clip });
}

// The rest of the way after the document's name: drive A, parno's first number, no change
// of the defaults; each answer typed once its question shows (the questions drop keys
// typed before them).
const answers = (program) => [
  ['paragraphs you want', ['Enter']],
  ['will the program find', ['a']],
  ...(program === 'parno' ? [['beginning paragraph number?', ['1', 'Enter']]] : []),
  ['press "Y" if you want', ['n']],
];

async function answer(page, steps) {
  for (const [question, keys] of steps) {
    await expecttext(page, question, `the question "${question}"`);
    await typeon(page, keys);
  }
}

// ---- the tests ----

for (const program of ['parno', 'stripno']) {
  test(`${program}: LETTER.DOC through the page, screens and copy as the native program's`, async () => {
    const page = await openpage(pageurl(`#${program}`));
    await expectscreen(page, expected(program, 'title'), 'title screen');
    await putfiles(page, 'A', [path.join(samples, 'LETTER.DOC')]);
    if (program === 'parno') await picture(page, 'title.png');
    await typeon(page, ['x', ...'letter.doc']);
    await expectscreen(page, expected(program, 'question', 'letter.doc'), 'file name question');
    await answer(page, answers(program));
    await expectscreen(page, expected(program, 'completion', 'A:LETTER.PNX', ' 3'), 'completion screen');
    if (program === 'parno') await picture(page, 'completion.png');
    const copy = await download(page, 'A', 'LETTER.PNX');
    assert.deepEqual(copy, nativecopy(program, path.join(samples, 'LETTER.DOC')));
    await typeon(page, ['x']);
    assert.equal(await ended(page), 0);
    assert.match(await page.$eval('#status', (s) => s.textContent), new RegExp(`${program} has ended with exit status 0`));
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('a write-protected drive gives its screen; switched off, a key completes the copy', async () => {
  const page = await openpage();
  await putfiles(page, 'A', [path.join(samples, 'STORY.DOC')]);
  await protect(page, 'A', true);
  await typeon(page, ['x', ...'story.doc']);
  await answer(page, answers('parno'));
  await expectscreen(page, expected('parno', 'writeprotected'), 'write-protected screen');
  await protect(page, 'A', false);
  await typeon(page, ['x']);
  await expecttext(page, 'the numbered file is A:STORY.PNX', 'completion after the retry');
  assert.deepEqual(await download(page, 'A', 'STORY.PNX'), nativecopy('parno', path.join(samples, 'STORY.DOC')));
  await page.close();
});

// A document of about 200 KB: LETTER.DOC's text again and again, one end-of-text mark.
function bigdocument() {
  const letter = fs.readFileSync(path.join(samples, 'LETTER.DOC'));
  const text = letter.subarray(0, letter.indexOf(0x1a));
  const parts = [];
  for (let n = 0; n * text.length < 200000; ++n) parts.push(text);
  parts.push(Buffer.from([0x1a]));
  const file = path.join(scratch, 'BIG.DOC');
  fs.writeFileSync(file, Buffer.concat(parts));
  return file;
}

// The screens of a disk that cannot take the copy: it has no room left for its records, or
// its top folder no entry left for the copy.
const cannottake = [
  { what: 'a full disk', screen: 'diskfull', files: () => [bigdocument()] },
  {
    what: 'a top folder with every entry taken',
    screen: 'toomanyfiles',
    files: () => {
      const dir = fs.mkdtempSync(path.join(scratch, 'many'));
      const names = [];
      for (let i = 1; i < 112; ++i) {
        names.push(path.join(dir, `F${i}.TXT`));
        fs.writeFileSync(names.at(-1), 'x');
      }
      fs.copyFileSync(path.join(samples, 'LETTER.DOC'), path.join(dir, 'BIG.DOC'));
      return [...names, path.join(dir, 'BIG.DOC')];
    },
  },
];
for (const c of cannottake) {
  test(`${c.what} on a 360 KB drive gives the ${c.screen} screen`, async () => {
    const page = await openpage();
    await putfiles(page, 'A', c.files());
    await typeon(page, ['x', ...'big.doc']);
    await answer(page, answers('parno'));
    await expectscreen(page, expected('parno', c.screen), `${c.screen} screen`);
    await typeon(page, ['x']);
    assert.equal(await ended(page), 1);
    await page.close();
  });
}

test('the break key ends a program; the other starts with the files kept', async () => {
  const page = await openpage();
  await putfiles(page, 'A', [path.join(samples, 'LETTER.DOC')]);
  await expectscreen(page, expected('parno', 'title'), 'title screen');
  await typeon(page, ['x', ...'let']);
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  assert.equal(await ended(page), 130);
  await expecttext(page, '*Break', 'the picture kept after the break');
  await page.click('#status button.again-stripno');
  await expectscreen(page, expected('stripno', 'title'), 'stripno after parno');
  const files = await page.$$eval(`${drive('A')} .list td:first-child`, (tds) => tds.map((t) => t.textContent));
  assert.deepEqual(files, ['LETTER.DOC']);
  await page.close();
});

// Start pressed for the other program while parno writes BIG.PNX, at its fifth write (the
// page's own start, called from inside the write): the copy is given up, over an earlier
// copy or none, and the status line says so.
test('Start in the middle of a copy leaves no half copy and says the copy was abandoned', async () => {
  const big = path.join(scratch, 'BIG.DOC');
  fs.writeFileSync(big, Buffer.from('\r\n     A paragraph of the long document.'.repeat(25000) + '\x1a', 'latin1'));
  const before = path.join(scratch, 'BIG.PNX');
  fs.writeFileSync(before, Buffer.alloc(300000, 0x45));
  for (const earlier of [false, true]) {
    const what = earlier ? 'over an earlier copy' : 'no copy before';
    const page = await openpage();
    await setdisk(page, 'A', '32 MB');
    await putfiles(page, 'A', earlier ? [big, before] : [big]);
    await expectscreen(page, expected('parno', 'title'), `${what}: title screen`);
    await page.evaluate(() => {
      const disks = parnopage.disks;
      const write = disks.write.bind(disks);
      let n = 0;
      disks.write = (...call) => {
        if (++n === 5) parnopage.start('stripno');
        return write(...call);
      };
    });
    await typeon(page, ['x', ...'big.doc']);
    await answer(page, answers('parno'));
    await expectscreen(page, expected('stripno', 'title'), `${what}: stripno after the switch`, 30000);
    assert.equal(await page.$eval('#status', (s) => s.textContent),
                 'parno was stopped: its unfinished copy A:BIG.PNX was abandoned. stripno is running.', what);
    const copy = await page.evaluate(() => {
      const b = parnopage.disks.drives[0].bytes('BIG.PNX');
      return b ? [b.length, b.every((c) => c === 0x45)] : null;
    });
    assert.deepEqual(copy, earlier ? [300000, true] : null, what);
    assert.deepEqual(page.errors, [], what);
    await page.close();
  }
});

test('the speaker sounds through Web Audio after the first key, and not when muted', async () => {
  const page = await browser.newPage();
  // Every oscillator the page starts, with its frequency.
  await page.evaluateOnNewDocument(() => {
    window.oscillators = [];
    const make = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      const o = make.call(this);
      const start = o.start.bind(o);
      o.start = (at) => { window.oscillators.push(o.frequency.value); start(at); };
      return o;
    };
  });
  await page.goto(pageurl());
  await expectscreen(page, expected('parno', 'title'), 'title screen');
  await putfiles(page, 'A', [path.join(samples, 'LETTER.DOC')]);
  await typeon(page, ['x', ...'letter.doc', 'Enter']);
  await expecttext(page, 'will the program find', 'the drive question');
  await typeon(page, ['!']); // a key the drive question beeps at
  await page.waitForFunction(() => window.oscillators.length > 0);
  const beep = await page.evaluate(() => window.oscillators.slice());
  await page.click('#mute');
  await answer(page, answers('parno').slice(1));
  await expecttext(page, 'numbering completed', 'completion');
  const asked = await page.evaluate(() => parnopage.tones.length);
  assert.ok(asked > beep.length, 'the completion tune was asked for');
  assert.deepEqual(await page.evaluate(() => window.oscillators.slice()), beep, 'muted, nothing sounds');
  await page.close();
});

// Serves the page's folder on this machine's loopback address.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const file = path.join(dir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
    res.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

test('the page runs from its folder and from a web server, asking for nothing after load', async () => {
  const server = await serve(pagedir);
  const urls = [pageurl(), `http://127.0.0.1:${server.address().port}/index.html`];
  try {
    for (const url of urls) {
      const page = await browser.newPage();
      const asked = [];
      let loaded = false;
      // A download of the page's own blob is no request of the network.
      page.on('request', (r) => {
        if (!/^(blob|data):/.test(r.url())) asked.push({ url: r.url(), afterload: loaded });
      });
      page.on('load', () => { loaded = true; });
      await page.goto(url, { waitUntil: 'load' });
      await expectscreen(page, expected('parno', 'title'), `title screen from ${url}`);
      await putfiles(page, 'A', [path.join(samples, 'LETTER.DOC')]);
      await typeon(page, ['x', ...'letter.doc']);
      await answer(page, answers('parno'));
      await expecttext(page, 'numbering completed', 'completion');
      await download(page, 'A', 'LETTER.PNX');
      await typeon(page, ['x']);
      await ended(page);
      const origin = new URL(url).origin === 'null' ? 'file://' : new URL(url).origin;
      assert.deepEqual(asked.filter((a) => a.afterload), [], 'requests after load');
      for (const a of asked) assert.ok(a.url.startsWith(origin), `${a.url} is not the page's own`);
      await page.close();
    }
  } finally {
    server.close();
  }
});

// The drives' lookup in the page is the host drives': folders by backslash, a name as given
// first, else the first in byte order that differs only in case. parno upper-cases the name
// typed, stripno takes it as typed.
const lookups = [
  { program: 'parno', typed: 'a:\\old.dir\\notes.doc', found: 'LETTER.DOC' },
  { program: 'stripno', typed: 'a:\\old.dir\\notes.doc', found: 'STORY.DOC' },
  { program: 'stripno', typed: 'a:\\OLD.DIR\\Notes.doc', found: 'LETTER.DOC' },
];
for (const l of lookups) {
  test(`${l.program} finds ${l.typed} as the host drives would: ${l.found}`, async () => {
    const page = await openpage(pageurl(`#${l.program}`));
    const put = async (name, sample) => {
      const bytes = fs.readFileSync(path.join(samples, sample)).toString('base64');
      const why = await page.evaluate((n, b) => parnopage.disks.drives[0].put(n, Uint8Array.from(atob(b), (c) => c.charCodeAt(0))), name, bytes);
      assert.equal(why, '');
    };
    await put('Old.Dir/notes.doc', 'STORY.DOC');
    await put('Old.Dir/NOTES.DOC', 'LETTER.DOC');
    await expectscreen(page, expected(l.program, 'title'), 'title screen');
    await typeon(page, ['x']);
    await expecttext(page, 'paragraphs you want', 'the file name question');
    await typeon(page, [...l.typed, 'Enter']);
    if (l.program === 'parno') {
      await expecttext(page, 'beginning paragraph number?', 'the first number');
      await typeon(page, ['Enter']);
    }
    await expecttext(page, 'press "Y" if you want', 'the defaults offer');
    await typeon(page, ['n']);
    await expecttext(page, 'completed', 'completion');
    const copy = await page.evaluate(() => {
      const disk = parnopage.disks.drives[0];
      const f = disk.files().find((x) => /\.PNX$/i.test(x.path));
      return { path: f.path, bytes: btoa(String.fromCharCode(...disk.bytes(f.path))) };
    });
    assert.match(copy.path, /^Old\.Dir\/notes\.PNX$/i);
    assert.deepEqual(Buffer.from(copy.bytes, 'base64'), nativecopy(l.program, path.join(samples, l.found)));
    await page.close();
  });
}

// The page on a large window, a small one and a phone: nothing scrolls sideways, the whole
// 80x25 screen shows in the window as it opens, the controls stay inside it, and the
// keyboard's place on the screen is shown.
const windows = [
  { width: 1280, height: 800 },
  { width: 800, height: 600 },
  { width: 390, height: 844, touch: true },
  { width: 360, height: 640, touch: true },
];
for (const w of windows) {
  test(`at ${w.width}x${w.height} the whole screen shows and nothing scrolls sideways`, async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: w.width, height: w.height, hasTouch: !!w.touch, isMobile: !!w.touch });
    await page.goto(pageurl(), { waitUntil: 'load' });
    await expectscreen(page, expected('parno', 'title'), 'title screen');
    const box = (sel) => page.$eval(sel, (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    });
    const screenbox = await box('.xterm-screen');
    assert.ok(screenbox.left >= 0 && screenbox.top >= 0, 'the screen starts inside the window');
    assert.ok(screenbox.right <= w.width && screenbox.bottom <= w.height, `the screen ends inside the window: ${JSON.stringify(screenbox)}`);
    // Every column drawn inside the screen: the last row's 80 cells end inside it (to the
    // part of a pixel the glyphs' spacing leaves).
    const last = await page.evaluate(() => {
      const rows = [...document.querySelectorAll('.xterm-rows > div')];
      const spans = rows[24].querySelectorAll('span');
      const r = (spans.length ? spans[spans.length - 1] : rows[24]).getBoundingClientRect();
      return r.right;
    });
    assert.ok(last <= screenbox.right + 1, `the last row ends inside the screen: ${last}`);
    for (const sel of ['#controls .mute', '#start', '#hint', '#samples', '.drive[data-drive=D]']) {
      const b = await box(sel);
      assert.ok(b.left >= 0 && b.right <= w.width, `${sel} inside the width: ${JSON.stringify(b)}`);
    }
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(wide <= w.width, `the page is ${wide} px wide`);
    if (w.width !== 360) await picture(page, `page-${w.width}x${w.height}.png`, { x: 0, y: 0, width: w.width, height: w.height });
    // Fill the drives as a visitor with long names would: still nothing sideways.
    await page.evaluate(() => {
      for (const d of parnopage.disks.drives) d.put(`${'quarterly-report-2024-final'.repeat(3)}.doc`, new Uint8Array(10));
    });
    await page.waitForFunction(() => document.querySelectorAll('.list td').length >= 4);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= w.width, 'long names wrap');

    // The keyboard's place: a tap (or a click) on the screen gives it the focus, which opens a
    // touch screen's system keyboard on the terminal's text field, and its frame shows it.
    await page.$eval('header', (h) => { h.tabIndex = -1; h.focus(); });
    const frame = () => page.$eval('#screen', (e) => getComputedStyle(e).outlineStyle);
    assert.equal(await frame(), 'none');
    if (w.touch) await page.tap('#screen'); else await page.click('#screen');
    const field = await page.evaluate(() => {
      const e = document.activeElement;
      return { textarea: e.tagName === 'TEXTAREA', inscreen: !!e.closest('#screen'), readonly: e.readOnly, inputmode: e.inputMode };
    });
    assert.deepEqual(field, { textarea: true, inscreen: true, readonly: false, inputmode: '' });
    assert.notEqual(await frame(), 'none', 'the focus is shown on the screen');
    assert.match(await page.$eval('#hint', (e) => e.textContent), /has the keyboard/);
    await page.keyboard.type('x');
    await expecttext(page, 'paragraphs you want', 'a key typed after the tap');
    await page.close();
  });
}

test('a first visit: the steps, the about, the help pages, and the samples on drive A', async () => {
  const page = await openpage();
  const steps = await page.$$eval('#steps li', (li) => li.map((l) => l.textContent.replace(/\s+/g, ' ').trim()));
  assert.equal(steps.length, 3);
  assert.match(steps[0], /Put a document on a drive/);
  assert.match(await page.$eval('#about', (e) => e.textContent), /never\s+written to/);
  assert.match(await page.$eval('#hint', (e) => e.previousElementSibling.id + e.nextElementSibling.id), /controls.*screenbox/);
  // The help pages keep their text.
  await expectscreen(page, expected('parno', 'title'), 'title screen');
  await typeon(page, ['?']);
  await expecttext(page, 'paragraph numbers.', 'the first help page');
  await typeon(page, ['x']);
  await expecttext(page, 'see the README file that comes', 'the second help page');
  await page.click('#status'); // the focus off the screen, as the samples button takes it
  await page.click('#samples');
  const want = fs.readdirSync(samples).filter((n) => n.endsWith('.DOC')).sort();
  await page.waitForFunction((n) => parnopage.disks.drives[0].files().length === n, {}, want.length);
  for (const name of want) {
    const bytes = await page.evaluate((n) => btoa(String.fromCharCode(...parnopage.disks.drives[0].bytes(n))), name);
    assert.deepEqual(Buffer.from(bytes, 'base64'), fs.readFileSync(path.join(samples, name)), name);
  }
  const listed = await page.$$eval(`${drive('A')} .list td:first-child`, (tds) => tds.map((t) => t.textContent));
  assert.deepEqual(listed, want);
  assert.match(await page.$eval(`${drive('A')} .free`, (e) => e.textContent), /^3 files, 359,424 bytes free$/);
  // The button hands the keyboard back to the screen: a key leaves the help pages.
  await page.keyboard.press('Enter');
  await expecttext(page, 'paragraphs you want', 'the file name question');
  await typeon(page, [...'letter.doc']);
  await answer(page, answers('parno'));
  await expecttext(page, 'the numbered file is A:LETTER.PNX', 'completion');
  assert.deepEqual(await download(page, 'A', 'LETTER.PNX'), nativecopy('parno', path.join(samples, 'LETTER.DOC')));
  assert.deepEqual(page.errors, []);
  await page.close();
});

// ---- the copies of every document on a drive ----

// count documents made from the samples, each a little different (a paragraph of its own
// number, some with an old number to replace), with names that part, clash and fail as a
// shell call's do: A.B.DOC and A.C.DOC want one copy, .HIDDEN.DOC names none.
function manydocuments(count) {
  const texts = ['LETTER.DOC', 'MINUTES.DOC', 'STORY.DOC'].map((n) => {
    const b = fs.readFileSync(path.join(samples, n));
    return b.subarray(0, b.indexOf(0x1a));
  });
  const out = new Map();
  for (let i = 0; i < count - 4; ++i) {
    const own = Buffer.from(`\r\n     ${i % 5 === 0 ? `${i}.  ` : ''}Document ${i} of the call.\r\n`, 'latin1');
    out.set(`D${String(i).padStart(3, '0')}.DOC`, Buffer.concat([texts[i % 3].subarray(0, 200 + 7 * i), own, Buffer.from([0x1a])]));
  }
  out.set('A.B.DOC', fs.readFileSync(path.join(samples, 'LETTER.DOC')));
  out.set('A.C.DOC', fs.readFileSync(path.join(samples, 'STORY.DOC')));
  out.set('.HIDDEN.DOC', fs.readFileSync(path.join(samples, 'STORY.DOC')));
  out.set('OLD.DIR/NOTES.DOC', fs.readFileSync(path.join(samples, 'MINUTES.DOC')));
  return out;
}

// The native program called from the shell on the same documents in the same order: its
// report and error lines and its copies, by path.
function shellcall(program, documents, files, args) {
  const dir = fs.mkdtempSync(path.join(scratch, 'shell'));
  for (const [name, bytes] of files) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), bytes);
  }
  const r = spawnSync(native[program], [...args, '--', ...documents], { cwd: dir, encoding: 'latin1' });
  const copies = new Map();
  const walk = (sub) => {
    for (const e of fs.readdirSync(path.join(dir, sub), { withFileTypes: true })) {
      const p = sub ? `${sub}/${e.name}` : e.name;
      if (e.isDirectory()) walk(p);
      else if (!files.has(p)) copies.set(p, fs.readFileSync(path.join(dir, p)));
    }
  };
  walk('');
  const lines = (t) => t.split('\n').filter((l) => l !== '');
  return { status: r.status, report: lines(r.stdout), errors: lines(r.stderr), copies };
}

const batches = [
  { program: 'parno', count: 200, start: '7', extension: 'NUM', from: 'A', to: 'B' },
  { program: 'stripno', count: 12, extension: 'TXT', from: 'C', to: 'C' },
];
for (const c of batches) {
  test(`${c.program}: every document of a drive copied as the shell copies them (${c.count} documents, ${c.from} to ${c.to})`, async () => {
    const page = await openpage();
    const files = manydocuments(c.count);
    await page.evaluate((letter, to, list) => {
      const d = parnopage.disks.drives.find((x) => x.letter === letter);
      d.setformat('32 MB');
      parnopage.disks.drives.find((x) => x.letter === to).setformat('32 MB');
      for (const [name, b] of list) d.put(name, Uint8Array.from(atob(b), (ch) => ch.charCodeAt(0)));
    }, c.from, c.to, [...files].map(([n, b]) => [n, b.toString('base64')]));
    const documents = await page.evaluate((letter) =>
      parnopage.disks.drives.find((x) => x.letter === letter).files().map((f) => f.path), c.from);
    const args = [...(c.start ? ['--start', c.start] : []), '--extension', c.extension];
    const shell = shellcall(c.program, documents, files, args);
    assert.equal(shell.errors.length, 2, shell.errors.join('\n'));

    await page.select('#batch select[name=program]', c.program);
    if (c.start) await page.$eval('#batch input[name=start]', (e, v) => { e.value = v; }, c.start);
    await page.$eval('#batch input[name=extension]', (e, v) => { e.value = v; }, c.extension);
    await page.select('#batch select[name=from]', c.from);
    await page.select('#batch select[name=to]', c.to);
    // Twice on one drive: the copies of the first call are no documents of the second.
    for (let round = 0; round < (c.from === c.to ? 2 : 1); ++round) {
      await page.click('#batch button[type=submit]');
      await page.waitForFunction(() => /exit status/.test(document.querySelector('#batch .progress').textContent) &&
        !document.querySelector('#batch button[type=submit]').disabled, { timeout: 60000 });
      const rows = await page.$$eval('#batch .results tbody tr', (trs) => trs.map((r) => [...r.cells].map((t) => t.textContent)));
      const want = [
        ...shell.report.map((l) => l.split('\t')),
        ...shell.errors.map((l) => {
          const rest = l.slice(`${c.program}: `.length);
          const d = documents.filter((x) => rest.startsWith(`${x}: `)).sort((a, b) => b.length - a.length)[0];
          return [d, rest.slice(d.length + 2)];
        }),
      ].map((r) => r.map((f, i) => (i < 2 ? f.split('/').join('\\') : f)));
      const order = (a, b) => documents.indexOf(a[0].split('\\').join('/')) - documents.indexOf(b[0].split('\\').join('/'));
      assert.deepEqual(rows, want.sort(order), 'the table holds the shell call\'s report and error lines');
      assert.equal(await page.$eval('#batch .problems', (e) => e.textContent), '');
      assert.match(await page.$eval('#batch .progress', (e) => e.textContent),
        new RegExp(`copied ${(c.count - 2).toLocaleString('en')} of ${c.count.toLocaleString('en')} documents .*exit status ${shell.status}`));
    }

    if (c.count === 200) {
      fs.mkdirSync(pictures, { recursive: true });
      await (await page.$('#batch')).screenshot({ path: path.join(pictures, 'batch.png') });
    }
    // The copies on their drive, and in the zip, byte for byte the shell's.
    const ondrive = await page.evaluate((letter, names) => {
      const d = parnopage.disks.drives.find((x) => x.letter === letter);
      return names.map((n) => { const b = d.bytes(n); return b && btoa(String.fromCharCode(...b)); });
    }, c.to, [...shell.copies.keys()]);
    [...shell.copies].forEach(([name, bytes], i) => assert.deepEqual(Buffer.from(ondrive[i] || '', 'base64'), bytes, `${name} on drive ${c.to}`));
    const zipname = `${c.program}-copies-${c.from}.zip`;
    const zip = await downloaded(page, zipname, () => page.click('#batch button.zip'));
    const zipfile = path.join(scratch, zipname);
    fs.writeFileSync(zipfile, zip);
    execFileSync('unzip', ['-tq', zipfile]); // every entry's check sum holds
    const entries = execFileSync('unzip', ['-Z1', zipfile], { encoding: 'utf8' }).split('\n').filter((l) => l && !l.endsWith('/'));
    assert.deepEqual(entries.sort(), [...shell.copies.keys()].sort());
    for (const [name, bytes] of shell.copies) assert.deepEqual(execFileSync('unzip', ['-p', zipfile, name]), bytes, `${name} in the zip`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('copies that their drive cannot take are named, and still offered in the zip', async () => {
  const page = await openpage();
  await page.click('#samples');
  await protect(page, 'B', true);
  await page.select('#batch select[name=to]', 'B');
  await page.click('#batch button[type=submit]');
  await page.waitForFunction(() => /exit status 0/.test(document.querySelector('#batch .progress').textContent));
  assert.equal(await page.$eval('#batch .problems', (e) => e.textContent),
    ['LETTER', 'MINUTES', 'STORY'].map((n) => `${n}.PNX: drive B is write-protected`).join('; '));
  assert.deepEqual(await page.evaluate(() => parnopage.disks.drives[1].files()), []);
  assert.match(await page.$eval('#batch button.zip', (e) => (e.hidden ? '' : e.textContent)), /the 3 copies as one zip file/);
  await page.close();
});

// A name far longer than the PC's 12 characters: each line that names it stays on its row,
// shortened in its middle as on the terminal.
test('parno: a name of 100 characters shortened on every screen that shows it', async () => {
  const page = await openpage(pageurl('#parno'));
  const name = `quarterly-report-${'x'.repeat(73)}-final.doc`;
  const bytes = fs.readFileSync(path.join(samples, 'LETTER.DOC')).toString('base64');
  const why = await page.evaluate((n, b) => parnopage.disks.drives[0].put(n, Uint8Array.from(atob(b), (c) => c.charCodeAt(0))), name, bytes);
  assert.equal(why, '');
  await expectscreen(page, expected('parno', 'title'), 'title screen');
  await typeon(page, ['x']);
  await expecttext(page, 'paragraphs you want', 'the file name question');
  await typeon(page, [...name, 'Enter']);
  await expecttext(page, '\n         On which disk drive will the program find "QUARTERLY-R...-FINAL.DOC"\n', 'drive question');
  await typeon(page, ['e']);
  await expecttext(page, '\nDo you really want the program to look for "QUARTE...L.DOC" on drive "E" {Y/N}?', 'confirmation');
  await typeon(page, ['n', 'a']);
  await expecttext(page, 'beginning paragraph number?', 'the first number');
  await typeon(page, ['Enter']);
  await expecttext(page, 'press "Y" if you want', 'the defaults offer');
  await typeon(page, ['n']);
  const copy = `A:QUARTERLY-REPORT-${'X'.repeat(73)}-FINAL.PNX`;
  await expecttext(page, `\n         the numbered file is ${copy.slice(0, 24)}...${copy.slice(-23)}\n`, 'completion');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('an extension the shell refuses gives its usage line and no copy', async () => {
  const page = await openpage();
  await page.click('#samples');
  await page.$eval('#batch input[name=extension]', (e) => { e.value = 'A.B'; });
  await page.click('#batch button[type=submit]');
  await page.waitForFunction(() => /exit status/.test(document.querySelector('#batch .progress').textContent));
  const rows = await page.$$eval('#batch .results tbody tr', (trs) => trs.map((r) => [...r.cells].map((t) => t.textContent)));
  const shell = spawnSync(native.parno, ['--start', '1', '--extension', 'A.B', '--', 'LETTER.DOC'], { encoding: 'utf8' });
  assert.deepEqual(rows, [['', shell.stderr.split('\n')[0].slice('parno: '.length)]]);
  assert.match(await page.$eval('#batch .progress', (e) => e.textContent), /copied 0 of 3 documents of drive A \(exit status 2\)\.$/);
  assert.equal(await page.$eval('#batch button.zip', (e) => e.hidden), true);
  await page.close();
});
