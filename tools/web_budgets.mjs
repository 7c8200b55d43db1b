// Measures the phone page's budgets in headless Chromium (a 360x640 phone at pixel ratio 1.5):
//   - the page and everything its service worker caches, gzipped;
//   - the first visit and the second (from the cache) to the first frame, with the start's steps;
//   - the game's own work per frame (each animation-frame callback, timed in the page) in a match
//     of the autopilot against six bots, with the CPU throttled 1x, 4x and 6x.
// Usage: node tools/web_budgets.mjs [build dir, default build-web] [seconds per rate, default 20]
// Build the page first (./play --web builds build-web/ at -O3). Figures, not checks: headless
// Chromium's software GL and a shared machine make them vary by 10-20 %.
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { Stage, findChromium, firstFrame, hasBuild, launch, pageFiles, pastTheTutorial, serve } from '../web/test/support.mjs';

const dir = resolve(process.argv[2] || 'build-web');
const seconds = Number(process.argv[3] || 20);

// Times every animation-frame callback of the page (the game's frame: input, step, draw calls).
function timeFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.throngFrames = { on: false, ms: [], stepMs: [] };
  window.requestAnimationFrame = (callback) => raf((t) => {
    const t0 = performance.now();
    callback(t);
    const ms = performance.now() - t0;
    const f = window.throngFrames;
    if (!f.on || !window.throngPage || throngPage.stage !== 2) return;
    f.ms.push(ms);
    f.stepMs.push(Module._throng_probe_time(3));
  });
}

const steps = (page) => page.evaluate(() => {
  const at = (name) => { const m = performance.getEntriesByName(name)[0]; return m ? m.startTime : NaN; };
  const nav = performance.getEntriesByType('navigation')[0];
  return { page: nav.responseEnd, downloaded: at('throng-downloaded'), runtime: at('throng-runtime'), frame: at('throng-first-frame') };
});
const describe = (s) => `page ${s.page.toFixed(0)} ms, downloads in ${s.downloaded.toFixed(0)}, runtime ${s.runtime.toFixed(0)}, first frame ${s.frame.toFixed(0)}`;
const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
const figures = (ms) => {
  const sorted = [...ms].sort((a, b) => a - b);
  return `median ${percentile(sorted, 0.5).toFixed(2)} ms, p95 ${percentile(sorted, 0.95).toFixed(2)} ms, ` +
    `max ${sorted[sorted.length - 1].toFixed(2)} ms`;
};

// The renderer's own trace of the same callbacks: wall time and the thread's CPU time, which a busy
// machine does not inflate (Chromium's throttling pauses the thread, so the CPU time stays that of 1x).
async function traceFrames(cdp, ms) {
  const events = [];
  const collect = (e) => events.push(...e.value);
  cdp.on('Tracing.dataCollected', collect);
  const done = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.start', { traceConfig: { includedCategories: ['devtools.timeline'] }, transferMode: 'ReportEvents' });
  await new Promise((ok) => setTimeout(ok, ms));
  await cdp.send('Tracing.end');
  await done;
  cdp.off('Tracing.dataCollected', collect);
  const frames = events.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X' && e.dur !== undefined);
  return { wall: frames.map((e) => e.dur / 1000), cpu: frames.filter((e) => e.tdur !== undefined).map((e) => e.tdur / 1000) };
}

async function main() {
  if (!hasBuild(dir)) throw new Error(`no page in ${dir}: run ./play --web (or build the target throng_web)`);
  const exe = findChromium();
  if (!exe) throw new Error('no chromium on PATH (tools/ensure-web-deps installs it)');

  let raw = 0, gz = 0;
  for (const name of pageFiles(dir)) {
    const body = readFileSync(join(dir, name));
    raw += body.length;
    gz += gzipSync(body, { level: 6 }).length;
  }
  console.log(`load average of this machine: ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
  console.log(`page and cache: ${(raw / 1048576).toFixed(2)} MB, gzipped ${(gz / 1048576).toFixed(2)} MB (budget 2 MB)`);

  const server = await serve(dir);
  const base = `http://127.0.0.1:${server.address().port}/throng/`;
  const context = await launch(exe);
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.addInitScript(timeFrames);
    await firstFrame(page, base);
    console.log(`first visit:  ${describe(await steps(page))}`);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 30000 });
    // A later visit is a new tab, the only one (a reload would also count the old page's teardown).
    await page.goto('about:blank');
    const second = [];
    for (let i = 0; i < 7; i++) {
      const visit = await context.newPage();
      await firstFrame(visit, base);
      second.push(await steps(visit));
      await visit.close();
    }
    second.sort((a, b) => a.frame - b.frame);
    console.log(`second visit: ${describe(second[3])} (median of 7, first frames ` +
      `${second[0].frame.toFixed(0)}-${second[6].frame.toFixed(0)} ms; budget 1000 ms)`);

    await page.bringToFront();
    await pastTheTutorial(page, base);
    await page.waitForTimeout(500);
    const cdp = await context.newCDPSession(page);
    for (const rate of [1, 4, 6]) {
      await firstFrame(page, base + '?demo');
      await page.waitForFunction((s) => throngPage.stage === s, Stage.playing, { timeout: 60000 });
      const crowds = await page.evaluate(() => Module.ccall('throng_probe_crowds', 'number', [], []));
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      await page.evaluate(() => { throngFrames.ms = []; throngFrames.stepMs = []; throngFrames.on = true; });
      const traced = await traceFrames(cdp, seconds * 1000);
      const { ms, stepMs } = await page.evaluate(() => { throngFrames.on = false; return throngFrames; });
      const left = await page.evaluate(() => Module.ccall('throng_probe_crowds', 'number', [], []));
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      console.log(`CPU ${rate}x: ${crowds} crowds at the start, ${left} at the end, ${ms.length} frames in ${seconds} s`);
      console.log(`  timed in the page:        ${figures(ms)}`);
      console.log(`    of it the simulation:   ${figures(stepMs)}`);
      if (traced.cpu.length) console.log(`  traced, the thread's CPU: ${figures(traced.cpu)} (${traced.cpu.length} frames)`);
    }
  } finally {
    await context.throngClose();
    server.close();
  }
}

main().catch((e) => { console.error(e.stack || String(e)); process.exit(1); });
