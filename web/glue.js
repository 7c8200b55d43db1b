// The page's side of the browser build: arguments from the address, the save folder on IndexedDB,
// messages over the canvas, and timing of the first frame.
'use strict';

(function () {
  const message = document.getElementById('message');
  let fatalShown = false, loading = true;

  // The page's own messages in the player's language (?lang=, else the browser's), from the game's
  // language files beside the page; until they arrive, or when they cannot, the English below.
  const LANGUAGES = ['en', 'es', 'pt-BR', 'fr', 'de', 'it', 'ru', 'tr', 'pl', 'id'];
  function matchLanguage(tag) {
    const lang = String(tag || '').toLowerCase().split(/[-_.@]/)[0];
    if (lang === 'pt') return 'pt-BR';
    if (lang === 'in') return 'id';
    return LANGUAGES.includes(lang) ? lang : null;
  }
  const asked = new URLSearchParams(location.search).get('lang');
  const preferred = [asked].concat(navigator.languages || [navigator.language]);
  const language = preferred.map(matchLanguage).find((code) => code) || 'en';
  document.documentElement.lang = language;
  const texts = {
    'web.loading': 'Loading…',
    'web.save_failed': 'Progress cannot be saved in this browser (storage is full or refused). It is kept until the page closes.',
    'web.load_failed': 'The game could not be loaded. Check the connection and reload the page.',
    'web.storage_refused': 'This browser refuses storage: progress is kept only until the page closes.',
    'web.stopped': 'The game stopped: {what}',
  };
  // A function as the replacement: the text of an error may hold '$' patterns.
  const say = (key, what) => texts[key].replace('{what}', () => (what === undefined ? '' : String(what)));
  const readTexts = (code) => fetch('i18n/' + code + '.json').then((r) => (r.ok ? r.json() : {})).catch(() => ({}));
  Promise.all([readTexts('en'), language === 'en' ? {} : readTexts(language)]).then(([en, own]) => {
    for (const source of [en, own])
      for (const key of Object.keys(texts)) if (typeof source[key] === 'string') texts[key] = source[key];
    if (shownKey) message.textContent = say(shownKey.key, shownKey.what);
    else if (loading && !fatalShown) message.textContent = say('web.loading');
  });
  // The page's own message on screen now, shown again in the player's language once that arrives.
  let shownKey = null;
  function showText(key, fatal, what) {
    if (fatalShown) return;
    show(say(key, what), fatal);
    shownKey = { key, what };
  }

  function show(text, fatal) {
    if (fatalShown) return;
    shownKey = null;
    fatalShown = fatal;
    loading = false;
    message.textContent = text;
    message.className = fatal ? '' : 'note';
    message.hidden = false;
    if (!fatal) setTimeout(() => { if (!fatalShown) { message.hidden = true; shownKey = null; } }, 6000);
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
        showText('web.save_failed', false);
      }
      if (again) { again = false; save(); }
    });
  }

  window.throngLoadFailed = () => showText('web.load_failed', true);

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
        showText('web.storage_refused', false);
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
    onAbort: (what) => showText('web.stopped', true, what),
  };

  // What the last frames wrote reaches IndexedDB before the tab goes away.
  document.addEventListener('visibilitychange', () => { if (document.hidden) save(); });
  window.addEventListener('pagehide', save);
})();
