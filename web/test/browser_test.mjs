// The browser build in headless Chromium: first frame, tap to start, a two-second joystick drag that
// moves the player's crowd (seen in its colour on the canvas), the page hidden and shown again (the
// match and the sound stop, the pause panel waits for Resume), a forced win (felt through a stand-in
// navigator.vibrate) whose level survives a reload, a refused storage and a missing WebGL 2 shown on
// the page. Any console error or uncaught
// exception fails the run.
// Usage: node web/test/browser_test.mjs <build dir with index.html and throng_web.*> [screenshot.png]
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import {
  button, check, clock, finishWithout, firstFrame, frames, player, run, setting, startBrowserTest, touch, watch,
} from './support.mjs';

const dir = resolve(process.argv[2] || 'build-web');
const shotPath = process.argv[3] || join(dir, 'browser_test.png');

const audioState = (page) => page.evaluate(() => Module.throngAudio ? Module.throngAudio.state : 'none');
// Headless Chromium keeps every page visible (a minimised window or a second tab change nothing),
// so the page is told it is hidden the way a browser tells it: the two properties and the event.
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

// Pixels near the player's blue (#2F6BFF, any shade the lighting gives) in the canvas.
const bluePixels = (page) => page.evaluate(() => {
  const src = document.getElementById('canvas');
  const c = document.createElement('canvas');
  c.width = src.width; c.height = src.height;
  const g = c.getContext('2d');
  g.drawImage(src, 0, 0);
  const d = g.getImageData(0, 0, c.width, c.height).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4) {
    const r = d[i], gr = d[i + 1], b = d[i + 2];
    if (b > 90 && b > r * 1.8 && b > gr * 1.25 && gr > r) n++;
  }
  return n;
});

async function main() {
  const { server, origin, context, page } = await startBrowserTest(dir, 'Browser test');
  const base = origin + '/game/';
  const problems = [];
  try {
    watch(page, problems);

    // 1. First frame, tap to start, drag the joystick for two seconds.
    const ms = await firstFrame(page, base);
    console.log(`first frame ${ms.toFixed(0)} ms after navigation`);
    // The 2 s goal is measured on an idle machine; here only a page that never draws fails.
    check('first frame', ms < 15000, `${ms.toFixed(0)} ms`);
    const size = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
    check('canvas at the device pixel ratio', size[0] === 540 && size[1] === 960, size.join('x'));
    await frames(page, 30);
    const cdp = await context.newCDPSession(page);
    await touch(cdp, 'touchStart', 180, 320);
    await frames(page, 3);
    await touch(cdp, 'touchEnd', 180, 320);
    await frames(page, 60);
    // Browsers allow sound only after a gesture: the tap's release starts Web Audio.
    const audio = await page.evaluate(() => Module.throngAudio ? Module.throngAudio.state : 'none');
    check('the first tap starts Web Audio', audio === 'running' || audio === 'suspended', audio);
    const before = await player(page);
    await touch(cdp, 'touchStart', 180, 450);
    for (let i = 1; i <= 40; i++) {
      await touch(cdp, 'touchMove', 180 + Math.min(i, 10) * 6, 450 - Math.min(i, 10) * 4);
      await page.waitForTimeout(50);
    }
    const after = await player(page);
    await touch(cdp, 'touchEnd', 240, 410);
    const moved = Math.hypot(after[0] - before[0], after[1] - before[1]);
    check('joystick drag moves the crowd', moved > 2, `moved ${moved.toFixed(2)} units, (${before.map((v) => v.toFixed(1))}) -> (${after.map((v) => v.toFixed(1))})`);
    check('dragged towards the upper right', after[0] - before[0] > 0 && after[1] - before[1] > 0);
    const blue = await bluePixels(page);
    check("the player's crowd is on the canvas in its colour", blue > 300, `${blue} pixels`);
    await page.screenshot({ path: shotPath });

    // 1b. The page hidden mid-match: nothing is stepped and the sound stops; back again, the pause
    // panel holds the match until Resume is tapped, and the first step is no jump over the gap.
    check('the match is running before the page is hidden', (await button(page, 'PauseButton')) !== null);
    const soundBefore = await audioState(page);
    await setHidden(page, true);
    const hiddenAt = await clock(page);
    await frames(page, 20);
    await page.waitForTimeout(300);
    const stillHidden = await clock(page);
    check('hidden: no frame is stepped', stillHidden[0] === hiddenAt[0] && stillHidden[1] === hiddenAt[1],
      `frames ${hiddenAt[0]} -> ${stillHidden[0]}, time ${hiddenAt[1].toFixed(3)} -> ${stillHidden[1].toFixed(3)} s`);
    await page.waitForFunction(() => Module.throngAudio && Module.throngAudio.state === 'suspended', null, { timeout: 3000 }).catch(() => {});
    const soundHidden = await audioState(page);
    check('hidden: Web Audio is suspended', soundBefore === 'running' && soundHidden === 'suspended', `${soundBefore} -> ${soundHidden}`);
    await setHidden(page, false);
    await frames(page, 30);  // the panel grows in before it takes taps
    const back = await clock(page);
    const resume = await button(page, 'ResumeButton');
    check('visible again: the pause panel shows', resume !== null && (await button(page, 'PauseButton')) === null);
    check('visible again: frames are stepped, the match stays paused', back[0] > stillHidden[0] && back[1] === stillHidden[1],
      `frames ${stillHidden[0]} -> ${back[0]}, time ${stillHidden[1].toFixed(3)} -> ${back[1].toFixed(3)} s`);
    await page.waitForFunction(() => Module.throngAudio && Module.throngAudio.state === 'running', null, { timeout: 3000 }).catch(() => {});
    const soundBack = await audioState(page);
    check('visible again: Web Audio plays on', soundBack === soundBefore, `${soundHidden} -> ${soundBack}`);
    const tapAt = await page.evaluate(() => performance.now());
    if (resume) {
      await touch(cdp, 'touchStart', resume[0], resume[1]);
      await frames(page, 3);
      await touch(cdp, 'touchEnd', resume[0], resume[1]);
    }
    await frames(page, 30);
    const resumed = await clock(page);
    const wall = (await page.evaluate(() => performance.now()) - tapAt) / 1000;
    check('Resume: the match runs on', resumed[1] > back[1] && (await button(page, 'ResumeButton')) === null,
      `time ${back[1].toFixed(3)} -> ${resumed[1].toFixed(3)} s`);
    // Only the time since the tap counts: the hidden gap is not made up in one step. A slow frame
    // (a busy machine) may reach the driver's cap, 0.1f, which is a little over 0.1 as a double.
    check('Resume: the hidden time is not made up', resumed[1] - back[1] <= wall && resumed[2] > 0 && resumed[2] <= 0.1 + 1e-6,
      `${(resumed[1] - back[1]).toFixed(3)} s played in ${wall.toFixed(3)} s since the tap, last step ${(resumed[2] * 1000).toFixed(1)} ms`);

    // 2. A won stage raises the stored level and is felt, its results screen pays the reward when
    // Next is tapped, and a reload keeps both. Headless Chromium has no motor: a stand-in notes the
    // pulses the page asks for.
    await page.addInitScript(() => {
      window.throngVibrations = [];
      Object.defineProperty(navigator, 'vibrate', { configurable: true, value: (p) => { window.throngVibrations.push(p); return true; } });
    });
    await firstFrame(page, base + '?result=win');
    const levelBefore = await setting(page, 'CurrentLevel');
    const moneyBefore = Math.max(await setting(page, 'Money'), 0);
    await frames(page, 30);
    await touch(cdp, 'touchStart', 180, 320);
    await frames(page, 3);
    await touch(cdp, 'touchEnd', 180, 320);
    await page.waitForFunction((l) => Module.ccall('throng_probe_setting', 'number', ['string', 'number'], ['CurrentLevel', -1]) > l,
      levelBefore, { timeout: 10000 }).catch(() => {});
    const level = await setting(page, 'CurrentLevel');
    check('a won stage stores the next level', level === levelBefore + 1, `${levelBefore} -> ${level}`);
    await page.waitForFunction(() => Module.ccall('throng_probe_button', 'number', ['string', 'number'], ['PerformanceNext', 0]) >= 0,
      null, { timeout: 15000 }).catch(() => {});
    await frames(page, 60);  // the button grows in before it takes taps
    const next = await button(page, 'PerformanceNext');
    check('the results screen shows its Next button', next !== null);
    if (next) {
      await touch(cdp, 'touchStart', next[0], next[1]);
      await frames(page, 3);
      await touch(cdp, 'touchEnd', next[0], next[1]);
    }
    // The reward is 10 for every bot fewer than nine left (a forced win leaves the bots standing);
    // the money counts up over a second.
    await page.waitForFunction((m) => Module.ccall('throng_probe_setting', 'number', ['string', 'number'], ['Money', -1]) > m,
      moneyBefore, { timeout: 10000 }).catch(() => {});
    await frames(page, 120);
    const money = await setting(page, 'Money');
    check('Next pays the reward', money > moneyBefore && (money - moneyBefore) % 10 === 0 && money - moneyBefore <= 90,
      `${moneyBefore} -> ${money}`);
    const felt = await page.evaluate(() => window.throngVibrations);
    check('the win and the taps are felt', felt.includes(80) && felt.includes(10), JSON.stringify(felt));
    await frames(page, 10);  // the copy to IndexedDB runs between frames
    await page.waitForTimeout(300);
    await firstFrame(page, base);
    check('the level survives a reload', (await setting(page, 'CurrentLevel')) === level);
    check('the money survives a reload', (await setting(page, 'Money')) === money && money > 0, `${money}`);

    // 2b. A damaged store is kept aside: the game starts fresh with one console error.
    await page.evaluate(() => new Promise((done) => {
      // Its log too, else SQLite would read the first page from there.
      try { Module.FS.unlink('/save/save.db-wal'); } catch { /* none */ }
      Module.FS.writeFile('/save/save.db', 'this is not a database, only damaged bytes '.repeat(200));
      Module.FS.syncfs(false, done);
    }));
    const damagedErrors = [];
    const onError = (m) => { if (m.type() === 'error') damagedErrors.push(m.text()); };
    problems.length = 0;
    page.on('console', onError);
    await firstFrame(page, base);
    await frames(page, 5);
    page.off('console', onError);
    const files = await page.evaluate(() => Module.FS.readdir('/save'));
    check('a damaged store: kept aside', files.some((f) => f.startsWith('save.db.damaged-')), files.join(' '));
    check('a damaged store: one console error', damagedErrors.length === 1 && /damaged/.test(damagedErrors[0]), damagedErrors.join(' | '));
    check('a damaged store: the game starts fresh', (await setting(page, 'CurrentLevel')) === -1 || (await setting(page, 'CurrentLevel')) === 0);
    problems.length = 0;  // that error was expected

    // 3. The simulation's own cost per frame on the autopilot.
    // Software GL on a small machine draws slowly: the wait is generous, and the figure is reported,
    // not judged (timing belongs to the benchmarks).
    const simLine = page.waitForEvent('console', { predicate: (m) => m.text().startsWith('Simulation per frame'), timeout: 240000 });
    await firstFrame(page, base + '?demo&seed=3&frames=30');
    const sim = (await simLine.catch(() => null))?.text();
    console.log(sim || 'no simulation line');
    const median = sim ? Number(/median ([0-9.]+) ms/.exec(sim)[1]) : NaN;
    check('the page reports the simulation cost per frame', Number.isFinite(median), sim ? `${median} ms` : 'missing');
    await page.close();

    // 4. Storage refused: the game still starts, with one note on the page.
    const refused = await context.newPage();
    watch(refused, problems);
    await refused.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { get: () => undefined }); });
    await firstFrame(refused, base);
    const note = await refused.evaluate(() => { const m = document.getElementById('message'); return m.hidden ? '' : m.textContent; });
    check('refused storage: plays on and says so', /refuses storage/.test(note), note);
    await refused.close();

    // 5. No WebGL 2: a readable message instead of a blank canvas.
    const nogl = await context.newPage();
    const noglProblems = [];
    watch(nogl, noglProblems);
    await nogl.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : get.call(this, kind, ...rest); };
    });
    await nogl.goto(base);
    await nogl.waitForFunction(() => /WebGL 2/.test(document.getElementById('message').textContent), null, { timeout: 30000 }).catch(() => {});
    const text = await nogl.evaluate(() => document.getElementById('message').textContent);
    check('no WebGL 2: a message on the page', /WebGL 2/.test(text), text);
    check('no WebGL 2: only that one error', noglProblems.length === 1, noglProblems.join(' | '));
    await nogl.close();

    // 6. A damaged data file: its one-line message on the page. The package's first byte of
    // data/game_config.json is replaced on the way to the page (served from a folder of its own,
    // which no service worker controls yet: the request reaches the route).
    const js = readFileSync(join(dir, 'throng_web.js'), 'utf8');
    const entry = /"filename":\s*"\/data\/game_config\.json",\s*"start":\s*(\d+)/.exec(js);
    check('the data package lists data/game_config.json', !!entry);
    if (entry) {
      const bad = await context.newPage();
      const badProblems = [];
      watch(bad, badProblems);
      await bad.route('**/throng_web.data', async (route) => {
        const body = Buffer.from(readFileSync(join(dir, 'throng_web.data')));
        body[Number(entry[1])] = '#'.charCodeAt(0);
        await route.fulfill({ status: 200, contentType: 'application/octet-stream', body });
      });
      await bad.goto(origin + '/damaged/');
      await bad.waitForFunction(() => /game_config/.test(document.getElementById('message').textContent), null, { timeout: 30000 }).catch(() => {});
      const shown = await bad.evaluate(() => document.getElementById('message').textContent);
      check('a damaged data file: its message on the page', /^data\/game_config\.json: /.test(shown) && !shown.includes('\n'), shown);
      check('a damaged data file: only that one error', badProblems.length === 1, badProblems.join(' | '));
      await bad.close();
    }
  } finally {
    await context.throngClose();
    server.close();
  }
  finishWithout(problems, 'browser');
}

run(main);
