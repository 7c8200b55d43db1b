// The page's own words in the player's language, before the game is there: ?lang=de gives a German
// loading bar, a failed download says so in German with its retry, the game then plays in German;
// without ?lang= the browser's language picks, and English reads as it always did.
// Usage: node web/test/page_language_test.mjs <build dir (build-web-test)>
import { resolve } from 'node:path';
import { check, finish, firstFrame, launchForTest, startBrowserTest } from './support.mjs';

const dir = resolve(process.argv[2] || 'build-web-test');
const read = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  text: document.getElementById('loading-text').textContent,
  retry: document.getElementById('loading-retry').textContent,
  label: document.getElementById('loading').getAttribute('aria-label'),
}));
// Every text the loading bar shows, from here on.
const record = (page) => page.evaluate(() => {
  window.seenTexts = [];
  const status = document.getElementById('loading-text');
  new MutationObserver(() => window.seenTexts.push(status.textContent)).observe(status, { childList: true, characterData: true, subtree: true });
});

async function german(context, origin) {
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // The data package breaks off once: the failure and its retry are the page's own words.
  let cuts = 0;
  await page.route('**/throng_web.data', (route) => (cuts++ === 0 ? route.abort('internetdisconnected') : route.continue()));
  await page.goto(origin + '/de/?lang=de');
  const shown = await page.waitForSelector('#loading-retry:not([hidden])', { timeout: 30000 }).then(() => true, () => false);
  const failed = await read(page);
  check('?lang=de: a failed download says so in German', shown &&
    /^Das Spiel konnte nicht heruntergeladen werden \(.+\)\. Prüfe die Verbindung und versuch es noch mal\.$/.test(failed.text), failed.text);
  check('?lang=de: the retry button and the bar\'s label in German', failed.retry === 'Nochmal' && failed.label === 'Das Spiel lädt',
    `${failed.retry} / ${failed.label}`);
  check('?lang=de: the page is marked German', failed.lang === 'de', failed.lang);
  await record(page);
  await page.tap('#loading-retry');
  await firstFrame(page);
  const seen = await page.evaluate(() => window.seenTexts);
  check('?lang=de: the loading bar counts in German', seen.some((s) => /^Lädt… \d+ % \(\d+,\d von \d+,\d MB\)$/.test(s)) &&
    seen.includes('Startet…'), seen.join(' | '));
  const later = await page.evaluate(() => ({
    offer: throngPage.t('web.update_offer'), language: throngPage.language(), game: throngPage.gameLanguage,
    stored: localStorage.getItem('throng.language'),
  }));
  check('?lang=de: an update would be offered in German', later.offer === 'Neue Version: zum Aktualisieren tippen', later.offer);
  check('?lang=de: the game speaks it too, and it is this visit\'s only',
    later.language === 'de' && later.game === 'de' && later.stored === null, JSON.stringify(later));
  // The player picks Polish in the pause panel: the page follows, and the next visit starts in it.
  await page.evaluate(() => Module.throngLanguageChanged('pl', 'pl'));
  const picked = await page.evaluate(() => [throngPage.t('web.updating'), localStorage.getItem('throng.language')]);
  check('a language picked in the game: the page follows and keeps it', picked[0] === 'Aktualizacja…' && picked[1] === 'pl',
    picked.join(' / '));
  await page.route('**/throng_web.*', () => {});  // held: the next visit stays on its loading bar
  await page.goto(origin + '/next/', { waitUntil: 'domcontentloaded' });
  const next = await read(page);
  check('the next visit starts in the picked language', next.lang === 'pl' && next.text.startsWith('Ładowanie…'), JSON.stringify(next));
  check('?lang=de: no uncaught exceptions', errors.length === 0, errors.join(' | '));
  await page.close();
}

// The first words the page shows at an address, in a browser of this locale.
async function firstWords(exe, origin, locale, path) {
  const context = await launchForTest(exe, { locale });
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.route('**/throng_web.*', () => {});  // held: the page stays on its loading bar
    await page.goto(origin + path, { waitUntil: 'domcontentloaded' });
    return await read(page);
  } finally {
    await context.throngClose();
  }
}

async function main() {
  const { exe, server, origin, context } = await startBrowserTest(dir, 'Page language test', { locale: 'en-US' });
  try {
    await german(context, origin);
  } finally {
    await context.throngClose();
  }
  const french = await firstWords(exe, origin, 'fr-FR', '/fr/');
  check('a French browser: French words without ?lang=', french.lang === 'fr' &&
    /^Chargement… 0 % \(0,0 sur \d+,\d Mo\)$/.test(french.text) && french.retry === 'Réessayer', JSON.stringify(french));
  const english = await firstWords(exe, origin, 'en-US', '/en/');
  check('an English browser: the words as they always were', english.lang === 'en' &&
    /^Loading… 0% \(0\.0 of \d+\.\d MB\)$/.test(english.text) &&
    english.retry === 'Retry' && english.label === 'Loading the game', JSON.stringify(english));
  const unknown = await firstWords(exe, origin, 'de-DE', '/xx/?lang=xx');
  check('an unknown ?lang=: English, as the game shows', unknown.lang === 'en' && unknown.text.startsWith('Loading… 0% ('), JSON.stringify(unknown));
  server.close();
}

main().then(() => finish('page language test'), (e) => {
  console.log('FAIL - ' + (e && e.stack || e));
  process.exit(1);
});
