// Compares two folders of screenshots pixel by pixel: every PNG under the
// first folder against the file of the same path under the second. A change
// that should leave every screen as it was is checked this way, so the
// pictures' pixels count, not their files' bytes.
//
//   node same_pictures.mjs BEFORE AFTER [--only SUBFOLDER]...
//
// Prints each picture that differs (with the number of pixels and the first
// one) or is missing on one side, then a count; exits 1 when any differs.
import { readFileSync, readdirSync, statSync, existsSync } from "node:fs";
import { join, relative } from "node:path";
import { inflateSync } from "node:zlib";

// The pixels of a PNG as 8-bit RGBA rows: the forms Chromium writes (8-bit
// grey, grey with alpha, RGB or RGBA, not interlaced).
export function decodePng(bytes) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  if (!signature.every((b, i) => bytes[i] === b)) throw new Error("not a PNG");
  let at = 8;
  let header = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9],
                 interlace: body[12] };
    } else if (type === "IDAT") {
      data.push(body);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (!header) throw new Error("no header");
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[header.colour];
  if (header.depth !== 8 || !channels || header.interlace !== 0) {
    throw new Error(`an unexpected form (depth ${header.depth}, colour ${header.colour}, interlace ${header.interlace})`);
  }
  const raw = inflateSync(Buffer.concat(data));
  const { width, height } = header;
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y += 1) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x += 1) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? rows[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      } else if (filter !== 0) throw new Error(`filter ${filter}`);
      rows[y * stride + x] = value & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i += 1) {
    const p = rows.subarray(i * channels, (i + 1) * channels);
    const [r, g, b, a] = channels === 1 ? [p[0], p[0], p[0], 255]
      : channels === 2 ? [p[0], p[0], p[0], p[1]]
      : channels === 3 ? [p[0], p[1], p[2], 255] : [p[0], p[1], p[2], p[3]];
    rgba.set([r, g, b, a], i * 4);
  }
  return { width, height, rgba };
}

// How two pictures differ: null when every pixel is the same, else a sentence.
export function pictureDifference(before, after) {
  if (before.width !== after.width || before.height !== after.height) {
    return `its size went from ${before.width}×${before.height} to ${after.width}×${after.height}`;
  }
  let count = 0;
  let first = null;
  for (let i = 0; i < before.width * before.height; i += 1) {
    if (before.rgba.readUInt32BE(i * 4) !== after.rgba.readUInt32BE(i * 4)) {
      count += 1;
      if (!first) first = [i % before.width, Math.floor(i / before.width)];
    }
  }
  return count ? `${count} pixels differ, the first at (${first.join(", ")})` : null;
}

function pngsUnder(root) {
  const found = [];
  const walk = (dir) => {
    for (const name of readdirSync(dir).sort()) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else if (name.endsWith(".png")) found.push(relative(root, path));
    }
  };
  walk(root);
  return found;
}

function main(argv) {
  const folders = argv.filter((a, i) => !a.startsWith("--") && argv[i - 1] !== "--only");
  const only = argv.flatMap((a, i) => (argv[i - 1] === "--only" ? [a] : []));
  if (folders.length !== 2) {
    console.error("usage: node same_pictures.mjs BEFORE AFTER [--only SUBFOLDER]...");
    return 2;
  }
  const [beforeRoot, afterRoot] = folders;
  const within = (path) => only.length === 0 || only.some((folder) => path.startsWith(`${folder}/`));
  const names = [...new Set([...pngsUnder(beforeRoot), ...pngsUnder(afterRoot)])].filter(within).sort();
  let differing = 0;
  for (const name of names) {
    const a = join(beforeRoot, name);
    const b = join(afterRoot, name);
    let why = null;
    if (!existsSync(a)) why = "is new";
    else if (!existsSync(b)) why = "is missing";
    else {
      const bytesA = readFileSync(a);
      const bytesB = readFileSync(b);
      if (!bytesA.equals(bytesB)) why = pictureDifference(decodePng(bytesA), decodePng(bytesB));
    }
    if (why) {
      differing += 1;
      console.log(`differs: ${name}: ${why}`);
    }
  }
  console.log(`${names.length} pictures compared, ${differing} differ`);
  return differing ? 1 : 0;
}

if (import.meta.url === `file://${process.argv[1]}`) process.exit(main(process.argv.slice(2)));
