// A tall modern phone (390x844 CSS pixels at a pixel ratio of 3: a 1170x2532 canvas), in a match:
// the match leaderboard shows, and it and every other HUD element lie inside the screen, nothing
// cut at an edge; with a notch and a home bar, the canvas keeps inside the safe area.
// Usage: node web/test/tall_phone_test.mjs BUILD_DIR
import { resolve } from 'node:path';
import { Stage, button, check, finish, firstFrame, frames, setting, startBrowserTest, tap, waitStage, watch } from './support.mjs';

const dir = resolve(process.argv[2] || 'build-web');
const [cssW, cssH, ratio] = [390, 844, 3];

// Every element the HUD draws, in canvas pixels from the bottom-left.
const drawn = (page) => page.evaluate(() => JSON.parse(Module.ccall('throng_probe_drawn', 'string', ['string'], ['Gameplay'])));
// Partly on the screen and partly off it; one wholly off it (an announcer waiting to slide in) is
// not seen at all.
const cut = (e, w, h) => {
  const inside = e.x >= -0.5 && e.y >= -0.5 && e.x + e.w <= w + 0.5 && e.y + e.h <= h + 0.5;
  const off = e.x + e.w <= 0 || e.y + e.h <= 0 || e.x >= w || e.y >= h;
  return !inside && !off;
};
const describe = (e) => `${e.g} at ${[e.x, e.y, e.w, e.h].map((v) => v.toFixed(0)).join(',')}`;

async function main() {
  const { server, origin, context } = await startBrowserTest(dir, 'Tall phone test',
    { viewport: { width: cssW, height: cssH }, deviceScaleFactor: ratio });
  const base = `${origin}/throng/`;
  const problems = [];
  try {
    const page = context.pages()[0] || await context.newPage();
    watch(page, problems);
    // The cheat menu's level steps skip the tutorial (it has no leaderboard) to an arena of bots.
    await firstFrame(page, base + '?cheats');
    const cdp = await context.newCDPSession(page);
    const press = async (name) => {
      await page.waitForFunction((n) => Module.ccall('throng_probe_button', 'number', ['string', 'number'], [n, 0]) >= 0,
        name, { timeout: 15000 });
      await frames(page, 8);  // grown in
      const at = await button(page, name);
      await tap(page, cdp, at[0], at[1]);
      await frames(page, 2);
    };
    for (let i = 0; i < 3; i++) await press('LevelUp');
    check('the cheat menu steps past the tutorial', (await setting(page, 'CurrentLevel')) === 3);
    await press('Play');
    check('the start screen', await waitStage(page, Stage.start, 15000));
    await frames(page, 10);
    await tap(page, cdp, cssW / 2, cssH * 0.6);
    check('a match starts', await waitStage(page, Stage.playing, 15000));
    await frames(page, 15);  // the leaderboard fills in and the HUD has grown in
    const size = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
    check('the canvas fills the tall screen at its pixel ratio', size[0] === cssW * ratio && size[1] === cssH * ratio, size.join('x'));

    const hud = await drawn(page);
    const board = hud.filter((e) => e.g.includes('GameLeaderboard'));
    check('the match leaderboard shows its rows', board.filter((e) => /LeaderboardRow/.test(e.g)).length >= 2,
      `${board.length} of ${hud.length} drawn elements`);
    const cutOff = hud.filter((e) => cut(e, size[0], size[1]));
    check('the leaderboard and every HUD element inside the screen', hud.length > 5 && cutOff.length === 0,
      cutOff.slice(0, 4).map(describe).join('; '));
    const left = Math.min(...board.map((e) => e.x));
    check('the leaderboard keeps off the left edge', board.length > 0 && left >= 0, `leftmost at ${left.toFixed(1)}`);

    // A notch and a home bar: the canvas and so the HUD keep inside the safe area.
    const [top, bottom] = [47, 34];
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top, right: 0, bottom, left: 0 } });
    await frames(page, 20);
    const [rect, w, h] = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return [[r.left, r.top, r.right, r.bottom], c.width, c.height];
    });
    const inset = await drawn(page);
    const cutInset = inset.filter((e) => cut(e, w, h));
    check('with a notch and a home bar, the canvas inside the safe area and the HUD inside it',
      rect[0] >= -0.5 && rect[1] >= top - 0.5 && rect[2] <= cssW + 0.5 && rect[3] <= cssH - bottom + 0.5 && cutInset.length === 0,
      `canvas ${rect.map((v) => v.toFixed(0)).join(',')}; ${cutInset.slice(0, 4).map(describe).join('; ')}`);
    await cdp.detach();
    check('no console errors', problems.length === 0, problems.slice(0, 3).join('; '));
  } finally {
    await context.throngClose();
    server.close();
  }
  finish('tall phone');
}

main().catch((e) => { console.error(e.stack || String(e)); process.exit(1); });
