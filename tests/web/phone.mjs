// What the browser scripts share: the web build served on loopback, and headless Chromium as a
// phone (390 × 844 CSS pixels at 2×, touch). Chromium comes from $BEACHBLEND_CHROMIUM or
// `chromium` on PATH; none is ever downloaded.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { makeServer } from '../../tools/serve-web.mjs';

function findChromium(fail) {
  if (process.env.BEACHBLEND_CHROMIUM) return process.env.BEACHBLEND_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    fail('no chromium on PATH (install the Debian package chromium, or set BEACHBLEND_CHROMIUM)');
  }
}

// Serves `root` on a free loopback port: { server, base } with base ending in '/'.
export async function serveBuild(root) {
  const server = makeServer(root);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, base: `http://127.0.0.1:${server.address().port}/` };
}

// { browser, context }: the caller closes the browser. `fail(message)` reports and exits.
export async function openPhone(fail) {
  const browser = await chromium.launch({
    executablePath: findChromium(fail),
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--enable-unsafe-swiftshader'],
  });
  return { browser, context: await newPhoneContext(browser) };
}

// Another profile of the same phone: its own storage, worker and cache.
export function newPhoneContext(browser) {
  return browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
}

// A page of `context` whose errors (thrown or logged) go into `errors`, each after `label`.
export async function openPage(context, errors, label) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(`${label}: ${e}`));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`${label}: ${m.text()}`);
  });
  return page;
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game frame of an event trace line (one JSON object per line, ?trace=1), or NaN.
export function lineFrame(line) {
  const m = /^\{"f":(\d+),/.exec(line);
  return m ? Number(m[1]) : NaN;
}

// The trace's event lines up to frame `last`.
export const traceUpTo = (text, last) => text.split('\n').filter((l) => lineFrame(l) <= last);

// The line naming the sound device is written when each page starts, in the frame a replay
// starts at; it is each platform's own and no part of a run.
export const isRunLine = (line) => !line.includes('"text":"Audio: ');

// Where two traces' lines part, for a failure message, or '' when they are the same.
export function traceMismatch(want, got) {
  let at = want.findIndex((l, i) => l !== got[i]);
  if (at < 0 && got.length === want.length) return '';
  if (at < 0) at = want.length;  // one ends where the other goes on
  const then = (lines) => lines.slice(at + 1, at + 4).join(' ');
  return `line ${at} (${want.length} against ${got.length}): ${want[at]} / ${got[at]}; ` +
         `then ${then(want)} / ${then(got)}`;
}

// The flags of the checks that take only a served folder and a screenshot: --root DIR and
// --shot FILE.png.
export function parseRootAndShot(argv, fail) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const opt = { root: path.join(here, '..', '..', 'build', 'web'), shot: '' };
  for (let i = 0; i < argv.length; ++i) {
    const value = () => {
      if (i + 1 >= argv.length) fail(argv[i] + ' needs a value');
      return argv[++i];
    };
    if (argv[i] === '--root') opt.root = path.resolve(value());
    else if (argv[i] === '--shot') opt.shot = path.resolve(value());
    else fail('unknown flag ' + argv[i]);
  }
  return opt;
}

// The game's state from Module._beachblend_probe() (app/web/probe.cpp), each object's screen
// point also given in CSS pixels from the page's top-left (`css`).
export async function probe(page) {
  return page.evaluate(() => {
    Module._beachblend_probe();
    const p = window.beachblend.probed;
    const r = document.getElementById('canvas').getBoundingClientRect();
    const objects = [p.barista, p.pickup, p.advertClose, ...(p.tables || []),
                     ...Object.values(p.objects || {})];
    for (const o of objects) {
      if (o && o.screen) {
        o.css = { x: r.left + o.screen[0] * r.width / p.buffer[0],
                  y: r.top + (p.buffer[1] - o.screen[1]) * r.height / p.buffer[1] };
      }
    }
    return p;
  });
}
