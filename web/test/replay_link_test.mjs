// A shared replay link in headless Chromium: a match played on the page (the autopilot at the
// screen) is kept beside the save and shared from its results, through the share sheet and,
// without one, the clipboard with a note; the link opened in a fresh page plays that very match to
// the same end state, its fragment cleared, then offers Play. A fragment that is no replay passes
// with a note (the address keeps it); a damaged replay says so on screen. Any console error or
// uncaught exception fails the run.
// Usage: node web/test/replay_link_test.mjs <build dir (build-web-test)>
import { resolve } from 'node:path';
import { Stage, check, finish, firstFrame, startBrowserTest, waitStage, watch } from './support.mjs';

const dir = resolve(process.argv[2] || 'build-web-test');

// Stand-ins for the phone's share sheet and the clipboard, noting what the page hands them.
function standIns() {
  window.throngHanded = { shared: [], copied: [], notes: [] };
  Object.defineProperty(navigator, 'share', {
    configurable: true, value: async (data) => { window.throngHanded.shared.push(data.url); },
  });
  Object.defineProperty(navigator, 'clipboard', {
    configurable: true, value: { writeText: async (text) => { window.throngHanded.copied.push(text); } },
  });
  new MutationObserver(() => {
    const m = document.getElementById('message');
    const notes = window.throngHanded.notes;
    if (m && !m.hidden && m.className === 'note' && notes[notes.length - 1] !== m.textContent) notes.push(m.textContent);
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
}
const handed = (page) => page.evaluate(() => window.throngHanded);
const endState = (page) => page.evaluate(() => Module.ccall('throng_probe_end_state', 'string', [], []));
const bannerOf = (page) => page.evaluate(() => {
  const b = document.getElementById('banner');
  return b.hidden ? null : { owner: b.dataset.owner, text: b.textContent };
});

async function main() {
  const { server, origin, context } = await startBrowserTest(dir, 'Replay link test');
  const base = `${origin}/game/`;
  const problems = [];
  try {
    // 1. A match played to its end, shared from its results: the share sheet, then the clipboard.
    const played = await context.newPage();
    watch(played, problems);
    await played.addInitScript(standIns);
    await firstFrame(played, base + '?demo&seed=1');
    const ended = await waitStage(played, Stage.ended, 60000);
    const state = ended ? await endState(played) : '';
    const shown = ended && await played.waitForSelector('#share', { state: 'visible', timeout: 5000 }).then(() => true, () => false);
    check('the results offer Share replay', shown && (await played.textContent('#share')) === 'Share replay');
    if (shown) {
      await played.click('#share');
      await played.evaluate(() => { Object.defineProperty(navigator, 'share', { configurable: true, value: undefined }); });
      await played.click('#share');
      await played.waitForFunction(() => window.throngHanded.copied.length > 0, null, { timeout: 5000 }).catch(() => {});
    }
    const kept = await played.evaluate(() => Module.FS.readdir('/save/replays'));
    check('the match is kept in the save folder (IndexedDB)', kept.includes('last.replay'), kept.join(' '));
    const { shared, copied, notes } = await handed(played);
    const link = shared[0] || '';
    check('shared: the page address with the replay in its fragment', link.startsWith(base + '#replay=') && /^[A-Za-z0-9_-]{40,}$/.test(link.slice(base.length + 8)),
      link.slice(0, 80));
    check('without a share sheet: the same link copied, and a note says so', copied[0] === link && notes.includes('Replay link copied!'),
      notes.join(' | '));
    await played.close();

    // 2. The link in a fresh page: the same match to the same end, nothing of it in the address,
    // then the offer to play.
    const watched = await context.newPage();
    watch(watched, problems);
    const line = watched.waitForEvent('console', { predicate: (m) => m.text().startsWith('{"stage":'), timeout: 60000 });
    await firstFrame(watched, link);
    const stageLine = (await line.catch(() => null))?.text() || '';
    check('the link plays the shared match to its very end state', state !== '' && stageLine.includes(`"state":"${state}"`),
      `${state} vs ${stageLine}`);
    check('the fragment is cleared from the address', await watched.evaluate((b) => location.href === b, base));
    await watched.waitForFunction(() => !document.getElementById('banner').hidden, null, { timeout: 5000 }).catch(() => {});
    const offer = await bannerOf(watched);
    check('then the page offers Play', offer && offer.owner === 'replay' && /Play/.test(offer.text), JSON.stringify(offer));
    check('a watched match offers no sharing', await watched.isHidden('#share'));
    await watched.close();

    // 3. A fragment that is no replay: a note, and the game as usual; a damaged replay: a message.
    const other = await context.newPage();
    watch(other, problems);
    await other.addInitScript(standIns);
    await firstFrame(other, base + '#top');
    await other.waitForFunction(() => window.throngHanded.notes.length > 0, null, { timeout: 5000 }).catch(() => {});
    check('a fragment that is no replay: a note', (await handed(other)).notes.includes('That link holds no replay'),
      (await handed(other)).notes.join(' | '));
    check('and the game starts as usual, the address as it was', await waitStage(other, Stage.start) &&
      await other.evaluate(() => location.hash === '#top'));
    await other.close();
    const damagedPage = await context.newPage();
    watch(damagedPage, problems);
    await firstFrame(damagedPage, base + '#replay=VEhSUAEAAAAAAAAAAAAA');
    const damaged = await bannerOf(damagedPage);
    check('a damaged replay: a message on screen', damaged && /This replay can't be played/.test(damaged.text), JSON.stringify(damaged));
    await damagedPage.close();
  } finally {
    await context.throngClose();
    server.close();
  }
  check('no console errors or uncaught exceptions', problems.length === 0, problems.join(' | '));
  finish('replay link test');
}

main().catch((e) => {
  console.log('FAIL - ' + (e && e.stack || e));
  process.exit(1);
});
