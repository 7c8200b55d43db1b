// The page's side of the browser build: arguments from the address, the downloads behind the
// loading bar, the save folder on IndexedDB, messages and the one banner over the canvas, the
// page's own words in the player's language, and the game's stage for offline.js and phone.js
// (window.throngPage).
'use strict';

(function () {
  const message = document.getElementById('message');
  const loading = document.getElementById('loading');
  const retry = document.getElementById('loading-retry');

  // The page's words come from texts.js (the web.* texts of data/i18n, made at build time), since
  // they are needed before the game and its data arrive. The language as the game picks it: ?lang=
  // for this visit, then the one picked in the game (the game tells the page, which keeps it here),
  // then the browser's languages; English for anything else, and for a text a language lacks.
  const texts = window.throngTexts || {};
  const languageKey = 'throng.language';
  const known = (code) => Object.prototype.hasOwnProperty.call(texts, code);
  function matchLanguage(tag) {
    const language = String(tag || '').split(/[-_.@]/)[0].toLowerCase();
    if (language === 'pt') return 'pt-BR';  // Portuguese is Brazil's
    if (language === 'in') return 'id';  // the old code of Indonesian
    return known(language) ? language : null;
  }
  function pickLanguage() {
    const asked = new URLSearchParams(location.search).get('lang');
    if (asked !== null) return known(asked) ? asked : 'en';
    let stored = null;
    try { stored = localStorage.getItem(languageKey); } catch (e) { /* storage refused */ }
    if (stored && known(stored)) return stored;
    const tags = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    for (const tag of tags) {
      const code = matchLanguage(tag);
      if (code) return code;
    }
    return 'en';
  }
  let language = pickLanguage();
  // A text with each {name} filled in.
  function t(key, args) {
    const own = texts[language] || {};
    let text = own[key] !== undefined ? own[key] : (texts.en || {})[key];
    if (text === undefined) return key;
    for (const [name, value] of Object.entries(args || {})) text = text.split('{' + name + '}').join(String(value));
    return text;
  }
  // English keeps its one decimal as it always was; the others write theirs their own way.
  function decimal(value) {
    if (language === 'en' || typeof Intl === 'undefined') return value.toFixed(1);
    try {
      return new Intl.NumberFormat(language, { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(value);
    } catch (e) {
      return value.toFixed(1);
    }
  }
  function applyLanguage() {
    document.documentElement.lang = language;
    loading.setAttribute('aria-label', t('web.loading_label'));
    retry.textContent = t('web.retry');
  }
  applyLanguage();
  let fatalShown = false, started = false;  // started: the first frame is drawn
  const notes = [];
  let noteTimer = 0;

  function showNext() {
    noteTimer = 0;
    if (fatalShown) return;
    const text = notes.shift();
    if (text === undefined) { message.hidden = true; return; }
    message.textContent = text;
    message.className = 'note';
    message.hidden = false;
    noteTimer = setTimeout(showNext, 6000);
  }

  // A fatal message stays; notes take turns at the bottom, six seconds each.
  function show(text, fatal) {
    if (fatalShown) return;
    if (!fatal) {
      notes.push(text);
      if (!noteTimer) showNext();
      return;
    }
    fatalShown = true;
    clearTimeout(noteTimer);
    loading.hidden = true;
    message.textContent = text;
    message.className = '';
    message.hidden = false;
  }

  // ?demo&seed=3&frames=600 becomes --demo --seed 3 --frames 600; the game checks the values.
  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (!/^[a-z][a-z-]*$/.test(key)) continue;
    args.push('--' + key);
    if (value !== '') args.push(value);
  }

  // A shared replay comes in the address's fragment (#replay=…), which the game reads from here
  // (any other fragment it passes over with a note, and the address keeps it). A replay's is
  // cleared at once with replaceState, so that a reload afterwards plays the game: a change of
  // location.hash would reach phone.js's back-gesture handling as a step back.
  const sharedFragment = location.hash.replace(/^#/, '');
  if (sharedFragment.startsWith('replay=')) history.replaceState(history.state, '', location.pathname + location.search);

  // Copies the save folder to IndexedDB; `done` runs once this copy (and any it queued behind) is
  // over, whatever its outcome.
  let syncing = false, again = false, saveWarned = false, waiters = [];
  function save(done) {
    if (done) waiters.push(done);
    if (!Module.throngStoragePersistent || !Module.FS) { flushWaiters(); return; }
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err && !saveWarned) {
        saveWarned = true;
        console.warn('Saving to browser storage failed: ' + err);
        show(t('web.save_failed'), false);
      }
      if (again) { again = false; save(); return; }
      flushWaiters();
    });
  }
  function flushWaiters() {
    const list = waiters;
    waiters = [];
    for (const done of list) done();
  }

  // The game's stage, as web_main.cpp reports it (the names are the page's).
  const Stage = { none: 0, start: 1, playing: 2, paused: 3, ended: 4 };
  const stageListeners = [];
  const page = {
    Stage, stage: Stage.none, matchesFinished: 0,
    t,
    language: () => language,
    gameLanguage: null,  // as the game last said
    note: (text) => show(text, false),
    save,
    onStage(listener) { stageListeners.push(listener); },
    // The stage as it is now (also between frames, as when the page has just been hidden).
    readStage() {
      if (!started || !Module._throng_page_stage) return page.stage;
      return Module._throng_page_stage();
    },
    setStage(stage) {
      if (stage === page.stage) return;
      const before = page.stage;
      page.stage = stage;
      if (before === Stage.ended) page.matchesFinished++;
      for (const listener of stageListeners) {
        try { listener(stage, before); } catch (e) { console.warn('stage listener: ' + e); }
      }
    },
    // Run once every download is in and the game starts (offline.js registers its worker then,
    // so that it does not compete with the game's own downloads).
    afterDownloads: [],
  };
  window.throngPage = page;

  // The one banner over the canvas (an update or the install offer); a later offer of the same
  // owner replaces its own, another owner's waits until this one is gone.
  const banner = document.getElementById('banner');
  let bannerOwner = null;
  page.banner = {
    owner: () => bannerOwner,
    show(owner, text, actions) {
      if (bannerOwner && bannerOwner !== owner) return false;
      bannerOwner = owner;
      banner.replaceChildren();
      if (text) {
        const label = document.createElement('span');
        label.textContent = text;
        banner.append(label);
      }
      for (const [caption, act] of actions) {
        const b = document.createElement('button');
        b.type = 'button';
        if (banner.querySelector('button')) b.className = 'quiet';  // the second choice is the quiet one
        b.textContent = caption;
        b.addEventListener('click', (e) => { e.stopPropagation(); page.banner.hide(owner); act(); });
        banner.append(b);
      }
      banner.dataset.owner = owner;
      banner.hidden = false;
      return true;
    },
    hide(owner) {
      if (bannerOwner !== owner) return;
      bannerOwner = null;
      banner.hidden = true;
      delete banner.dataset.owner;
    },
  };

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    throngStoragePersistent: false,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The downloads below are all relative to the page, wherever it is served.
    locateFile: (path) => new URL(path, document.baseURI).href,
    throngShowMessage: show,
    throngSaveChanged: () => save(),
    throngStageChanged: (stage) => page.setStage(stage),
    throngSharedFragment: sharedFragment,
    // One line and one button in the banner, before any other offer (a watched replay's end).
    throngOffer: (text, caption, reload) => {
      page.banner.hide(page.banner.owner());
      page.banner.show('replay', text, [[caption, () => { if (reload) location.reload(); }]]);
    },
    // Marks for measuring the start (tools/web_budgets.mjs): downloads in, runtime up, first frame.
    onRuntimeInitialized: () => performance.mark('throng-runtime'),
    throngFirstFrame: () => {
      performance.mark('throng-first-frame');
      window.throngFirstFrameMs = performance.now();
      started = true;
      loading.hidden = true;
      console.log('First frame ' + window.throngFirstFrameMs.toFixed(0) + ' ms after navigation');
    },
    preRun: [() => {
      // The save folder lives in memory; IDBFS copies it from and to IndexedDB. Without IndexedDB
      // (private mode, storage refused) the game plays on with what it has in memory.
      const FS = Module.FS;
      FS.mkdir('/save');
      const refused = (why) => {
        console.warn('Browser storage refused (' + why + '): progress is kept in memory only');
        show(t('web.storage_refused'), false);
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
    onAbort: (what) => show(t('web.stopped', { what }), true),
    // The game's language and the one stored as the player's pick: the page follows it, and the
    // next visit starts in the pick before the game is there to say.
    throngLanguageChanged: (code, stored) => {
      page.gameLanguage = code;
      try { if (stored && known(stored)) localStorage.setItem(languageKey, stored); } catch (e) { /* this visit only */ }
      if (!known(code) || code === language) return;
      language = code;
      applyLanguage();
    },
  };

  // "Share replay" on the results of a match played here: the page's address with the match in its
  // fragment, to the phone's share sheet where there is one, else to the clipboard.
  const share = document.getElementById('share');
  const gameText = (key) => Module.ccall('throng_page_text', 'string', ['string'], [key]);
  page.onStage((stage) => {
    const fragment = stage === Stage.ended ? Module.ccall('throng_page_share_fragment', 'string', [], []) : '';
    share.hidden = !fragment;
    if (!fragment) return;
    share.dataset.fragment = fragment;
    share.textContent = gameText('replay.share');
  });
  share.addEventListener('click', async (e) => {
    e.stopPropagation();
    // The page itself, without the flags of its query (a test's or a developer's ?demo).
    const url = location.origin + location.pathname + '#' + share.dataset.fragment;
    if (navigator.share) {
      try { await navigator.share({ title: document.title, url }); return; } catch (err) {
        if (err && err.name === 'AbortError') return;  // the player closed the sheet
      }
    }
    try {
      await navigator.clipboard.writeText(url);
      show(gameText('replay.link_copied'), false);
    } catch (err) {
      console.warn('Copying the replay link failed: ' + err);
      show(gameText('replay.copy_failed'), false);
    }
  });

  // What the last frames wrote reaches IndexedDB before the tab goes away.
  document.addEventListener('visibilitychange', () => { if (document.hidden) save(); });
  window.addEventListener('pagehide', () => save());

  // The downloads, counted byte by byte for the bar. The build writes their sizes into the page;
  // a server's own length stands in when they are missing.
  const listed = Array.isArray(window.throngDownloads) ? window.throngDownloads
    : [['throng_web.js', 0], ['throng_web.wasm', 0], ['throng_web.data', 0]];
  const downloads = listed.map(([name, size]) => ({ name, size, got: 0, body: null }));
  const fill = document.getElementById('loading-fill');
  const status = document.getElementById('loading-text');
  const mb = (bytes) => decimal(bytes / 1048576);

  function progress() {
    let got = 0, total = 0;
    for (const d of downloads) { got += d.got; total += Math.max(d.size, d.got); }
    const share = total > 0 ? got / total : 0;
    fill.style.width = (share * 100).toFixed(1) + '%';
    loading.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    status.textContent = total > 0
      ? t('web.loading_progress', { percent: Math.floor(share * 100), got: mb(got), total: mb(total) }) : t('web.loading');
  }

  // Reads a body to its end, counting for the bar; `keep` false only counts (the bytes go elsewhere).
  async function read(d, response, keep) {
    if (!response.body || !response.body.getReader) {
      const body = await response.arrayBuffer();
      d.got = body.byteLength;
      progress();
      return body;
    }
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (keep) parts.push(value);
      d.got += value.length;
      progress();
    }
    if (!keep) return null;
    const body = new Uint8Array(d.got);
    let at = 0;
    for (const part of parts) { body.set(part, at); at += part.length; }
    return body.buffer;
  }

  // A download's bytes; the wasm's as a compiled module. It compiles as it arrives, and from the
  // cache the browser keeps its compiled code for the next visit; a server that does not send it
  // as application/wasm gets it compiled once it is all in.
  async function download(d) {
    d.got = 0;
    const response = await fetch(d.name, { credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${d.name}: the server answered ${response.status} ${response.statusText}`.trim());
    if (!d.size) d.size = Number(response.headers.get('Content-Length')) || 0;
    if (!d.name.endsWith('.wasm')) return read(d, response, true);
    const streaming = typeof WebAssembly.compileStreaming === 'function' && !!response.body &&
      /^application\/wasm\b/.test(response.headers.get('Content-Type') || '');
    if (!streaming) return WebAssembly.compile(await read(d, response, true));
    const counted = response.clone();
    const [compiled] = await Promise.all([WebAssembly.compileStreaming(response), read(d, counted, false)]);
    return compiled;
  }

  function failed(errors) {
    const why = errors.map((e) => (e && e.message) || String(e)).join('; ');
    console.warn('Download failed: ' + why);
    loading.classList.add('failed');
    status.textContent = t('web.download_failed', { why });
    retry.hidden = false;
    retry.focus();
  }

  function start() {
    performance.mark('throng-downloaded');
    const [js, wasm, data] = downloads;
    status.textContent = t('web.starting');
    const compiled = wasm.body;
    Module.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled),
        (e) => show(t('web.start_failed_why', { why: (e && e.message) || e }), true));
      return {};
    };
    Module.getPreloadedPackage = () => {
      const body = data.body;
      data.body = null;  // the file system has its own copy now
      return body;
    };
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([js.body], { type: 'text/javascript' }));
    js.body = null;
    script.onerror = () => show(t('web.start_failed'), true);
    document.body.appendChild(script);
    for (const hook of page.afterDownloads) hook();
  }

  async function fetchAll() {
    loading.classList.remove('failed');
    retry.hidden = true;
    progress();
    // Parts already here are kept: a retry fetches only what is missing.
    const results = await Promise.allSettled(downloads.map(async (d) => {
      if (!d.body) d.body = await download(d);
    }));
    const errors = results.filter((r) => r.status === 'rejected').map((r) => r.reason);
    if (errors.length) failed(errors); else start();
  }

  retry.addEventListener('click', fetchAll);
  window.throngLoadFailed = () => show(t('web.load_failed'), true);
  fetchAll();
})();
