// The page around the programs: the 80x25 terminal they draw on, scaled to the width the
// page has, and its parts put together: the speaker (speaker.js), the drives panel
// (drivespanel.js, on disks.js), the keys (keys.js), the program's start and end
// (runs.js) and the copies of every document on a drive (batchpanel.js). Every script of the page is a classic script, no module, so that the page also
// opens straight from its folder (file://), where browsers load no modules.
'use strict';

(function (parts) {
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
  const screen = document.getElementById('screen');
  const screenbox = document.getElementById('screenbox');
  term.open(screen);

  // ---- the screen's size: the font that makes 80 columns fill the width there is ----

  const smallest = 4;
  const largest = 22;
  const drawn = () => term.element.querySelector('.xterm-screen').getBoundingClientRect();
  function fit() {
    const style = getComputedStyle(screen);
    const edges = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight) +
      parseFloat(style.borderLeftWidth) + parseFloat(style.borderRightWidth);
    const wide = screenbox.clientWidth - edges;
    if (wide <= 0) return; // not laid out (a hidden page)
    // As tall as the window holds below the controls, while that leaves a readable screen.
    const top = screenbox.getBoundingClientRect().top + window.scrollY;
    const tall = window.innerHeight - top - 2 * edges - 40;
    const now = term.options.fontSize;
    const { width, height } = drawn();
    const bywidth = (now * wide) / width;
    const byheight = (now * tall) / height;
    let size = Math.min(largest, bywidth, Math.max(byheight, Math.min(bywidth, 10)));
    size = Math.max(smallest, Math.floor(size * 4) / 4);
    if (size !== now) term.options.fontSize = size;
    // The cells are whole device pixels: step down until the columns fit.
    while (drawn().width > wide && term.options.fontSize > smallest) term.options.fontSize -= 0.25;
  }
  fit();
  new ResizeObserver(fit).observe(screenbox);
  window.addEventListener('resize', fit);
  if (document.fonts) document.fonts.ready.then(fit);

  // The keyboard is the screen's while it has the focus (on a touch screen a tap on it
  // opens the system keyboard): the frame shows it, and the hint says so.
  const hint = document.getElementById('hint');
  const hints = { away: hint.textContent, here: hint.dataset.focused };
  screen.addEventListener('click', () => term.focus());
  screen.addEventListener('focusin', () => { hint.textContent = hints.here; });
  screen.addEventListener('focusout', () => { hint.textContent = hints.away; });

  // ---- the parts ----

  const speaker = parts.speaker(document.getElementById('mute'));
  const drives = parts.drivespanel(document.getElementById('drives'));
  const runs = parts.runs({ term, statusline: document.getElementById('status'), speaker, drives });
  parts.keys(term, runs.pushkey);
  parts.batchpanel(document.getElementById('batch'), { runs, drives });

  document.getElementById('start').addEventListener('click', () => {
    runs.start(document.querySelector('input[name=program]:checked').value);
  });
  document.getElementById('samples').addEventListener('click', () => {
    drives.putsamples();
    term.focus();
  });

  // What the tests and the benchmark read: the terminal's rows, the drives, the tones.
  window.parnopage = {
    term,
    disks: drives.disks,
    tones: speaker.tones,
    start: runs.start,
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
    run: runs.current,
  };

  runs.start(/stripno/.test(location.hash) ? 'stripno' : 'parno');
})(window.parnoparts = window.parnoparts || {});
