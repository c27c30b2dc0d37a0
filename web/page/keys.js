// The keyboard: keys the PC names go to the program as names ({ key, mods }), characters
// as typed ({ character }), so that dead keys, input methods and a touch screen's system
// keyboard work. A classic script, so that the page also opens from file://.
'use strict';

(function (parts) {
  // Keys that only start a composition, and keys that are modifiers alone.
  const passed = new Set(['Dead', 'Process', 'Unidentified', 'Compose']);
  const modifierkeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock',
    'ScrollLock', 'OS', 'Fn', 'Hyper', 'Super']);

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
  }

  // Hands every key typed on the terminal to send.
  parts.keys = function (term, send) {
    term.attachCustomKeyEventHandler((e) => {
      const onechar = [...e.key].length === 1;
      const altgraph = e.getModifierState && e.getModifierState('AltGraph');
      // A character typed plainly (or with AltGr) comes as the terminal's data; xterm.js
      // takes it.
      if (passed.has(e.key) || (onechar && (altgraph || (!e.ctrlKey && !e.altKey && !e.metaKey)))) return true;
      if (e.metaKey) return true; // the system's own shortcuts
      e.preventDefault();
      if (e.type === 'keydown' && !modifierkeys.has(e.key)) send({ key: e.key, mods: modifiers(e) });
      return false;
    });
    term.onData((data) => {
      for (const ch of data) send({ character: ch.codePointAt(0) });
    });
  };
})(window.parnoparts = window.parnoparts || {});
