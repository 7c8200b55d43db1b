// What the browser tests share: a static server for a built page, Debian's Chromium through
// playwright-core (never a downloaded browser), the checks' tally, and the probes into the game.
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { chromium } from 'playwright-core';

export function findChromium() {
  if (process.env.THRONG_CHROMIUM) return process.env.THRONG_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  return null;
}

// The page's files, as its service worker lists them (sw.js itself is not cached).
export function pageFiles(dir) {
  const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
  const files = JSON.parse(/const FILES = (\{[\s\S]*?\});/.exec(worker)[1]);
  return Object.keys(files).concat('sw.js');
}

// The headers the README asks of a server: each file's type, and no-cache, so that a new build
// is seen at the next visit (the service worker checks sw.js for a new version).
export const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves the build in `dir` under any folder (http://host/any/path/ is the page), as a plain
// static server would. `server.files` may replace a file's bytes (a new build), `server.cut`
// names files whose download breaks off half-way; `server.requests` counts what arrived.
export function serve(dir) {
  const names = pageFiles(dir);
  const server = createServer((req, res) => {
    const path = new URL(req.url, 'http://localhost').pathname;
    server.requests.push(path);
    const name = path.endsWith('/') ? 'index.html' : names.find((n) => path.endsWith('/' + n));
    if (!name || server.missing.has(name)) { res.writeHead(404); res.end(); return; }
    const body = server.files.get(name) || readFileSync(join(dir, name));
    const headers = { 'Content-Type': TYPES[extname(name)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (server.cut.has(name)) {
      res.writeHead(200, { ...headers, 'Content-Length': body.length });
      res.write(body.subarray(0, body.length >> 1), () => res.destroy());
      return;
    }
    res.writeHead(200, headers);
    res.end(body);
  });
  server.files = new Map();
  server.cut = new Set();
  server.missing = new Set();
  server.requests = [];
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

export function hasBuild(dir) {
  try {
    statSync(join(dir, 'throng_web.wasm'));
    statSync(join(dir, 'sw.js'));
    return true;
  } catch {
    return false;
  }
}

// A phone: 360x640 CSS pixels at a pixel ratio of 1.5, with touch, in a fresh profile. Software GL:
// SwiftShader by default (the budget tools measure with it); the tests ask for `gl` 'llvmpipe', Mesa's
// through EGL, which draws a frame of the game in about a third of SwiftShader's CPU time.
export async function launch(exe, extra = {}, gl = 'swiftshader') {
  const profile = mkdtempSync(join(tmpdir(), 'throng-browser-'));
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', gl === 'llvmpipe' ? '--use-angle=gl-egl' : '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: exe, headless: true, args, viewport: { width: 360, height: 640 }, deviceScaleFactor: 1.5, hasTouch: true,
    ...extra,
  });
  context.throngClose = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return context;
}

// Software GL draws as many frames as the cores allow, while the tests wait on the game's own time:
// at most one frame in 80 ms steps the game as far (a step may be up to a tenth of a second) and
// leaves the cores to the tests beside. Every requestAnimationFrame of a page goes through this.
function pacedFrames(interval) {
  const request = window.requestAnimationFrame.bind(window), cancel = window.cancelAnimationFrame.bind(window);
  const waiting = new Map();  // our id -> the browser's id of the next try
  let shown = -Infinity, next = 1;
  window.requestAnimationFrame = (callback) => {
    const id = next++;
    const tick = (t) => {
      // Callbacks of one frame share its time: all of them run in the frame that is let through.
      if (t === shown || t - shown >= interval) {
        shown = t;
        waiting.delete(id);
        callback(t);
      } else {
        waiting.set(id, request(tick));
      }
    };
    waiting.set(id, request(tick));
    return id;
  };
  window.cancelAnimationFrame = (id) => {
    if (waiting.has(id)) cancel(waiting.get(id));
    waiting.delete(id);
  };
}

// A phone browser for a test: llvmpipe, and frames paced as above.
export async function launchForTest(exe, extra = {}) {
  const context = await launch(exe, extra, 'llvmpipe');
  await context.addInitScript(pacedFrames, 80);
  return context;
}

// What every browser test starts with: the build in `dir` served, and a phone browser opened on
// it (`extra`: launch's options). Without a build the run fails; without Chromium it is skipped
// (`what` names it).
export async function startBrowserTest(dir, what, extra = {}) {
  if (!hasBuild(dir)) {
    console.log(`FAIL - no browser build in ${dir}`);
    process.exit(1);
  }
  const exe = findChromium();
  if (!exe) {
    console.log(`${what} skipped: no chromium on PATH (tools/ensure-web-deps installs it)`);
    process.exit(0);
  }
  const server = await serve(dir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const context = await launchForTest(exe, extra);
  const page = context.pages()[0] || await context.newPage();
  return { exe, server, origin, context, page };
}

// Runs a test's main(): a throw is one failed line and exit code 1.
export function run(main) {
  main().catch((e) => { console.log('FAIL - ' + (e.stack || e)); process.exit(1); });
}

let passed = 0, failed = 0;
export function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok' : 'FAIL'} - ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}
export function finish(label) {
  console.log(`${label}: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

// The closing check on what watch() gathered, then the tally.
export function finishWithout(problems, label) {
  for (const p of problems) check('no console errors or exceptions', false, p);
  if (problems.length === 0) check('no console errors or exceptions', true);
  finish(label);
}

// Console errors and uncaught exceptions of a page.
export function watch(page, problems) {
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console error: ' + m.text()); });
  page.on('pageerror', (e) => problems.push('uncaught exception: ' + e.message));
}

export async function firstFrame(page, url) {
  if (url) await page.goto(url);
  await page.waitForFunction(() => window.throngFirstFrameMs !== undefined, null, { timeout: 30000 });
  return page.evaluate(() => window.throngFirstFrameMs);
}

// Three forced wins take a fresh save past the tutorial to the first arena of six bots (the
// measuring tools play there).
export async function pastTheTutorial(page, base) {
  await firstFrame(page, base + '?demo&result=win');
  await page.waitForFunction(() => Module.ccall('throng_probe_setting', 'number', ['string', 'number'], ['CurrentLevel', -1]) >= 3,
    null, { timeout: 180000, polling: 500 });
}
export const setting = (page, key) => page.evaluate((k) => Module.ccall('throng_probe_setting', 'number', ['string', 'number'], [k, -1]), key);
export const player = (page) => page.evaluate(() => [0, 2].map((a) => Module.ccall('throng_probe_player', 'number', ['number'], [a])));
export const clock = (page) => page.evaluate(() => [0, 1, 2].map((w) => Module.ccall('throng_probe_time', 'number', ['number'], [w])));
export const stage = (page) => page.evaluate(() => throngPage.stage);
export const Stage = { none: 0, start: 1, playing: 2, paused: 3, ended: 4 };

// n frames' worth of the game's time as a 60 Hz display steps it. Software GL may take a tenth of a
// second a frame, which the game steps as that much time (up to the driver's cap): the wait then
// ends once the game has stepped n/60 s, after at least a few frames (a tap's press and release, a
// layout change). Frames the game does not step (a hidden page) count one by one.
export const frames = (page, n) => page.evaluate((count) => new Promise((done) => {
  const time = (which) => (window.Module && Module.ccall ? Module.ccall('throng_probe_time', 'number', ['number'], [which]) : -1);
  const least = Math.min(count, 5);
  let seen = 0, stepped = 0, last = time(0);
  const step = () => {
    seen++;
    const now = time(0);
    if (now > last && last >= 0) stepped += (now - last) * time(2);
    last = now;
    if (seen >= count || (seen >= least && stepped >= count / 60)) done(); else requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}), n);

// A visible button's middle in page pixels, or null when it is not on screen.
export const button = (page, name) => page.evaluate((n) => {
  const x = Module.ccall('throng_probe_button', 'number', ['string', 'number'], [n, 0]);
  const y = Module.ccall('throng_probe_button', 'number', ['string', 'number'], [n, 1]);
  if (x < 0 || y < 0) return null;
  const c = document.getElementById('canvas');
  const r = c.getBoundingClientRect();
  return [r.left + x * r.width / c.width, r.top + (c.height - y) * r.height / c.height];
}, name);

export async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}

export async function tap(page, cdp, x, y) {
  await touch(cdp, 'touchStart', x, y);
  await frames(page, 3);
  await touch(cdp, 'touchEnd', x, y);
}

// Taps a game button once it is on screen and has grown in; false when it never shows.
export async function tapButton(page, cdp, name, timeout = 15000) {
  const shown = await page.waitForFunction((n) => Module.ccall('throng_probe_button', 'number', ['string', 'number'], [n, 0]) >= 0,
    name, { timeout }).then(() => true, () => false);
  if (!shown) return false;
  await frames(page, 40);  // buttons grow in before they take taps
  const at = await button(page, name);
  if (!at) return false;
  await tap(page, cdp, at[0], at[1]);
  return true;
}

export const waitStage = (page, wanted, timeout = 15000) =>
  page.waitForFunction((s) => window.throngPage && throngPage.stage === s, wanted, { timeout }).then(() => true, () => false);
