// Replays on every host: the golden replays under tests/replays/ play to their expected stage lines
// under node (WebAssembly) as they do natively, and a match recorded on one host plays back on the
// other to the recording's line.
// Usage: node web/test/golden_replays_test.mjs <native throng> <throng.js of the browser build>
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [native, wasm] = process.argv.slice(2);
const replays = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'tests', 'replays');
let passed = 0, failed = 0;

function run(command, args) {
  const r = spawnSync(command, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
  if (r.status !== 0) throw new Error(`${command} ${args.join(' ')} exited with ${r.status}: ${r.stderr}`);
  return r.stdout;
}
const node = (args) => run(process.execPath, ['--no-experimental-fetch', wasm, ...args]);
const hosts = { native: (args) => run(native, args), wasm: node };
const lastStage = (out) => out.split('\n').filter((l) => l.startsWith('{"stage":')).pop() || '';
// A replay ends at the level end: its line leaves out what the results screens decide.
const matchPart = (line) => line.replace(/"rating":-?\d+,"money":-?\d+,"reward":-?\d+,/, '');

function check(name, body) {
  const dir = mkdtempSync(join(tmpdir(), 'throng-replay-'));
  try {
    const [ok, why] = body(dir);
    if (ok) passed++; else failed++;
    console.log(`${ok ? 'ok' : 'FAIL'} - ${name}${ok ? '' : ': ' + why}`);
  } catch (e) {
    failed++;
    console.log(`FAIL - ${name}: ${e.message}`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

for (const entry of readFileSync(join(replays, 'expected.txt'), 'utf8').split('\n').filter(Boolean)) {
  const space = entry.indexOf(' ');
  const file = entry.slice(0, space), want = entry.slice(space + 1);
  check(`${file} under node`, (dir) => {
    const got = node(['--headless', '--replay', join(replays, file), '--state-hash', '--data-dir', dir]).trim();
    return [got === want, `\n  want ${want}\n  got  ${got}`];
  });
}

for (const [from, to] of [['native', 'wasm'], ['wasm', 'native']]) {
  check(`recorded ${from}, played ${to}`, (dir) => {
    const file = join(dir, 'm.replay');
    const recorded = matchPart(lastStage(hosts[from](['--headless', '--stages', '4', '--seed', '9', '--state-hash',
                                                      '--data-dir', join(dir, 'a'), '--record', file])));
    const played = hosts[to](['--headless', '--replay', file, '--state-hash', '--data-dir', join(dir, 'b')]).trim();
    return [recorded !== '' && played === recorded, `\n  recorded ${recorded}\n  played   ${played}`];
  });
}
console.log(`golden-replays: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
