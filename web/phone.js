// The page as a phone game: full screen and portrait on the first tap (where the browser lets a
// page do that), the screen kept awake while a match runs, the back gesture as the game's back key
// (the pause panel), no long-press menu or pinch, and the offer to install: Android's prompt, or a
// one-time hint on iOS, on the start screen once a match is over. Every feature is looked for
// first; a browser without one simply goes without.
'use strict';

(function () {
  const page = window.throngPage;
  const { Stage } = page;
  const standalone = () => {
    try {
      return matchMedia('(display-mode: standalone)').matches || matchMedia('(display-mode: fullscreen)').matches ||
        navigator.standalone === true;
    } catch (e) {
      return false;
    }
  };
  const quietly = (promise) => { if (promise && typeof promise.catch === 'function') promise.catch(() => {}); };

  // No long-press menu anywhere, no pinch or double-tap zoom (iOS ignores the viewport's limits).
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  for (const type of ['gesturestart', 'gesturechange', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });

  // Full screen and portrait on the first tap of a finger: the browser allows both only from a
  // gesture. An installed app is full screen already; a desktop's mouse is left alone.
  let firstTap = true;
  function lockPortrait() {
    const orientation = screen.orientation;
    if (orientation && typeof orientation.lock === 'function') {
      try { quietly(orientation.lock('portrait')); } catch (e) { /* not on this device */ }
    }
  }
  function onTap(e) {
    if (!firstTap || (e.type === 'pointerup' && e.pointerType !== 'touch')) return;
    firstTap = false;
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (standalone() || typeof request !== 'function' || document.fullscreenElement || document.webkitFullscreenElement) {
      lockPortrait();
      return;
    }
    try {
      const done = request.call(root, { navigationUI: 'hide' });
      if (done && typeof done.then === 'function') done.then(lockPortrait, () => {});
      else lockPortrait();
    } catch (err) { /* refused: the page plays in the browser's frame */ }
  }
  document.addEventListener('pointerup', onTap, true);
  document.addEventListener('touchend', onTap, true);

  // The screen stays on while a match runs; paused, between matches or hidden, it may dim again.
  let lock = null, asking = false;
  function wantAwake() {
    return page.stage === Stage.playing && !document.hidden;
  }
  function updateWakeLock() {
    const want = wantAwake();
    if (!want && lock) {
      const held = lock;
      lock = null;
      quietly(held.release());
    }
    if (!want || lock || asking || !navigator.wakeLock || typeof navigator.wakeLock.request !== 'function') return;
    asking = true;
    let asked;
    try { asked = navigator.wakeLock.request('screen'); } catch (e) { asked = Promise.reject(e); }
    Promise.resolve(asked).then((sentinel) => {
      asking = false;
      if (!wantAwake()) { quietly(sentinel.release()); return; }
      lock = sentinel;
      // The browser lets it go by itself when the page is hidden.
      sentinel.addEventListener('release', () => { if (lock === sentinel) lock = null; });
    }, (e) => {
      asking = false;
      console.log('The screen may dim during a match: ' + ((e && e.message) || e));
    });
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) updateWakeLock();
    // Hidden mid-match, the game pauses at once (in its own listener, after this one): the stage
    // is read then, not at the next frame, which a hidden page does not draw.
    setTimeout(() => {
      page.setStage(page.readStage());
      updateWakeLock();
    }, 0);
  });

  // The back gesture during a match is the game's back key (the pause panel opens, or closes
  // again): a history entry of our own stands in front of the page while a match is on, with the
  // address as it is (query and fragment kept). Between matches back leaves the page as usual.
  let guard = 0, guards = 0, dropping = false;
  function guardHistory(stage) {
    const inMatch = stage === Stage.playing || stage === Stage.paused;
    if (inMatch && !guard) {
      guard = ++guards;
      history.pushState({ throngMatch: guard }, '');
    } else if (!inMatch && guard) {
      const ours = history.state && history.state.throngMatch === guard;
      guard = 0;
      if (ours) { dropping = true; history.back(); }
    }
  }
  window.addEventListener('popstate', () => {
    if (dropping) { dropping = false; return; }
    if (!guard) return;
    // Back left our entry: the game's back key, and a new entry for the next one.
    if (Module._throng_page_back) Module._throng_page_back();
    guard = ++guards;
    history.pushState({ throngMatch: guard }, '');
  });

  // Installing: Android's prompt waits for the start screen after a match; iOS has no prompt, so
  // it gets a one-time hint instead.
  let installPrompt = null, installDeclined = false;
  window.addEventListener('beforeinstallprompt', (e) => {
    e.preventDefault();
    installPrompt = e;
  });
  window.addEventListener('appinstalled', () => {
    installPrompt = null;
    page.banner.hide('install');
  });
  const onIos = () => /iPad|iPhone|iPod/.test(navigator.userAgent) ||
    (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1);
  const hintKey = 'throng.iosInstallHintShown';
  let iosHintDone = false;
  function hintShown() {
    if (iosHintDone) return true;
    try { return localStorage.getItem(hintKey) === '1'; } catch (e) { return false; }
  }
  function offerInstall() {
    if (page.stage !== Stage.start || page.matchesFinished === 0 || standalone()) return;
    if (installPrompt && !installDeclined) {
      page.banner.show('install', page.t('web.install_offer'), [
        [page.t('web.install'), () => {
          const prompt = installPrompt;
          installPrompt = null;
          try {
            quietly(Promise.resolve(prompt.prompt()).then(() => prompt.userChoice).then((choice) => {
              console.log('Install prompt: ' + (choice && choice.outcome));
            }));
          } catch (e) { /* the browser took the prompt back */ }
        }],
        [page.t('web.not_now'), () => { installDeclined = true; }],
      ]);
    } else if (onIos() && !hintShown() &&
               page.banner.show('install', page.t('web.install_ios'), [[page.t('web.ok'), () => {}]])) {
      iosHintDone = true;
      try { localStorage.setItem(hintKey, '1'); } catch (e) { /* shown once this visit then */ }
    }
  }
  page.onStage((stage) => {
    updateWakeLock();
    guardHistory(stage);
    // offline.js listens first: a new version's offer goes before this one.
    if (stage === Stage.start) offerInstall();
    else page.banner.hide('install');
  });
})();
