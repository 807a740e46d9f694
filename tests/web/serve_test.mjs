// The static server of the browser build: what it serves, with which type, and the request paths
// it refuses. Raw HTTP over a socket, so no client tidies a path before the server sees it.
//   node --test tests/web/serve_test.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { promises as fs } from 'node:fs';
import { gunzipSync } from 'node:zlib';
import { acceptsGzip, makeServer, mimeType, requestPath } from '../../tools/serve-web.mjs';
import { ICONS, makeSite } from '../../tools/web-site.mjs';

let dir, server, port;

before(async () => {
  dir = await fs.mkdtemp(path.join(os.tmpdir(), 'beachblend-serve-'));
  const root = path.join(dir, 'web');
  await fs.mkdir(path.join(root, 'sub'), { recursive: true });
  await fs.writeFile(path.join(root, 'index.html'), '<p>hi</p>');
  await fs.writeFile(path.join(root, 'beachblend.wasm'), Buffer.from([0, 97, 115, 109]));
  await fs.writeFile(path.join(root, 'beachblend.js'), 'var x;');
  await fs.writeFile(path.join(root, 'sub', 'a b.data'), 'data');
  // Outside the root: a sibling whose name starts like the root's, and a file reached by a link.
  await fs.mkdir(path.join(dir, 'web2'));
  await fs.writeFile(path.join(dir, 'web2', 'secret'), 'sibling');
  await fs.writeFile(path.join(dir, 'secret'), 'outside');
  await fs.symlink(dir, path.join(root, 'link'));
  server = makeServer(root);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  port = server.address().port;
});

after(async () => {
  await new Promise((resolve) => server.close(resolve));
  await fs.rm(dir, { recursive: true, force: true });
});

// Sends one request line as written (and any extra header lines) and returns the status, headers
// and body, as text and as bytes.
function raw(method, target, extra = '') {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.write(`${method} ${target} HTTP/1.1\r\nHost: x\r\n${extra}Connection: close\r\n\r\n`);
    });
    const chunks = [];
    socket.on('data', (c) => chunks.push(c));
    socket.on('error', reject);
    socket.on('end', () => {
      const bytes = Buffer.concat(chunks);
      const text = bytes.toString('latin1');
      const [head, ...rest] = text.split('\r\n\r\n');
      const [status, ...lines] = head.split('\r\n');
      const headers = {};
      for (const l of lines) {
        const i = l.indexOf(':');
        headers[l.slice(0, i).toLowerCase()] = l.slice(i + 1).trim();
      }
      const bodyBytes = bytes.subarray(bytes.indexOf('\r\n\r\n') + 4);
      resolve({ code: Number(status.split(' ')[1]), headers, body: rest.join('\r\n\r\n'), bodyBytes });
    });
  });
}

test('serves files with their types, index.html for the root', async () => {
  const cases = [
    ['/', 'text/html', '<p>hi</p>'],
    ['/index.html?v=3', 'text/html', '<p>hi</p>'],
    ['/beachblend.wasm', 'application/wasm', null],
    ['/beachblend.js', 'text/javascript', 'var x;'],
    ['/sub/a%20b.data', 'application/octet-stream', 'data'],
  ];
  for (const [target, type, body] of cases) {
    const r = await raw('GET', target);
    assert.equal(r.code, 200, target);
    assert.ok(r.headers['content-type'].startsWith(type), `${target}: ${r.headers['content-type']}`);
    if (body !== null) assert.equal(r.body, body, target);
  }
  const head = await raw('HEAD', '/beachblend.wasm');
  assert.equal(head.code, 200);
  assert.equal(head.headers['content-length'], '4');
  assert.equal(head.body, '');
});

test('sends gzip to a browser that accepts it, and only then', async () => {
  const big = 'var beachblend = 1;\n'.repeat(2000);
  await fs.writeFile(path.join(dir, 'web', 'big.js'), big);
  const zipped = await raw('GET', '/big.js', 'Accept-Encoding: gzip, deflate, br\r\n');
  assert.equal(zipped.code, 200);
  assert.equal(zipped.headers['content-encoding'], 'gzip');
  assert.equal(zipped.headers['vary'], 'Accept-Encoding');
  assert.equal(Number(zipped.headers['content-length']), zipped.bodyBytes.length);
  assert.ok(zipped.bodyBytes.length < big.length / 10, String(zipped.bodyBytes.length));
  assert.equal(gunzipSync(zipped.bodyBytes).toString(), big);

  const head = await raw('HEAD', '/big.js', 'Accept-Encoding: gzip\r\n');
  assert.equal(head.headers['content-length'], zipped.headers['content-length']);
  assert.equal(head.body, '');

  // A rebuilt file is compressed again, not served from the old copy.
  const rebuilt = big + 'var more;\n';
  await fs.writeFile(path.join(dir, 'web', 'big.js'), rebuilt);
  const again = await raw('GET', '/big.js', 'Accept-Encoding: gzip\r\n');
  assert.equal(gunzipSync(again.bodyBytes).toString(), rebuilt);

  for (const extra of ['', 'Accept-Encoding: identity\r\n', 'Accept-Encoding: gzip;q=0\r\n']) {
    const plain = await raw('GET', '/big.js', extra);
    assert.equal(plain.headers['content-encoding'], undefined, extra);
    assert.equal(plain.body, rebuilt, extra);
  }
});

test('acceptsGzip reads the header as browsers write it', () => {
  const cases = [
    ['gzip, deflate, br', true], ['br;q=1.0, gzip;q=0.8', true], ['*', true], ['x-gzip', true],
    ['identity', false], ['gzip;q=0', false], ['*;q=0', false], ['*, gzip;q=0', false],
    ['', false], [undefined, false], ['GZIP', true], ['deflate, *;q=0.1', true],
  ];
  for (const [header, expected] of cases) assert.equal(acceptsGzip(header), expected, String(header));
});

test('refuses paths that could leave the root', async () => {
  const refused = [
    '/../secret',
    '/sub/../../secret',
    '/%2e%2e/secret',
    '/%2E%2E%2Fsecret',
    '/sub/..%2f..%2fsecret',
    '/sub%5c..%5c..%5csecret',
    '/./index.html',
    '//etc/passwd',
    '/%2fetc/passwd',
    '/C:/Windows/win.ini',
    '/index.html%00.png',
    '/%E0%A4%A',
    'http://127.0.0.1/index.html',
    '../secret',
  ];
  for (const target of refused) {
    const r = await raw('GET', target);
    assert.equal(r.code, 400, target);
    assert.ok(!r.body.includes('outside') && !r.body.includes('<p>hi'), target);
  }
});

test('never lists folders or follows links out of the root', async () => {
  for (const target of ['/sub', '/sub/', '/link/secret', '/link/web2/secret', '/missing.js']) {
    const r = await raw('GET', target);
    assert.equal(r.code, 404, target);
    assert.ok(!r.body.includes('a b.data') && !r.body.includes('outside'), target);
  }
});

test('only GET and HEAD', async () => {
  for (const method of ['POST', 'PUT', 'DELETE']) {
    const r = await raw(method, '/index.html');
    assert.equal(r.code, 405, method);
    assert.equal(r.headers.allow, 'GET, HEAD');
  }
});

test('requestPath keeps plain paths and drops the query', () => {
  assert.equal(requestPath('/'), 'index.html');
  assert.equal(requestPath('/a/b.js?x=1#y'), 'a/b.js');
  assert.equal(requestPath('/caf%C3%A9.png'), 'café.png');
  assert.equal(requestPath('/..'), null);
});

test('the served folder holds only the game, with a manifest and a worker of its version', async () => {
  const build = path.join(dir, 'build');
  const icons = path.join(dir, 'icons');
  await fs.mkdir(icons, { recursive: true });
  await fs.mkdir(build, { recursive: true });
  for (const f of ['index.html', 'beachblend.js', 'beachblend.wasm', 'beachblend.data',
                   'CMakeCache.txt', 'build.ninja', 'compile_commands.json']) {
    await fs.writeFile(path.join(build, f), 'contents of ' + f);
  }
  for (const i of ICONS) await fs.writeFile(path.join(icons, path.basename(i.file)), 'png ' + i.file);
  const out = path.join(dir, 'site');
  const first = await makeSite({ build, out, icons });
  const listed = async () => (await fs.readdir(out, { recursive: true })).sort();
  assert.deepEqual(await listed(), ['beachblend.data', 'beachblend.js', 'beachblend.wasm', 'icons',
    ...ICONS.map((i) => i.file).sort(), 'index.html', 'manifest.webmanifest', 'sw.js'].sort());
  const manifest = JSON.parse(await fs.readFile(path.join(out, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.theme_color, '#8cd1f8');
  assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(),
                   ['180x180', '192x192', '512x512', '512x512']);
  assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));
  assert.equal(mimeType('manifest.webmanifest'), 'application/manifest+json; charset=utf-8');
  const worker = await fs.readFile(path.join(out, 'sw.js'), 'utf8');
  assert.match(worker, new RegExp(`const VERSION = '${first}';`));
  const files = JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1]);
  assert.deepEqual(files.sort(), ['./', 'beachblend.data', 'beachblend.js', 'beachblend.wasm',
    'manifest.webmanifest', ...ICONS.map((i) => i.file)].sort());
  // The same files make the same version; one changed byte makes another, and the folder is
  // swapped whole.
  assert.equal(await makeSite({ build, out, icons }), first);
  await fs.writeFile(path.join(build, 'beachblend.wasm'), 'contents of beachblend.wasX');
  const second = await makeSite({ build, out, icons });
  assert.notEqual(second, first);
  assert.equal(await fs.readFile(path.join(out, 'beachblend.wasm'), 'utf8'), 'contents of beachblend.wasX');
  assert.deepEqual((await fs.readdir(dir)).filter((f) => f.startsWith('site')), ['site']);
});
