// What the browser scripts share: the web build served on loopback, and headless Chromium as a
// phone (390 × 844 CSS pixels at 2×, touch). Chromium comes from $BEACHBLEND_CHROMIUM or
// `chromium` on PATH; none is ever downloaded.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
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
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  return { browser, context };
}
