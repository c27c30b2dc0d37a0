// The page in headless Chromium, for bench/page.sh: the time from opening the page to the
// drawn title screen, and the 7 MB document copied by each program through the page: the
// wall time from the copy's creation to its last write, and the page's main-thread busy time
// from the last answer to the completion screen (tones' waits are idle, not busy). Each
// copy is compared with the reference before its figures count. Prints name=value lines.
//   PAGE=folder CHROMIUM=... DOC=BIG7.DOC REF_parno=... REF_stripno=... RUNS=5 node bench/page.mjs
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(new URL('../web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');
const runs = Number(process.env.RUNS || 5);
const doc = process.env.DOC;
const url = `file://${path.resolve(process.env.PAGE)}/index.html`;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM, headless: true, args: ['--no-sandbox'] });

// Polled now and then: the polling itself is busy time of the page.
async function showing(page, text, timeout = 120000) {
  await page.waitForFunction((t) => parnopage.rows().join('\n').includes(t), { polling: 100, timeout }, text);
}

async function busy(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value * 1000;
}

async function onerun(program) {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  await page.goto(`${url}#${program}`);
  const title = await (await page.waitForFunction(
    () => parnopage.rows()[24].includes('press any other key') && performance.now(), { polling: 2 })).jsonValue();
  await page.select('.drive[data-drive=A] select.format', '32 MB');
  await (await page.$('.drive[data-drive=A] input.files')).uploadFile(doc);
  await page.waitForFunction(() => parnopage.disks.drives[0].files().length === 1);
  // The copy's span: from its creation to its last write, as the program makes the calls.
  await page.evaluate(() => {
    const d = parnopage.disks;
    const create = d.create.bind(d);
    const write = d.write.bind(d);
    d.create = (...a) => { window.copystart = performance.now(); return create(...a); };
    d.write = (...a) => { window.copyend = performance.now(); return write(...a); };
  });
  await page.click('#screen');
  await page.keyboard.type('x');
  await showing(page, 'paragraphs you want');
  await page.keyboard.type(path.basename(doc));
  await page.keyboard.press('Enter');
  await showing(page, 'will the program find');
  await page.keyboard.type('a');
  if (program === 'parno') {
    await showing(page, 'beginning paragraph number?');
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
  }
  await showing(page, 'press "Y" if you want');
  await sleep(200);
  const before = await busy(cdp);
  await page.keyboard.type('n');
  await showing(page, program === 'parno' ? 'numbering completed' : 'unnumbering completed');
  const cpu = (await busy(cdp)) - before;
  const copyms = await page.evaluate(() => window.copyend - window.copystart);
  const name = path.basename(doc).replace(/\.[^.]*$/, '.PNX');
  const copy = Buffer.from(await page.evaluate((n) => {
    const b = parnopage.disks.drives[0].bytes(n);
    let s = '';
    for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode(...b.subarray(i, i + 0x8000));
    return btoa(s);
  }, name), 'base64');
  const ref = fs.readFileSync(process.env[`REF_${program}`]);
  // The reference, then at most the rest of its last 128-byte block as zero bytes.
  const same = copy.length >= ref.length && copy.length - ref.length < 128 &&
    copy.subarray(0, ref.length).equals(ref) && copy.subarray(ref.length).every((b) => b === 0);
  if (!same) throw new Error(`${program}: the page's copy differs from the reference`);
  await page.close();
  return { title, copyms, cpu };
}

const median = (v) => v.slice().sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
for (const program of ['parno', 'stripno']) {
  const r = [];
  for (let i = 0; i < runs; ++i) r.push(await onerun(program));
  console.log(`${program}_title_ms=${median(r.map((x) => x.title)).toFixed(1)}`);
  console.log(`${program}_copy_ms=${median(r.map((x) => x.copyms)).toFixed(1)}`);
  console.log(`${program}_busy_ms=${median(r.map((x) => x.cpu)).toFixed(1)}`);
}
await browser.close();
