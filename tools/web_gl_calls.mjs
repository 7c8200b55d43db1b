// Counts the WebGL calls of the game's frames by kind, with the time each kind takes in the page's
// own thread, in a match of the autopilot against six bots (headless Chromium, the phone of the
// browser tests). What it prints says which calls a frame's time goes to.
// Usage: node tools/web_gl_calls.mjs [build dir, default build-web] [frames, default 300]
import { resolve } from 'node:path';
import { Stage, findChromium, firstFrame, hasBuild, launch, pastTheTutorial, serve } from '../web/test/support.mjs';

const dir = resolve(process.argv[2] || 'build-web');
const wanted = Number(process.argv[3] || 300);

// Wraps every method of the WebGL 2 context: calls and milliseconds by name, per frame callback.
function countCalls() {
  const tally = { on: false, frames: 0, frameMs: 0, calls: {} };
  let now = {};  // this frame's, kept only when the frame was a match's
  window.throngGl = tally;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (!d || typeof d.value !== 'function' || name === 'constructor') continue;
    const real = d.value;
    proto[name] = function (...args) {
      if (!tally.on) return real.apply(this, args);
      const t0 = performance.now();
      const r = real.apply(this, args);
      const e = now[name] || (now[name] = { n: 0, ms: 0 });
      e.n++;
      e.ms += performance.now() - t0;
      return r;
    };
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    now = {};
    const t0 = performance.now();
    callback(t);
    if (!tally.on || !window.throngPage || throngPage.stage !== 2) return;
    for (const [name, e] of Object.entries(now)) {
      const into = tally.calls[name] || (tally.calls[name] = { n: 0, ms: 0 });
      into.n += e.n;
      into.ms += e.ms;
    }
    tally.frames++;
    tally.frameMs += performance.now() - t0;
  });
}

async function main() {
  if (!hasBuild(dir)) throw new Error(`no page in ${dir}: build the target throng_web`);
  const server = await serve(dir);
  const base = `http://127.0.0.1:${server.address().port}/throng/`;
  const context = await launch(findChromium());
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.addInitScript(countCalls);
    await pastTheTutorial(page, base);
    await firstFrame(page, base + '?demo');
    await page.waitForFunction((s) => throngPage.stage === s, Stage.playing, { timeout: 60000 });
        await page.evaluate(() => { throngGl.on = true; });
    const ok = await page.waitForFunction((n) => throngGl.frames >= n, wanted, { timeout: 60000, polling: 200 }).then(() => true, () => false);
    if (!ok) console.log('stalled: ' + JSON.stringify(await page.evaluate(() => ({ stage: throngPage.stage, frames: throngGl.frames, calls: Object.keys(throngGl.calls).length }))));
    const t = await page.evaluate(() => { throngGl.on = false; return throngGl; });
    const rows = Object.entries(t.calls).sort((a, b) => b[1].ms - a[1].ms);
    let n = 0, ms = 0;
    for (const [, e] of rows) { n += e.n; ms += e.ms; }
    console.log(`${t.frames} frames, ${(t.frameMs / t.frames).toFixed(3)} ms a frame (with the counting), ` +
      `${(n / t.frames).toFixed(1)} WebGL calls a frame taking ${(ms / t.frames).toFixed(3)} ms`);
    for (const [name, e] of rows)
      console.log(`  ${name.padEnd(28)} ${(e.n / t.frames).toFixed(2).padStart(8)} a frame ${(1000 * e.ms / t.frames).toFixed(1).padStart(8)} us`);
  } finally {
    await context.throngClose();
    server.close();
  }
}

main().catch((e) => { console.error(e.stack || String(e)); process.exit(1); });
