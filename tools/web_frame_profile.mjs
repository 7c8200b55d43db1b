// Where the game's frame goes in the browser: a match of the autopilot against six bots with the CPU
// throttled, sampled by V8's profiler (link with -DCMAKE_EXE_LINKER_FLAGS="--profiling-funcs -O1" for
// the wasm's function names, none merged into its callers) and traced, then
//   - the functions taking the most of the animation-frame callbacks, by self and total time;
//   - the slowest 5 % of frames: when in the match, how many steps each took, what ran inside them.
// Usage: node tools/web_frame_profile.mjs [build dir, default build-web] [seconds, default 15] [rate, default 4]
import { writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { Stage, findChromium, firstFrame, hasBuild, launch, pastTheTutorial, serve } from '../web/test/support.mjs';

const dir = resolve(process.argv[2] || 'build-web');
const seconds = Number(process.argv[3] || 15);
const rate = Number(process.argv[4] || 4);

function timeFrames() {
  // (an older build has no such probe: its parts read 0)
  const probe = (which) => (Module._throng_probe_frame ? Module._throng_probe_frame(which) : 0);
  const raf = window.requestAnimationFrame.bind(window);
  window.throngFrames = { on: false, rows: [] };
  window.requestAnimationFrame = (callback) => raf(function throngFrame(t) {
    const f = window.throngFrames;
    const before = f.on && window.Module && Module._throng_probe_time ? Module._throng_probe_time(0) : 0;
    const t0 = performance.now();
    callback(t);
    const ms = performance.now() - t0;
    if (!f.on || !window.throngPage || throngPage.stage !== 2) return;
    f.rows.push({ at: t0, ms, steps: Module._throng_probe_time(0) - before,
      stepMs: probe(1), drawMs: probe(2) });
  });
}

async function trace(cdp, ms) {
  const events = [];
  const collect = (e) => events.push(...e.value);
  cdp.on('Tracing.dataCollected', collect);
  const done = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.start', {
    traceConfig: { includedCategories: ['devtools.timeline', 'v8', 'disabled-by-default-devtools.timeline', 'disabled-by-default-v8.gc'] },
    transferMode: 'ReportEvents',
  });
  await new Promise((ok) => setTimeout(ok, ms));
  await cdp.send('Tracing.end');
  await done;
  cdp.off('Tracing.dataCollected', collect);
  return events;
}

function summariseProfile(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const name = (n) => n.callFrame.functionName || `(${n.callFrame.url.split('/').pop()}:${n.callFrame.lineNumber})`;
  const self = new Map(), total = new Map();
  let inFrame = 0;
  const dts = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; i++) {
    const dt = (dts[i + 1] !== undefined ? dts[i + 1] : 0) / 1000;
    // Only samples under the frame callback.
    const chain = [];
    for (let id = profile.samples[i]; id !== undefined; id = parent.get(id)) chain.push(byId.get(id));
    if (!chain.some((n) => n.callFrame.functionName === 'throngFrame')) continue;
    inFrame += dt;
    const leaf = name(chain[0]);
    self.set(leaf, (self.get(leaf) || 0) + dt);
    for (const s of new Set(chain.map(name))) total.set(s, (total.get(s) || 0) + dt);
  }
  // Below the frame: what the game's frame function calls directly (inlined callees count as its own).
  const child = new Map();
  for (let i = 0; i < profile.samples.length; i++) {
    const dt = (dts[i + 1] !== undefined ? dts[i + 1] : 0) / 1000;
    const chain = [];
    for (let id = profile.samples[i]; id !== undefined; id = parent.get(id)) chain.push(byId.get(id));
    const at = chain.findIndex((n) => name(n).includes('FrameThunk'));
    if (at < 0) continue;
    const k = at === 0 ? '(FrameThunk itself)' : name(chain[at - 1]);
    child.set(k, (child.get(k) || 0) + dt);
  }
  const top = (m, k) => [...m.entries()].sort((a, b) => b[1] - a[1]).slice(0, k)
    .map(([n, ms]) => `  ${(100 * ms / inFrame).toFixed(1).padStart(5)} %  ${n}`).join('\n');
  console.log(`sampled in frames: ${inFrame.toFixed(0)} ms`);
  console.log(`self time:\n${top(self, 45)}`);
  console.log(`total time:\n${top(total, 45)}`);
  console.log(`called by the frame function:\n${top(child, 30)}`);
}

async function main() {
  if (!hasBuild(dir)) throw new Error(`no page in ${dir}`);
  const server = await serve(dir);
  const base = `http://127.0.0.1:${server.address().port}/throng/`;
  const context = await launch(findChromium());
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.addInitScript(timeFrames);
    // Trying other context attributes without a build: THRONG_GL_ATTRS='{"antialias":false}'.
    if (process.env.THRONG_GL_ATTRS) {
      await page.addInitScript((attrs) => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, a) { return get.call(this, kind, { ...a, ...attrs }); };
      }, JSON.parse(process.env.THRONG_GL_ATTRS));
    }
    await pastTheTutorial(page, base);
    const cdp = await context.newCDPSession(page);
    for (const pass of ['profile', 'trace']) {
      await firstFrame(page, base + '?demo');
      await page.waitForFunction((s) => throngPage.stage === s, Stage.playing, { timeout: 60000 });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      await page.evaluate(() => { if (Module._throng_probe_frame) Module._throng_probe_frame(-1); throngFrames.rows = []; throngFrames.on = true; });
      let events = [];
      if (pass === 'profile') {
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
        await cdp.send('Profiler.start');
        await new Promise((ok) => setTimeout(ok, seconds * 1000));
        const { profile } = await cdp.send('Profiler.stop');
        await cdp.send('Profiler.disable');
        summariseProfile(profile);
        if (process.env.THRONG_PROFILE_OUT) writeFileSync(process.env.THRONG_PROFILE_OUT, JSON.stringify(profile));
      } else {
        events = await trace(cdp, seconds * 1000);
      }
      const rows = await page.evaluate(() => { throngFrames.on = false; return throngFrames.rows; });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      if (pass === 'profile') continue;
      const t0 = rows.length ? rows[0].at : 0;
      const sorted = [...rows].sort((a, b) => a.ms - b.ms);
      const p = (q) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))].ms;
      console.log(`${rows.length} frames (${(rows.length / seconds).toFixed(1)} a second) at ${rate}x: median ${p(0.5).toFixed(2)}, p95 ${p(0.95).toFixed(2)}, max ${p(1).toFixed(2)} ms`);
      const med = (k) => { const v = rows.map((r) => r[k]).sort((a, b) => a - b); return `median ${v[v.length >> 1].toFixed(2)}, p95 ${v[Math.floor(v.length * 0.95)].toFixed(2)}`; };
      for (const r of rows) r.otherMs = r.ms - r.stepMs - r.drawMs;
      console.log(`  steps: ${med('stepMs')} ms; drawing: ${med('drawMs')} ms; the rest: ${med('otherMs')} ms`);
      const bySteps = {};
      for (const r of rows) (bySteps[r.steps] = bySteps[r.steps] || []).push(r.ms);
      for (const [s, v] of Object.entries(bySteps)) {
        v.sort((a, b) => a - b);
        console.log(`  ${s} steps: ${v.length} frames, median ${v[v.length >> 1].toFixed(2)}, max ${v[v.length - 1].toFixed(2)} ms`);
      }
      const slow = rows.filter((r) => r.ms >= p(0.95));
      console.log('slowest 5 % (when/steps/ms/steps ms/drawing ms): ' + slow.map((r) =>
        `${((r.at - t0) / 1000).toFixed(1)}s/${r.steps}/${r.ms.toFixed(1)}/${r.stepMs.toFixed(1)}/${r.drawMs.toFixed(1)}`).join(' '));
      // Inside the slow frames of the trace: the events nested in each FireAnimationFrame.
      const fires = events.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X' && e.dur !== undefined)
        .sort((a, b) => b.dur - a.dur);
      const slowFires = fires.slice(0, Math.max(1, Math.ceil(fires.length * 0.05)));
      const kids = {};
      for (const f of slowFires) {
        for (const e of events) {
          if (e.tid !== f.tid || e.ts < f.ts || e.ts > f.ts + f.dur || e === f) continue;
          if (e.ph !== 'X' && e.ph !== 'B' && e.ph !== 'I' && e.ph !== 'i') continue;
          const k = kids[e.name] || (kids[e.name] = { n: 0, ms: 0 });
          k.n++;
          k.ms += (e.dur || 0) / 1000;
        }
      }
      // Wall time against the thread's own CPU time: a frame far above its CPU time was preempted.
      console.log(`in the ${slowFires.length} slowest traced frames (wall/CPU ms: ${slowFires.map((f) => `${(f.dur / 1000).toFixed(1)}/${((f.tdur || 0) / 1000).toFixed(1)}`).join(' ')}):`);
      const cpuSorted = fires.map((f) => (f.tdur || 0) / 1000).sort((a, b) => a - b);
      console.log(`  traced CPU time: median ${cpuSorted[cpuSorted.length >> 1].toFixed(2)}, p95 ${cpuSorted[Math.floor(cpuSorted.length * 0.95)].toFixed(2)} ms`);
      for (const [n, k] of Object.entries(kids).sort((a, b) => b[1].ms - a[1].ms).slice(0, 25))
        console.log(`  ${n.padEnd(40)} ${String(k.n).padStart(5)}x ${k.ms.toFixed(1).padStart(8)} ms`);
      const all = {};
      for (const f of fires) {
        for (const e of events) {
          if (e.tid !== f.tid || e.ts < f.ts || e.ts > f.ts + f.dur || e === f || e.ph !== 'X') continue;
          const k = all[e.name] || (all[e.name] = { n: 0, ms: 0 });
          k.n++;
          k.ms += (e.dur || 0) / 1000;
        }
      }
      console.log(`in all ${fires.length} traced frames:`);
      for (const [n, k] of Object.entries(all).sort((a, b) => b[1].ms - a[1].ms).slice(0, 20))
        console.log(`  ${n.padEnd(40)} ${String(k.n).padStart(5)}x ${k.ms.toFixed(1).padStart(8)} ms`);
    }
  } finally {
    await context.throngClose();
    server.close();
  }
}

main().catch((e) => { console.error(e.stack || String(e)); process.exit(1); });
