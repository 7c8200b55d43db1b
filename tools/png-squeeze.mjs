#!/usr/bin/env node
// Rewrites PNGs smaller with the same pixels: the painter's writer uses one fixed Huffman table and
// a quick match search; this tries each row's filters, zlib's best deflate, RGB when every texel is
// opaque and a palette when the picture has at most 256 colours, and keeps the smallest.
// Usage: node tools/png-squeeze.mjs FILE.png...
// Only 8-bit RGBA, RGB or palette files without interlace are read (the painter writes RGBA); anything
// else is an error and the file is left as it was, as it is when the rewritten pixels would differ.
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { constants, crc32 as zlibCrc32, deflateSync, inflateSync } from 'node:zlib';

const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

// node 20.15 and later have zlib's own; older ones use this table.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = zlibCrc32 || ((bytes) => {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
});

function chunks(file) {
  if (!file.subarray(0, 8).equals(signature)) throw new Error('not a PNG');
  const out = [];
  for (let at = 8; at < file.length;) {
    if (at + 12 > file.length) throw new Error('cut short');
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    if (at + 12 + length > file.length) throw new Error(`${type} chunk cut short`);
    out.push({ type, data: file.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return out;
}

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The five PNG filters of one row (`bpp` bytes a texel), or their inverse with `undo`.
function filterRow(kind, row, prev, bpp, out, undo) {
  for (let i = 0; i < row.length; i++) {
    const a = i >= bpp ? (undo ? out[i - bpp] : row[i - bpp]) : 0;
    const b = prev ? prev[i] : 0;
    const c = prev && i >= bpp ? prev[i - bpp] : 0;
    const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][kind];
    out[i] = (undo ? row[i] + predictor : row[i] - predictor) & 255;
  }
}

// The texels of an 8-bit PNG (RGBA, RGB or palette, no interlace) as RGBA, row after row.
function readRgba(file) {
  const all = chunks(file);
  const ihdr = all[0] && all[0].type === 'IHDR' ? all[0].data : null;
  if (!ihdr || ihdr.length !== 13) throw new Error('no IHDR');
  const width = ihdr.readUInt32BE(0), height = ihdr.readUInt32BE(4), colourType = ihdr[9];
  const bpp = { 2: 3, 3: 1, 6: 4 }[colourType];
  if (ihdr[8] !== 8 || !bpp || ihdr[12] !== 0) throw new Error('not 8-bit RGBA, RGB or palette without interlace');
  const packed = inflateSync(Buffer.concat(all.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const stride = width * bpp;
  if (packed.length !== height * (stride + 1)) throw new Error('image data of the wrong size');
  const texels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const kind = packed[y * (stride + 1)];
    if (kind > 4) throw new Error(`row ${y}: unknown filter ${kind}`);
    const row = packed.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    filterRow(kind, row, y ? texels.subarray((y - 1) * stride, y * stride) : null, bpp, texels.subarray(y * stride), true);
  }
  if (bpp === 4) return { width, height, rgba: texels };
  const plte = all.find((c) => c.type === 'PLTE'), trns = all.find((c) => c.type === 'tRNS');
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    if (bpp === 3) {
      texels.copy(rgba, i * 4, i * 3, i * 3 + 3);
      rgba[i * 4 + 3] = 255;
    } else {
      const k = texels[i];
      if (!plte || 3 * k + 3 > plte.data.length) throw new Error(`palette entry ${k} missing`);
      plte.data.copy(rgba, i * 4, 3 * k, 3 * k + 3);
      rgba[i * 4 + 3] = trns && k < trns.data.length ? trns.data[k] : 255;
    }
  }
  return { width, height, rgba };
}

// The picture as `bpp`-byte texels (3: RGB, 4: RGBA) or palette indices (1), with its PLTE and tRNS.
function forms(rgba) {
  const texels = rgba.length / 4;
  const out = [{ colourType: 6, bpp: 4, data: rgba, extra: [] }];
  let opaque = true;
  for (let i = 3; i < rgba.length; i += 4) opaque &&= rgba[i] === 255;
  if (opaque) {
    const rgb = Buffer.alloc(texels * 3);
    for (let i = 0; i < texels; i++) rgba.copy(rgb, i * 3, i * 4, i * 4 + 3);
    out.push({ colourType: 2, bpp: 3, data: rgb, extra: [] });
  }
  const index = new Map();
  const indices = Buffer.alloc(texels);
  for (let i = 0; i < texels && index.size <= 256; i++) {
    const key = rgba.readUInt32BE(i * 4);
    if (!index.has(key)) index.set(key, index.size);
    indices[i] = index.get(key);
  }
  if (index.size <= 256) {
    // Translucent entries first, so tRNS can stop at the last of them.
    const colours = [...index.keys()].sort((a, b) => (a & 255) - (b & 255));
    const order = new Map(colours.map((c, i) => [c, i]));
    const remap = [...index.keys()].map((c) => order.get(c));
    for (let i = 0; i < texels; i++) indices[i] = remap[indices[i]];
    const plte = Buffer.alloc(colours.length * 3);
    colours.forEach((c, i) => plte.writeUIntBE(c >>> 8, i * 3, 3));
    const alphas = colours.map((c) => c & 255);
    const lastTranslucent = alphas.findLastIndex((a) => a !== 255);
    const extra = [{ type: 'PLTE', data: plte }];
    if (lastTranslucent >= 0) extra.push({ type: 'tRNS', data: Buffer.from(alphas.slice(0, lastTranslucent + 1)) });
    out.push({ colourType: 3, bpp: 1, data: indices, extra });
  }
  return out;
}

// The filtered rows: one filter for all, or each row's smallest sum of signed bytes.
function filtered(form, width, height, choice) {
  const stride = width * form.bpp;
  const out = Buffer.alloc(height * (stride + 1));
  const trial = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const row = form.data.subarray(y * stride, (y + 1) * stride);
    const prev = y ? form.data.subarray((y - 1) * stride, y * stride) : null;
    let best = choice, bestCost = Infinity;
    if (choice === 'each') {
      for (let kind = 0; kind < 5; kind++) {
        filterRow(kind, row, prev, form.bpp, trial, false);
        let cost = 0;
        for (const v of trial) cost += v < 128 ? v : 256 - v;
        if (cost < bestCost) [best, bestCost] = [kind, cost];
      }
    }
    out[y * (stride + 1)] = best;
    filterRow(best, row, prev, form.bpp, out.subarray(y * (stride + 1) + 1), false);
  }
  return out;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])) >>> 0, 0);
  return Buffer.concat([head, data, tail]);
}

function squeeze(file) {
  const { width, height, rgba } = readRgba(file);
  let best = file;
  for (const form of forms(rgba)) {
    const choices = form.bpp === 1 ? [0, 'each'] : [0, 1, 2, 4, 'each'];
    for (const choice of choices) {
      const rows = filtered(form, width, height, choice);
      for (const strategy of [constants.Z_DEFAULT_STRATEGY, constants.Z_FILTERED]) {
        const idat = deflateSync(rows, { level: 9, memLevel: 9, strategy });
        const ihdr = Buffer.alloc(13);
        ihdr.writeUInt32BE(width, 0);
        ihdr.writeUInt32BE(height, 4);
        ihdr[8] = 8;
        ihdr[9] = form.colourType;
        const png = Buffer.concat([signature, chunk('IHDR', ihdr), ...form.extra.map((c) => chunk(c.type, c.data)),
          chunk('IDAT', idat), chunk('IEND', Buffer.alloc(0))]);
        if (png.length < best.length) best = png;
      }
    }
  }
  return best;
}

const files = process.argv.slice(2);
if (!files.length) {
  console.error('usage: png-squeeze.mjs FILE.png...');
  process.exit(2);
}
for (const name of files) {
  try {
    const before = readFileSync(name);
    const after = squeeze(before);
    // Read back: the pixels must be the painted ones.
    if (!readRgba(after).rgba.equals(readRgba(before).rgba)) throw new Error('the rewritten pixels differ');
    // Written beside and renamed, so a build stopped midway never leaves half a file.
    writeFileSync(`${name}.tmp`, after);
    renameSync(`${name}.tmp`, name);
  } catch (e) {
    console.error(`png-squeeze: ${name}: ${e.message}`);
    process.exit(1);
  }
}
