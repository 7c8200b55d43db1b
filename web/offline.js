// Offline play: registers sw.js once the game's downloads are in, offers a new version on the start
// screen (never mid-match) and swaps to it when tapped, after the save has reached IndexedDB; asks
// for persistent storage once a match is over. Each failure says so once and the game plays on
// from the network.
'use strict';

(function () {
  const page = window.throngPage;
  const { Stage } = page;
  let said = false;
  const sayOnce = (text) => {
    if (said) return;
    said = true;
    console.warn(text);
    page.note(text);
  };
  const reason = (e) => String((e && (e.message || e.name)) || e || 'unknown reason');

  if (!('serviceWorker' in navigator)) {
    // Service workers need a secure address: https, or localhost on this machine.
    if (!window.isSecureContext) sayOnce(page.t('web.offline_needs_https'));
    return;
  }
  const workers = navigator.serviceWorker;
  let registration = null, waiting = null, updating = false, lastCheck = Date.now();

  function offerUpdate() {
    if (!waiting || updating || page.stage !== Stage.start) return;
    page.banner.hide('install');
    page.banner.show('update', '', [[page.t('web.update_offer'), applyUpdate]]);
  }

  function applyUpdate() {
    if (!waiting || updating) return;
    updating = true;
    page.note(page.t('web.updating'));
    const worker = waiting;
    // The save first: the new page starts from what IndexedDB holds.
    page.save(() => worker.postMessage({ type: 'throng-update' }));
    setTimeout(() => {
      if (!updating) return;
      updating = false;
      sayOnce(page.t('web.update_not_started'));
    }, 15000);
  }

  function watchInstall(worker) {
    let installed = false;
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') {
        installed = true;
        // With a controller this is a new version waiting; without, the first install.
        if (workers.controller) { waiting = worker; offerUpdate(); }
      } else if (worker.state === 'redundant' && !installed) {
        // The worker's own message says why; this is for when it could not send one.
        setTimeout(() => installFailed(null), 1000);
      }
    });
  }

  function installFailed(why) {
    if (workers.controller)
      sayOnce(why ? page.t('web.update_failed_why', { why }) : page.t('web.update_failed'));
    else
      sayOnce(why ? page.t('web.offline_failed_why', { why }) : page.t('web.offline_failed'));
  }

  workers.addEventListener('message', (event) => {
    if (event.data && event.data.type === 'throng-install-failed') installFailed(event.data.reason);
  });
  workers.addEventListener('controllerchange', () => {
    // The first install takes the page over too: only an update the player asked for reloads.
    if (updating) page.save(() => location.reload());
  });

  function register() {
    workers.register('sw.js', { updateViaCache: 'none' }).then((reg) => {
      registration = reg;
      if (reg.installing) watchInstall(reg.installing);
      if (reg.waiting && workers.controller) { waiting = reg.waiting; offerUpdate(); }
      reg.addEventListener('updatefound', () => { if (reg.installing) watchInstall(reg.installing); });
    }, (e) => installFailed(reason(e)));
  }
  page.afterDownloads.push(register);

  // Asked once a match is over, when the save holds progress worth keeping (and the tap on Next
  // counts as the player's gesture where a browser wants one).
  let persistAsked = false;
  function askPersistence() {
    if (persistAsked) return;
    persistAsked = true;
    const storage = navigator.storage;
    if (!storage || typeof storage.persist !== 'function') return;
    Promise.resolve(typeof storage.persisted === 'function' ? storage.persisted() : false)
      .then((already) => already || storage.persist())
      .then((granted) => console.log(granted ? 'Storage is persistent' : 'Storage may be cleared by the browser when space runs low'))
      .catch((e) => console.warn('Persistent storage: ' + reason(e)));
  }

  page.onStage((stage) => {
    if (stage !== Stage.start) {
      page.banner.hide('update');
      return;
    }
    if (page.matchesFinished > 0) askPersistence();
    offerUpdate();
    // A page left open for long (an installed app) looks for a new version between matches too.
    if (registration && !waiting && Date.now() - lastCheck > 30 * 60 * 1000) {
      lastCheck = Date.now();
      registration.update().catch(() => {});
    }
  });
})();
