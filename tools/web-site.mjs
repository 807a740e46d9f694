#!/usr/bin/env node
// Makes the folder the browser build is served from: only what the game needs (page, js, wasm,
// data, manifest, worker, icons), never the build's own files (CMakeCache.txt, build.ninja,
// compile_commands.json name local paths). The web build runs it after linking.
//
//   node tools/web-site.mjs --build DIR --out DIR [--icons DIR]
//
// The icons come from DIR/beachblend-icons.js (the art code, under node) unless --icons names a
// folder of them. The worker's cache version is a digest of every other file's name and bytes,
// so any change to the game makes a new version and nothing else does. The folder is made beside
// the old one and swapped in whole.
import { promises as fs } from 'node:fs';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.join(here, '..', 'app', 'web');
const GAME_FILES = ['index.html', 'beachblend.js', 'beachblend.wasm', 'beachblend.data'];
export const ICONS = [
  { file: 'icons/icon-192.png', sizes: '192x192', purpose: 'any' },
  { file: 'icons/icon-512.png', sizes: '512x512', purpose: 'any' },
  { file: 'icons/icon-maskable-512.png', sizes: '512x512', purpose: 'maskable' },
  { file: 'icons/apple-touch-icon.png', sizes: '180x180', purpose: 'any' },
];

// The page's palette (app/web/index.html): sky blue, and the sand of the beach below.
export function manifest() {
  return {
    name: 'beachblend',
    short_name: 'beachblend',
    description: 'Run, blend and serve smoothies at the beach café.',
    start_url: './',
    scope: './',
    display: 'standalone',
    orientation: 'portrait',
    background_color: '#ffe3a3',
    theme_color: '#8cd1f8',
    icons: ICONS.map((i) => ({ src: i.file, sizes: i.sizes, type: 'image/png', purpose: i.purpose })),
  };
}

export function versionOf(files) {
  const h = createHash('sha256');
  for (const [name, bytes] of [...files].sort(([a], [b]) => (a < b ? -1 : 1))) {
    h.update(name + '\0' + bytes.length + '\0');
    h.update(bytes);
  }
  return h.digest('hex').slice(0, 16);
}

export async function makeSite({ build, out, icons }) {
  const files = new Map();
  for (const f of GAME_FILES) files.set(f, await fs.readFile(path.join(build, f)));
  const work = out + '.new';
  await fs.rm(work, { recursive: true, force: true });
  await fs.mkdir(path.join(work, 'icons'), { recursive: true });
  if (icons) {
    for (const i of ICONS) await fs.copyFile(path.join(icons, path.basename(i.file)), path.join(work, i.file));
  } else {
    // This emcc's loader takes node's fetch for a browser's and cannot fetch a file path.
    execFileSync(process.execPath, ['--no-experimental-fetch', path.join(build, 'beachblend-icons.js'),
                                    path.join(work, 'icons')], { stdio: 'inherit' });
  }
  for (const i of ICONS) files.set(i.file, await fs.readFile(path.join(work, i.file)));
  files.set('manifest.webmanifest', Buffer.from(JSON.stringify(manifest(), null, 2) + '\n'));
  const version = versionOf(files);
  const list = ['./', ...[...files.keys()].filter((f) => f !== 'index.html')];
  const worker = (await fs.readFile(path.join(source, 'sw.js'), 'utf8'))
    .replace('@VERSION@', version)
    .replace('@FILES@', JSON.stringify(list));
  files.set('sw.js', Buffer.from(worker));
  for (const [name, bytes] of files) await fs.writeFile(path.join(work, name), bytes);
  const old = out + '.old';
  await fs.rm(old, { recursive: true, force: true });
  await fs.rename(out, old).catch(() => {});
  await fs.rename(work, out);
  await fs.rm(old, { recursive: true, force: true });
  return version;
}

async function main() {
  const opt = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; ++i) {
    const key = { '--build': 'build', '--out': 'out', '--icons': 'icons' }[argv[i]];
    if (!key || i + 1 >= argv.length) {
      process.stderr.write('usage: node tools/web-site.mjs --build DIR --out DIR [--icons DIR]\n');
      process.exit(2);
    }
    opt[key] = path.resolve(argv[++i]);
  }
  if (!opt.build || !opt.out) {
    process.stderr.write('usage: node tools/web-site.mjs --build DIR --out DIR [--icons DIR]\n');
    process.exit(2);
  }
  try {
    const version = await makeSite(opt);
    process.stdout.write(`web site: ${opt.out} (version ${version})\n`);
  } catch (e) {
    process.stderr.write('web-site: ' + e.message + '\n');
    process.exit(1);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
