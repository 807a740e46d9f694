#!/usr/bin/env node
// A small static file server for the browser build (./play --web, the browser test).
//
//   node tools/serve-web.mjs [--root DIR] [--port N] [--host H]
//
// Serves DIR (default build/web/site, the folder of only what the game needs) on 127.0.0.1:8080 unless told otherwise. Only GET and HEAD; "/"
// is index.html; folders are never listed. A request path must be a plain path inside DIR: ".."
// or "." segments, backslashes, NUL, absolute-form targets and encoded tricks are refused with
// 400, and a file whose real path (after links) is outside DIR is not found. Text, wasm and data
// go gzipped to a browser that accepts it (a phone on the local network downloads a third).
import { createServer } from 'node:http';
import { promises as fs, createReadStream } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { gzip } from 'node:zlib';

const gzipAsync = promisify(gzip);
// Images are compressed already; everything else the build writes shrinks well.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.css', '.svg',
                              '.ttf', '.txt', '.map', '.webmanifest']);

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.map': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
};

export function mimeType(file) {
  return MIME[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

// The relative file path a request target names, or null when it is not a plain path.
export function requestPath(target) {
  if (typeof target !== 'string' || !target.startsWith('/') || target.startsWith('//')) return null;
  const raw = target.split(/[?#]/, 1)[0];
  let decoded;
  try {
    decoded = decodeURIComponent(raw);
  } catch {
    return null;
  }
  if (/[\\\0]/.test(decoded) || decoded.startsWith('//')) return null;
  const segments = decoded.split('/').slice(1);
  if (segments.some((s) => s === '..' || s === '.')) return null;
  if (/^[a-zA-Z]:/.test(segments[0] || '')) return null;  // a drive letter
  const rel = segments.join('/');
  return rel === '' ? 'index.html' : rel;
}

// Whether an Accept-Encoding header admits gzip ("gzip", "gzip;q=0.5", "*"; not "gzip;q=0").
export function acceptsGzip(header) {
  if (typeof header !== 'string') return false;
  let gzipQ = null;
  let anyQ = null;
  for (const part of header.split(',')) {
    const [coding, ...params] = part.trim().toLowerCase().split(';').map((x) => x.trim());
    let q = 1;
    for (const p of params) {
      const m = /^q=([0-9.]+)$/.exec(p);
      if (m) q = Number(m[1]);
    }
    if (coding === 'gzip' || coding === 'x-gzip') gzipQ = q;
    else if (coding === '*') anyQ = q;
  }
  return (gzipQ ?? anyQ ?? 0) > 0;
}

// Compressed bodies by file, made again when the file changes (a rebuild under a running server).
// The promise is kept, so requests that arrive while a file is being compressed share the work.
const gzipped = new Map();
function gzippedBody(found) {
  const cached = gzipped.get(found.file);
  if (cached && cached.mtimeMs === found.mtimeMs && cached.size === found.size) return cached.body;
  const body = fs.readFile(found.file).then((data) => gzipAsync(data, { level: 9 }));
  gzipped.set(found.file, { mtimeMs: found.mtimeMs, size: found.size, body });
  body.catch(() => {  // a failed read is tried again next time
    if (gzipped.get(found.file)?.body === body) gzipped.delete(found.file);
  });
  return body;
}

// The real path of the file to send, or null (not found, a folder, or outside the root).
export async function resolveFile(root, rel) {
  const realRoot = await fs.realpath(root);
  const candidate = path.resolve(realRoot, rel);
  let real;
  try {
    real = await fs.realpath(candidate);
  } catch {
    return null;
  }
  if (real !== realRoot && !real.startsWith(realRoot + path.sep)) return null;
  const stat = await fs.stat(real);
  return stat.isFile() ? { file: real, size: stat.size, mtimeMs: stat.mtimeMs } : null;
}

export function makeServer(root) {
  return createServer(async (req, res) => {
    const send = (code, text) => {
      res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(req.method === 'HEAD' ? undefined : text + '\n');
    };
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.setHeader('Allow', 'GET, HEAD');
        return send(405, 'method not allowed');
      }
      const rel = requestPath(req.url);
      if (rel === null) return send(400, 'bad path');
      const found = await resolveFile(root, rel);
      if (!found) return send(404, 'not found');
      const headers = {
        'Content-Type': mimeType(found.file),
        'Content-Length': found.size,
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
      };
      if (COMPRESSIBLE.has(path.extname(found.file).toLowerCase())) {
        headers['Vary'] = 'Accept-Encoding';
        if (acceptsGzip(req.headers['accept-encoding'])) {
          const body = await gzippedBody(found);
          headers['Content-Encoding'] = 'gzip';
          headers['Content-Length'] = body.length;
          res.writeHead(200, headers);
          return res.end(req.method === 'HEAD' ? undefined : body);
        }
      }
      res.writeHead(200, headers);
      if (req.method === 'HEAD') return res.end();
      createReadStream(found.file)
        .on('error', () => res.destroy())
        .pipe(res);
    } catch {
      if (!res.headersSent) send(500, 'server error');
      else res.destroy();
    }
  });
}

function usage() {
  return 'usage: node tools/serve-web.mjs [--root DIR] [--port N] [--host H]\n';
}

export function parseArgs(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const opt = { root: path.join(here, '..', 'build', 'web', 'site'), port: 8080, host: '127.0.0.1' };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(a + ' needs a value');
      return argv[++i];
    };
    if (a === '--root') opt.root = path.resolve(value());
    else if (a === '--host') opt.host = value();
    else if (a === '--port') {
      const v = value();
      if (!/^\d+$/.test(v) || Number(v) > 65535) throw new Error('--port needs 0 to 65535, got ' + v);
      opt.port = Number(v);
    } else if (a === '--help' || a === '-h') opt.help = true;
    else throw new Error('unknown flag ' + a);
  }
  return opt;
}

async function main() {
  let opt;
  try {
    opt = parseArgs(process.argv.slice(2));
  } catch (e) {
    process.stderr.write('serve-web: ' + e.message + '\n\n' + usage());
    process.exit(2);
  }
  if (opt.help) {
    process.stdout.write(usage());
    return;
  }
  try {
    if (!(await fs.stat(opt.root)).isDirectory()) throw new Error();
  } catch {
    process.stderr.write('serve-web: ' + opt.root + ' is not a folder (build the web version first)\n');
    process.exit(1);
  }
  const server = makeServer(opt.root);
  server.on('error', (e) => {
    process.stderr.write('serve-web: cannot listen on ' + opt.host + ':' + opt.port + ': ' + e.message + '\n');
    process.exit(1);
  });
  server.listen(opt.port, opt.host, () => {
    const { port } = server.address();
    const host = opt.host.includes(':') ? '[' + opt.host + ']' : opt.host;
    process.stdout.write('serving ' + opt.root + ' at http://' + host + ':' + port + '/\n');
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
