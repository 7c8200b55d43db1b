// The same game on every host: the headless build run natively and under node (WebAssembly) plays
// the same stages for seeds 1-5, stage line for stage line (each with a hash of the whole world at
// the level end), and leaves the same save behind.
// Usage: node web/test/same_game_test.mjs <native throng> <throng.js of the browser build> [stages]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { join } from 'node:path';

const [native, wasm, stagesArg] = process.argv.slice(2);
const stages = String(stagesArg || 50);
let passed = 0, failed = 0;

// The runs go side by side, as many at a time as this process may use cores (the sanitized
// native runs are the slow half, one core each).
const slots = { free: Math.max(1, availableParallelism()), waiting: [] };
async function run(command, args) {
  if (slots.free > 0) slots.free--; else await new Promise((ok) => slots.waiting.push(ok));
  try {
    return await new Promise((ok, fail) => {
      const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
      const out = [], err = [];
      child.stdout.on('data', (d) => out.push(d));
      child.stderr.on('data', (d) => err.push(d));
      child.on('error', fail);
      child.on('close', (status) => {
        if (status !== 0) fail(new Error(`${command} ${args.join(' ')} exited with ${status}: ${Buffer.concat(err)}`));
        else ok(Buffer.concat(out).toString('utf8'));
      });
    });
  } finally {
    const next = slots.waiting.shift();
    if (next) next(); else slots.free++;
  }
}
// node 20 refuses emcmake's emulator flag, and its fetch() cannot read a local .wasm path.
const node = (args) => run(process.execPath, ['--no-experimental-fetch', wasm, ...args]);
const stageLines = (out) => out.split('\n').filter((l) => l.startsWith('{"stage":'));

// Both runs to their end (a failed one leaves no other running), then the first failure.
async function both(a, b) {
  const r = await Promise.allSettled([a, b]);
  for (const x of r) if (x.status === 'rejected') throw x.reason;
  return r.map((x) => x.value);
}

// One seed: its lines and checks, printed once all seeds are done (in seed order).
async function playSeed(seed) {
  const dir = mkdtempSync(join(tmpdir(), 'throng-same-'));
  try {
    const args = ['--headless', '--stages', stages, '--seed', String(seed), '--state-hash'];
    const [a, b] = (await both(run(native, [...args, '--data-dir', join(dir, 'native')]),
      node([...args, '--data-dir', join(dir, 'wasm')]))).map(stageLines);
    const first = a.findIndex((line, i) => line !== b[i]);
    const same = a.length === Number(stages) && b.length === a.length && first < 0;
    const detail = same ? `${a.length} stage lines` :
      `${a.length} vs ${b.length} lines; first difference at line ${first + 1}:\n  native ${a[first]}\n  wasm   ${b[first]}`;
    const [saveA, saveB] = await both(run(native, ['--dump-save', '--data-dir', join(dir, 'native')]),
      node(['--dump-save', '--data-dir', join(dir, 'wasm')]));
    return [[`seed ${seed}: the same stages`, same, detail], [`seed ${seed}: the same save`, saveA === saveB && saveA.length > 0, '']];
  } catch (e) {
    return [[`seed ${seed}`, false, e.message]];
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

for (const results of await Promise.all([1, 2, 3, 4, 5].map(playSeed))) {
  for (const [name, ok, why] of results) {
    if (ok) passed++; else failed++;
    console.log(`${ok ? 'ok' : 'FAIL'} - ${name}${why ? ': ' + why : ''}`);
  }
}
console.log(`same-game: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
