#!/usr/bin/env node
// Writes the page's own messages (the web.* keys of every data/i18n/<code>.json) into one small
// script, so the page speaks the player's language before the game and its data have arrived.
// Usage: node tools/web-texts.mjs <data/i18n folder> <output .js>
// A language file that cannot be read is left out (the page shows English for it, as the game
// does); a missing English file is an error.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';

const [dir, out] = process.argv.slice(2);
if (!dir || !out) {
  console.error('usage: web-texts.mjs <data/i18n folder> <output .js>');
  process.exit(2);
}

const texts = {};
for (const file of readdirSync(dir).filter((f) => f.endsWith('.json')).sort()) {
  const code = basename(file, '.json');
  let all;
  try {
    all = JSON.parse(readFileSync(join(dir, file), 'utf8'));
  } catch (e) {
    if (code === 'en') {
      console.error(`${join(dir, file)}: ${e.message}`);
      process.exit(2);
    }
    console.warn(`${join(dir, file)}: ${e.message}; the page shows English for it`);
    continue;
  }
  const own = {};
  for (const [key, text] of Object.entries(all))
    if (key.startsWith('web.') && typeof text === 'string') own[key] = text;
  texts[code] = own;
}
if (!texts.en) {
  console.error(`${dir}: no en.json`);
  process.exit(2);
}
// English first: the page falls back on it key by key.
const ordered = { en: texts.en, ...texts };
writeFileSync(out, '// Made by tools/web-texts.mjs from data/i18n: the page\'s own messages per language.\n' +
  `window.throngTexts = ${JSON.stringify(ordered)};\n`);
