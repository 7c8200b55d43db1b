// The same game on every host: the headless build run natively and under node (WebAssembly) plays
// the same stages for seeds 1-5, stage line for stage line (each with a hash of the whole world at
// the level end), and leaves the same save behind.
// Usage: node web/test/same_game_test.mjs <native throng> <throng.js of the browser build> [stages]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [native, wasm, stagesArg] = process.argv.slice(2);
const stages = String(stagesArg || 50);
let passed = 0, failed = 0;

function run(command, args) {
  const r = spawnSync(command, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
  if (r.status !== 0) throw new Error(`${command} ${args.join(' ')} exited with ${r.status}: ${r.stderr}`);
  return r.stdout;
}
// node 20 refuses emcmake's emulator flag, and its fetch() cannot read a local .wasm path.
const node = (args) => run(process.execPath, ['--no-experimental-fetch', wasm, ...args]);
const stageLines = (out) => out.split('\n').filter((l) => l.startsWith('{"stage":'));

for (let seed = 1; seed <= 5; seed++) {
  const dir = mkdtempSync(join(tmpdir(), 'throng-same-'));
  try {
    const args = ['--headless', '--stages', stages, '--seed', String(seed), '--state-hash'];
    const a = stageLines(run(native, [...args, '--data-dir', join(dir, 'native')]));
    const b = stageLines(node([...args, '--data-dir', join(dir, 'wasm')]));
    const first = a.findIndex((line, i) => line !== b[i]);
    const same = a.length === Number(stages) && b.length === a.length && first < 0;
    const detail = same ? `${a.length} stage lines` :
      `${a.length} vs ${b.length} lines; first difference at line ${first + 1}:\n  native ${a[first]}\n  wasm   ${b[first]}`;
    const saveA = run(native, ['--dump-save', '--data-dir', join(dir, 'native')]);
    const saveB = node(['--dump-save', '--data-dir', join(dir, 'wasm')]);
    for (const [name, ok, why] of [[`seed ${seed}: the same stages`, same, detail],
                                   [`seed ${seed}: the same save`, saveA === saveB && saveA.length > 0, '']]) {
      if (ok) passed++; else failed++;
      console.log(`${ok ? 'ok' : 'FAIL'} - ${name}${why ? ': ' + why : ''}`);
    }
  } catch (e) {
    failed++;
    console.log(`FAIL - seed ${seed}: ${e.message}`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
console.log(`same-game: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
