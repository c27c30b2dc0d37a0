// The page's speaker: the programs' tones through Web Audio, once the page has had a key
// or a click (browsers start no sound before), silent while "mute the speaker" is ticked.
// A classic script, as every script of the page, so that the page also opens from file://.
'use strict';

(function (parts) {
  parts.speaker = function (mute) {
    let audio = null;
    let sounding = null;
    const tones = []; // every tone asked for: { hz, delay, length } in milliseconds

    function wake() {
      if (!audio) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (Context) audio = new Context();
      } else if (audio.state === 'suspended') {
        audio.resume();
      }
    }
    document.addEventListener('keydown', wake, true);
    document.addEventListener('pointerdown', wake, true);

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

    return { tone, silence, tones };
  };
})(window.parnoparts = window.parnoparts || {});
