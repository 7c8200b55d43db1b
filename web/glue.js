// The page's side of the browser build: arguments from the address, the save folder on IndexedDB,
// messages over the canvas, and timing of the first frame.
'use strict';

(function () {
  const message = document.getElementById('message');
  let fatalShown = false, loading = true;

  function show(text, fatal) {
    if (fatalShown) return;
    fatalShown = fatal;
    loading = false;
    message.textContent = text;
    message.className = fatal ? '' : 'note';
    message.hidden = false;
    if (!fatal) setTimeout(() => { if (!fatalShown) message.hidden = true; }, 6000);
  }

  // ?demo&seed=3&frames=600 becomes --demo --seed 3 --frames 600; the game checks the values.
  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (!/^[a-z][a-z-]*$/.test(key)) continue;
    args.push('--' + key);
    if (value !== '') args.push(value);
  }

  let syncing = false, again = false, saveWarned = false;
  function save() {
    if (!Module.throngStoragePersistent) return;
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err && !saveWarned) {
        saveWarned = true;
        console.warn('Saving to browser storage failed: ' + err);
        show('Progress cannot be saved in this browser (storage is full or refused). It is kept until the page closes.', false);
      }
      if (again) { again = false; save(); }
    });
  }

  window.throngLoadFailed = () => show('The game could not be loaded. Check the connection and reload the page.', true);

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    throngStoragePersistent: false,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    throngShowMessage: show,
    throngSaveChanged: save,
    throngFirstFrame: () => {
      window.throngFirstFrameMs = performance.now();
      if (loading) message.hidden = true;
      loading = false;
      console.log('First frame ' + window.throngFirstFrameMs.toFixed(0) + ' ms after navigation');
    },
    preRun: [() => {
      // The save folder lives in memory; IDBFS copies it from and to IndexedDB. Without IndexedDB
      // (private mode, storage refused) the game plays on with what it has in memory.
      const FS = Module.FS;
      FS.mkdir('/save');
      const refused = (why) => {
        console.warn('Browser storage refused (' + why + '): progress is kept in memory only');
        show('This browser refuses storage: progress is kept only until the page closes.', false);
      };
      let available = false;
      try { available = !!window.indexedDB; } catch (e) { /* a blocked property throws */ }
      if (!available) {
        refused('no IndexedDB');
        return;
      }
      try {
        FS.mount(Module.IDBFS, {}, '/save');
      } catch (e) {
        refused(e);
        return;
      }
      Module.addRunDependency('throng-save');
      FS.syncfs(true, (err) => {
        if (err) refused(err); else Module.throngStoragePersistent = true;
        Module.removeRunDependency('throng-save');
      });
    }],
    onAbort: (what) => show('The game stopped: ' + what, true),
  };

  // What the last frames wrote reaches IndexedDB before the tab goes away.
  document.addEventListener('visibilitychange', () => { if (document.hidden) save(); });
  window.addEventListener('pagehide', save);
})();
