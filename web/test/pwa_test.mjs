// The browser build as a phone app, in headless Chromium with a phone's viewport and touch: the
// manifest and its icons, the loading bar by bytes and a failed download's retry, the service worker
// in control, a reload with the network off that reaches the start screen and plays, full screen,
// portrait and the wake lock, the back gesture, the HUD inside emulated safe-area insets, no zoom or
// long-press menu, the install offer after a match (Android's prompt, iOS's hint), an update between
// matches that keeps the save, and the bad cases: an update cut off or of a mixed build, a cache
// too small, no service worker. Prints the budgets it can measure: the page and everything cached
// gzipped (held under 2 MB) and the second visit's time to the first frame.
// Usage: node web/test/pwa_test.mjs <build dir (build-web-test)>
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  Stage, button, check, clock, finishWithout, firstFrame, frames, launchForTest, pageFiles, player, run, serve, setting,
  startBrowserTest, tap, tapButton, touch, waitStage, watch,
} from './support.mjs';

const dir = resolve(process.argv[2] || 'build-web-test');
const problems = [];

// Records what the page asks of the browser's phone features, passing every call through.
function spyOnPhone() {
  const calls = { fullscreen: 0, orientation: [], wake: [], persist: 0, notes: [] };
  window.throngCalls = calls;
  const fullscreen = Element.prototype.requestFullscreen;
  if (fullscreen) Element.prototype.requestFullscreen = function (...a) { calls.fullscreen++; return fullscreen.apply(this, a); };
  const lock = window.ScreenOrientation && ScreenOrientation.prototype.lock;
  if (lock) ScreenOrientation.prototype.lock = function (o) { calls.orientation.push(o); return lock.call(this, o); };
  if (navigator.wakeLock) {
    const request = navigator.wakeLock.request.bind(navigator.wakeLock);
    navigator.wakeLock.request = async (type) => { const s = await request(type); calls.wake.push(s); return s; };
  }
  if (navigator.storage && navigator.storage.persist) {
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => { calls.persist++; return persist(); };
  }
  // Every note the page shows (they take turns in #message).
  new MutationObserver(() => {
    const m = document.getElementById('message');
    if (m && !m.hidden && m.className === 'note' && calls.notes[calls.notes.length - 1] !== m.textContent) calls.notes.push(m.textContent);
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
}
const calls = (page) => page.evaluate(() => ({ ...throngCalls, wake: throngCalls.wake.filter((s) => !s.released).length }));
const bannerOf = (page) => page.evaluate(() => {
  const b = document.getElementById('banner');
  return b.hidden ? null : { owner: b.dataset.owner, text: b.textContent };
});
const ourCaches = (page) => page.evaluate(async () => {
  const scope = (await navigator.serviceWorker.getRegistration()).scope;
  const keys = (await caches.keys()).filter((k) => k.startsWith('throng ' + scope + ' '));
  return Promise.all(keys.map(async (k) => ({ version: k.split(' ').pop(), files: (await (await caches.open(k)).keys()).length })));
});
const workerVersion = (name) => /const VERSION = '([^']*)'/.exec(name)[1];
const setHidden = (page, hidden) => page.evaluate((h) => {
  if (h) {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
  } else {
    delete document.hidden;
    delete document.visibilityState;
  }
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// A new build for the update cases: index.html with a marker, sw.js with its new entry and version.
// `mix` lists a file under a hash it does not have (a server with half of another build).
function newBuild(build, mix = null) {
  const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
  const index = Buffer.from(readFileSync(join(dir, 'index.html'), 'utf8')
    .replace('<title>', `<meta name="throng-build" content="${build}">\n<title>`));
  const sha = (b) => createHash('sha256').update(b).digest('hex');
  let next = worker.replace(/"index\.html": \[\d+, "[0-9a-f]+"\]/, `"index.html": [${index.length}, "${sha(index)}"]`)
    .replace(/const VERSION = '[^']*'/, `const VERSION = 'build${build}'`);
  if (mix) next = next.replace(new RegExp(`"${mix.replace('.', '\\.')}": \\[(\\d+), "[0-9a-f]+"\\]`), `"${mix}": [$1, "${'0'.repeat(64)}"]`);
  return new Map([['index.html', index], ['sw.js', Buffer.from(next)]]);
}

async function manifestAndIcons(page, cdp, base) {
  const { url, errors, data } = await cdp.send('Page.getAppManifest');
  check('manifest: linked and parsed without errors', url === base + 'manifest.webmanifest' && errors.length === 0 && !!data,
    `${url} ${JSON.stringify(errors)}`);
  const m = JSON.parse(data || '{}');
  const colour = /^#[0-9a-f]{6}$/i;
  for (const [field, ok] of [
    ['name', m.name === 'Throng'], ['short_name', !!m.short_name && m.short_name.length <= 12],
    ['display', ['standalone', 'fullscreen'].includes(m.display)], ['orientation', m.orientation === 'portrait'],
    ['theme_color', colour.test(m.theme_color)], ['background_color', colour.test(m.background_color)],
    ['start_url (relative, the page itself)', !/^(\/|[a-z]+:)/i.test(m.start_url) && new URL(m.start_url, url).href === base],
  ]) check(`manifest: ${field}`, ok, JSON.stringify(m[field.split(' ')[0]]));
  const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
    const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const px = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data);
    const colours = new Set();
    const all = g.getImageData(0, 0, c.width, c.height).data;
    for (let i = 0; i < all.length; i += 4 * 7) colours.add(all[i] << 16 | all[i + 1] << 8 | all[i + 2]);
    return { ...icon, width: bitmap.width, height: bitmap.height, corner: px(1, 1)[3], middle: px(c.width >> 1, c.height >> 1)[3], colours: colours.size };
  })), m.icons || []);
  for (const [size, purpose] of [[192, 'any'], [512, 'any'], [512, 'maskable']]) {
    const icon = icons.find((i) => i.sizes === `${size}x${size}` && (i.purpose || 'any') === purpose);
    const fullBleed = purpose === 'maskable';
    check(`icon ${size} ${purpose}: a drawn PNG of that size`, !!icon && icon.type === 'image/png' && icon.width === size &&
      icon.height === size && icon.middle === 255 && icon.colours > 40 && (fullBleed ? icon.corner === 255 : icon.corner === 0),
      icon ? `${icon.width}x${icon.height}, corner alpha ${icon.corner}, ${icon.colours} colours` : 'missing');
  }
}

async function loadingBar(context, origin) {
  // A folder no worker controls yet: every byte comes from the server.
  const page = await context.newPage();
  const seen = [];
  watch(page, seen);
  await page.addInitScript(() => {
    window.throngBar = [];
    new MutationObserver(() => {
      const bar = document.getElementById('loading');
      if (bar) throngBar.push([Number(bar.getAttribute('aria-valuenow')), document.getElementById('loading-text').textContent]);
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-valuenow'] });
  });
  const html = await (await fetch(origin + '/loading/')).text();
  check('loading: the bar is plain HTML in the page', /id="loading" role="progressbar"/.test(html) && /id="loading-fill"/.test(html));
  // A phone's connection (about 4 MB/s), so that the bytes arrive in many pieces.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 4 << 20, uploadThroughput: -1 });
  await firstFrame(page, origin + '/loading/');
  await cdp.detach();
  const bar = await page.evaluate(() => throngBar);
  const values = bar.map(([v]) => v);
  check('loading: the bar counts bytes up to 100 %', values.length >= 10 && values.every((v, i) => i === 0 || v >= values[i - 1]) &&
    values[values.length - 1] === 100 && values[0] < 50, `${values.length} steps: ${values.slice(0, 4).join(', ')} … ${values.slice(-2).join(', ')}`);
  check('loading: it says how much', bar.some(([, text]) => /\d+% \([\d.]+ of [\d.]+ MB\)/.test(text)), bar.length ? bar[bar.length - 1][1] : '');
  check('loading: hidden once the game draws', await page.evaluate(() => document.getElementById('loading').hidden));
  check('loading: no console errors', seen.length === 0, seen.join(' | '));
  await page.close();

  // The network drops during the download: a message and a retry, which fetches what is missing.
  const retry = await context.newPage();
  const expected = [];
  watch(retry, expected);
  let cuts = 0;
  await retry.route('**/throng_web.wasm', (route) => (cuts++ === 0 ? route.abort('internetdisconnected') : route.continue()));
  await retry.goto(origin + '/retry/');
  const shown = await retry.waitForSelector('#loading-retry:not([hidden])', { timeout: 30000 }).then(() => true, () => false);
  const text = await retry.evaluate(() => document.getElementById('loading-text').textContent);
  check('download cut off: says so, with a retry', shown && /could not be downloaded.*try again/i.test(text), text);
  await retry.tap('#loading-retry');
  await firstFrame(retry);
  check('download cut off: the retry starts the game', cuts === 2 && await retry.evaluate(() => throngPage.stage) === Stage.start, `${cuts} downloads of the wasm`);
  check('download cut off: only the failed load in the console',
    expected.length === 1 && /Failed to load resource/.test(expected[0]), expected.join(' | '));
  await retry.close();
}

async function offlineAndBudgets(context, page, server, base) {
  const ready = await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 15000 }).catch(() => {});
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  check('service worker: ready and in control', ready && controlled);
  const cached = await ourCaches(page);
  const files = pageFiles(dir).filter((n) => n !== 'sw.js');
  check('service worker: one cache holding the whole build', cached.length === 1 && cached[0].files === files.length &&
    cached[0].version === workerVersion(readFileSync(join(dir, 'sw.js'), 'utf8')), JSON.stringify(cached));
  const cdp = await context.newCDPSession(page);
  const installable = await cdp.send('Page.getInstallabilityErrors');
  check('installable (Chromium\'s own checks)', installable.installabilityErrors.length === 0, JSON.stringify(installable.installabilityErrors));

  let raw = 0, gz = 0;
  for (const name of pageFiles(dir)) {
    const body = readFileSync(join(dir, name));
    raw += body.length;
    gz += gzipSync(body, { level: 6 }).length;
  }
  console.log(`budget: page and cache ${(raw / 1048576).toFixed(2)} MB, ${(gz / 1048576).toFixed(2)} MB gzipped (-6)`);
  check('page and cache under 2 MB gzipped', gz < 2 * 1048576, `${(gz / 1048576).toFixed(2)} MB`);

  await context.setOffline(true);
  const asked = server.requests.length;
  const ms = await firstFrame(page, base + '?seed=3');
  console.log(`budget: second visit (from the cache, network off) to the first frame ${ms.toFixed(0)} ms`);
  // The first frame may come before the game reports its stage, on a busy machine.
  check('offline: a reload reaches the start screen', await waitStage(page, Stage.start), `first frame after ${ms.toFixed(0)} ms`);
  check('offline: nothing was asked of the server', server.requests.length === asked, server.requests.slice(asked).join(' '));
  await frames(page, 20);
  await tap(page, cdp, 180, 320);
  const playing = await waitStage(page, Stage.playing);
  const before = await player(page);
  await touch(cdp, 'touchStart', 180, 450);
  for (let i = 1; i <= 30; i++) {
    await touch(cdp, 'touchMove', 180 - Math.min(i, 10) * 6, 450 - Math.min(i, 10) * 4);
    await page.waitForTimeout(50);
  }
  await touch(cdp, 'touchEnd', 120, 410);
  const after = await player(page);
  const moved = Math.hypot(after[0] - before[0], after[1] - before[1]);
  check('offline: the match plays', playing && moved > 2, `moved ${moved.toFixed(2)} units`);
  await context.setOffline(false);
  await cdp.detach();
}

// Safe areas: the HUD (its pause button, mid-match) stays inside at any inset, and moves with them.
async function safeAreas(page, cdp) {
  const cases = [
    ['no insets', 0, 0, 0, 0], ['a notch and a home bar', 47, 0, 34, 0], ['a status bar only', 24, 0, 0, 0],
    ['rounded corners all round', 20, 16, 20, 16], ['side notches', 0, 44, 21, 44],
  ];
  let plain = null;
  for (const [name, top, right, bottom, left] of cases) {
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top, right, bottom, left } });
    await frames(page, 15);
    const rect = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; });
    const pause = await button(page, 'PauseButton');
    if (!plain) plain = pause;
    const inside = (x, y) => x >= left - 0.5 && y >= top - 0.5 && x <= 360 - right + 0.5 && y <= 640 - bottom + 0.5;
    check(`safe area, ${name}: the canvas and the HUD inside it`, !!pause && inside(rect[0], rect[1]) && inside(rect[2], rect[3]) &&
      inside(pause[0], pause[1]) && (top === 0 || pause[1] > plain[1]),
      `canvas ${rect.map((v) => v.toFixed(0)).join(',')}, pause button at ${pause && pause.map((v) => v.toFixed(0)).join(',')}`);
  }
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  await frames(page, 15);
}

async function phone(context, page, base) {
  await page.addInitScript(spyOnPhone);
  // A query and a fragment (a shared link) stay in the address all through a match.
  const address = base + '?seed=5#shared=abc';
  await firstFrame(page, address);
  const cdp = await context.newCDPSession(page);
  const style = await page.evaluate(() => {
    const s = getComputedStyle(document.body);
    const canvas = document.getElementById('canvas');
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    canvas.dispatchEvent(menu);
    return [s.touchAction, s.userSelect || s.webkitUserSelect, s.overscrollBehaviorY, getComputedStyle(document.documentElement).overflow,
      menu.defaultPrevented, document.querySelector('meta[name=viewport]').content];
  });
  check('no scroll, pull-to-refresh, selection or long-press menu', style[0] === 'none' && style[1] === 'none' &&
    style[2] === 'none' && style[3] === 'hidden' && style[4] === true, style.slice(0, 5).join(' '));
  check('no wake lock on the start screen', (await calls(page)).wake === 0);

  await frames(page, 20);
  await tap(page, cdp, 180, 320);
  check('first tap: full screen and portrait asked for', await page.waitForFunction(() => !!document.fullscreenElement, null,
    { timeout: 5000 }).then(() => true, () => false) && (await calls(page)).fullscreen === 1,
    JSON.stringify(await calls(page), ['fullscreen', 'orientation']));
  check('first tap: portrait lock tried (headless refuses it quietly)', (await calls(page)).orientation.join() === 'portrait');
  await waitStage(page, Stage.playing);
  const held = () => page.waitForFunction(() => throngCalls.wake.filter((s) => !s.released).length === 1, null, { timeout: 5000 }).then(() => true, () => false);
  const free = () => page.waitForFunction(() => throngCalls.wake.every((s) => s.released), null, { timeout: 5000 }).then(() => true, () => false);
  check('wake lock: held during the match', await held());

  await safeAreas(page, cdp);
  // (Mid-match: on the start screen the fingers would start the match.)
  await cdp.send('Input.synthesizePinchGesture', { x: 180, y: 320, scaleFactor: 2, gestureSourceType: 'touch' }).catch(() => {});
  const zoom = await page.evaluate(() => [visualViewport.scale, scrollX, scrollY]);
  check('no pinch zoom', zoom[0] === 1 && zoom[1] === 0 && zoom[2] === 0, zoom.join(' '));

  await tapButton(page, cdp, 'PauseButton');
  check('wake lock: released on pause', await waitStage(page, Stage.paused) && await free());
  await tapButton(page, cdp, 'ResumeButton');
  check('wake lock: held again on resume', await waitStage(page, Stage.playing) && await held());
  await setHidden(page, true);
  check('wake lock: released on a hidden page, and the match pauses', await free() && await waitStage(page, Stage.paused));
  await setHidden(page, false);
  await frames(page, 10);
  check('wake lock: not taken back while paused', (await calls(page)).wake === 0);
  await tapButton(page, cdp, 'ResumeButton');
  await waitStage(page, Stage.playing);

  // The back gesture is the game's back key: the pause panel opens, and closes again.
  await page.evaluate(() => history.back());
  check('back gesture mid-match: the pause panel', await waitStage(page, Stage.paused) && !!await button(page, 'ResumeButton'));
  check('back gesture: the address stays', await page.evaluate(() => location.href) === address);
  await frames(page, 40);
  await page.evaluate(() => history.back());
  check('back gesture again: the match runs on', await waitStage(page, Stage.playing));
  await tapButton(page, cdp, 'PauseButton');
  await tapButton(page, cdp, 'QuitButton');
  check('between matches: no entry of ours left in the history', await waitStage(page, Stage.start) &&
    await page.waitForFunction(() => !(history.state && history.state.throngMatch), null, { timeout: 5000 }).then(() => true, () => false) &&
    await page.evaluate(() => location.href) === address);
  check('between matches: no wake lock', (await calls(page)).wake === 0);
  await cdp.detach();
}

// Headless Chromium finds the page installable and fires its own beforeinstallprompt, whose
// prompt() would open a dialog: only the test's stand-in reaches the page.
function onlyStandInPrompts() {
  window.addEventListener('beforeinstallprompt', (e) => { if (!e.throngStandIn) e.stopImmediatePropagation(); }, true);
}

// A forced win from the start screen to the next start screen.
async function winOnce(page, cdp) {
  await frames(page, 20);
  await tap(page, cdp, 180, 320);
  const ended = await waitStage(page, Stage.ended);
  // A tap while the button still grows in is not taken: tap again.
  let next = false, back = false;
  for (let i = 0; i < 3 && !back; i++) {
    next = await tapButton(page, cdp, 'PerformanceNext') || next;
    back = await waitStage(page, Stage.start, 8000);
  }
  if (!(ended && next && back)) {
    const shot = join(dir, 'pwa_test_win.png');
    await page.screenshot({ path: shot });
    console.log(`  (forced win: ended ${ended}, Next tapped ${next}, start screen ${back}; see ${shot})`);
  }
  return ended && next && back;
}

async function installOffers(context, base) {
  const page = await context.newPage();
  watch(page, problems);
  await page.addInitScript(spyOnPhone);
  await page.addInitScript(onlyStandInPrompts);
  await firstFrame(page, base + '?result=win');
  const cdp = await context.newCDPSession(page);
  // Chromium offers the prompt only to sites a player has used for a while: a stand-in event.
  await page.evaluate(() => {
    const e = new Event('beforeinstallprompt', { cancelable: true });
    e.throngStandIn = true;
    e.prompt = () => { window.throngPrompted = (window.throngPrompted || 0) + 1; return Promise.resolve(); };
    e.userChoice = Promise.resolve({ outcome: 'accepted', platform: 'web' });
    window.dispatchEvent(e);
  });
  check('install: not offered before a match is over', await bannerOf(page) === null);
  check('install: a finished match leads back to the start screen', await winOnce(page, cdp));
  const offer = await bannerOf(page);
  check('install: offered on the start screen after the match', offer && offer.owner === 'install' && /home screen/i.test(offer.text), JSON.stringify(offer));
  check('persistent storage asked for once a match is over', (await calls(page)).persist === 1);
  if (offer) await page.tap('#banner button');
  check('install: the tap opens the browser\'s prompt', await page.evaluate(() => window.throngPrompted) === 1 && await bannerOf(page) === null);
  await page.close();
}

// iOS has no prompt: a hint, once.
async function iosHint(context, base) {
  const ios = await context.newPage();
  watch(ios, problems);
  await ios.addInitScript(onlyStandInPrompts);
  await ios.addInitScript(() => {
    Object.defineProperty(navigator, 'userAgent', { get: () => 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1' });
    try { localStorage.removeItem('throng.iosInstallHintShown'); } catch { /* none */ }
  });
  await firstFrame(ios, base + '?result=win');
  const icdp = await context.newCDPSession(ios);
  await winOnce(ios, icdp);
  const hint = await bannerOf(ios);
  check('iOS: a hint to add the game to the home screen', hint && /Add to Home Screen/.test(hint.text), JSON.stringify(hint));
  if (hint) await ios.tap('#banner button');
  await winOnce(ios, icdp);
  check('iOS: the hint is shown only once', await bannerOf(ios) === null);
  await ios.close();
}

async function update(page, server, base) {
  await firstFrame(page, base);
  const cdp = await page.context().newCDPSession(page);
  const level = await setting(page, 'CurrentLevel'), money = await setting(page, 'Money');
  for (const [name, body] of newBuild(2)) server.files.set(name, body);
  await frames(page, 20);
  await tap(page, cdp, 180, 320);
  await waitStage(page, Stage.playing);
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  const waiting = await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting), null,
    { timeout: 20000, polling: 200 }).then(() => true, () => false);
  check('update: the new version is fetched in the background', waiting);
  await frames(page, 10);
  check('update: not offered mid-match', await bannerOf(page) === null && await page.evaluate(() => throngPage.stage) === Stage.playing);
  await tapButton(page, cdp, 'PauseButton');
  await tapButton(page, cdp, 'QuitButton');
  await waitStage(page, Stage.start);
  const offer = await bannerOf(page);
  check('update: offered between matches', offer && offer.owner === 'update' && /New version: tap to update/.test(offer.text), JSON.stringify(offer));
  check('update: the old cache serves until then', (await ourCaches(page)).length === 2);
  const reloaded = page.waitForEvent('load', { timeout: 20000 });
  if (offer) await page.tap('#banner button');
  await reloaded.catch(() => {});
  await firstFrame(page);
  const cached = await ourCaches(page);
  check('update: the new version runs, its cache alone', await page.evaluate(() => !!document.querySelector('meta[name=throng-build][content="2"]')) &&
    cached.length === 1 && cached[0].version === 'build2', JSON.stringify(cached));
  check('update: the save is kept', await setting(page, 'CurrentLevel') === level && await setting(page, 'Money') === money && level >= 1,
    `level ${level}, money ${money}`);
  await cdp.detach();
}

// An update that cannot complete: the running version plays on, the page says so once, and a
// reload still runs it.
async function brokenUpdates(page, server, base) {
  const cases = [
    ['an update cut off half-way', 3, null, 'throng_web.wasm'],
    ['an update of a mixed build', 4, 'glue.js', null],
  ];
  const running = new Map(server.files);  // build 2, which the worker serves
  for (const [name, build, mix, cut] of cases) {
    await firstFrame(page, base);
    server.files = newBuild(build, mix);
    if (cut) server.cut.add(cut);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {}));
    const said = await page.waitForFunction(() => throngCalls.notes.some((n) => /could not be downloaded/.test(n)), null,
      { timeout: 20000 }).then(() => true, () => false);
    await frames(page, 30);
    const notes = (await calls(page)).notes.filter((n) => /could not be downloaded/.test(n));
    check(`${name}: says so once`, said && notes.length === 1, notes.join(' | '));
    const t0 = await clock(page);
    await frames(page, 10);
    check(`${name}: the game plays on`, (await clock(page))[0] > t0[0]);
    // The server back at build 2: the reload's own look for a new version finds none.
    server.cut.clear();
    server.files = new Map(running);
    await firstFrame(page, base);
    const cached = await ourCaches(page);
    check(`${name}: a reload runs the same version from its cache`, cached.length === 1 && cached[0].version === 'build2' &&
      await page.evaluate(() => !!document.querySelector('meta[name=throng-build][content="2"]')), JSON.stringify(cached));
  }
  server.files.clear();
}

// A browser that gives the page too little room, or a server without sw.js: the game starts from
// the network, says once that it cannot play offline, and keeps its save.
async function noOffline(context, server, origin) {
  const page = await context.newPage();
  const seen = [];
  watch(page, seen);
  await page.addInitScript(spyOnPhone);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1.5 * 1048576 });
  await firstFrame(page, origin + '/small/?result=win');
  const said = await page.waitForFunction(() => throngCalls.notes.some((n) => /Offline play is not available/.test(n)), null,
    { timeout: 20000 }).then(() => true, () => false);
  check('a cache too small: says once that offline play is not available', said &&
    (await calls(page)).notes.filter((n) => /Offline/.test(n)).length === 1, (await calls(page)).notes.join(' | '));
  check('a cache too small: no half version is kept', (await page.evaluate(() => caches.keys())).length === 0);
  const level = await setting(page, 'CurrentLevel');
  check('a cache too small: the game plays a match', await winOnce(page, cdp));
  await frames(page, 10);
  await firstFrame(page, origin + '/small/');
  check('a cache too small: the save is kept', await setting(page, 'CurrentLevel') === level + 1, `${level} -> ${await setting(page, 'CurrentLevel')}`);
  check('a cache too small: no console errors', seen.length === 0, seen.join(' | '));

  server.missing.add('sw.js');
  const none = await context.newPage();
  const errors = [];
  watch(none, errors);
  await none.addInitScript(spyOnPhone);
  await firstFrame(none, origin + '/nosw/');
  const told = await none.waitForFunction(() => throngCalls.notes.some((n) => /Offline play is not available/.test(n)), null,
    { timeout: 20000 }).then(() => true, () => false);
  check('no service worker on the server: says so once, the game runs', told && await none.evaluate(() => throngPage.stage) === Stage.start);
  check('no service worker on the server: only its failed load in the console', errors.every((e) => /sw\.js|404|ServiceWorker/.test(e)), errors.join(' | '));
  server.missing.clear();
}

// A browser of its own and a server of its own (another port: another origin, so another storage,
// service worker and quota) for the cases that need nothing of the others: they run beside them.
async function besides(exe, steps) {
  const context = await launchForTest(exe);
  const servers = [];
  try {
    for (const step of steps) {
      const server = await serve(dir);
      servers.push(server);
      await step(context, server, `http://127.0.0.1:${server.address().port}`);
    }
  } finally {
    await context.throngClose();
    for (const server of servers) server.close();
  }
}

async function main() {
  const { exe, server, origin, context, page } = await startBrowserTest(dir, 'Phone app test');
  // Two folders deep: every address in the page must be relative.
  const base = origin + '/games/throng/';
  const path = '/games/throng/';
  const side = [
    besides(exe, [
      (c, s, o) => loadingBar(c, o),
      async (c, s, o) => { const p = await c.newPage(); watch(p, problems); await phone(c, p, o + path); },
    ]),
    besides(exe, [(c, s, o) => iosHint(c, o + path), (c, s, o) => noOffline(c, s, o)]),
  ];
  const own = (async () => {
    try {
      watch(page, problems);
      await firstFrame(page, base);
      const cdp = await context.newCDPSession(page);
      await manifestAndIcons(page, cdp, base);
      await cdp.detach();
      await offlineAndBudgets(context, page, server, base);
      // A game page draws every frame even when idle: this one waits on a blank page (the update
      // loads the game again).
      await page.goto('about:blank');
      await installOffers(context, base);
      // The notes the broken updates look for.
      await page.addInitScript(spyOnPhone);
      await update(page, server, base);
      await brokenUpdates(page, server, base);
    } finally {
      await context.throngClose();
      server.close();
    }
  })();
  // Every part to its end (none left running), then the first failure.
  for (const r of await Promise.allSettled([own, ...side])) if (r.status === 'rejected') throw r.reason;
  finishWithout(problems, 'phone app');
}

run(main);
