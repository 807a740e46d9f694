// Frame rates and start-up of the web build in headless Chromium on a phone-sized touch screen
// (390 × 844 CSS pixels at 2×), measured side by side in one browser session: a baseline page of
// 300 lit instanced cubes, the start screen, and (with ?autoplay=1) the busiest fight of the
// first level; then the time to the first frame over several loads. Prints the figures; fails
// only when a page does not run.
//
//   node tests/web/frame_rates.mjs [--root build/web] [--seconds 3] [--loads 5]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPhone, serveBuild } from './phone.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

function fail(message) {
  console.error('frame rates: FAILED: ' + message);
  process.exit(1);
}

function parseArgs(argv) {
  const opt = { root: path.join(here, '..', '..', 'build', 'web'), seconds: 3, loads: 5 };
  for (let i = 0; i < argv.length; ++i) {
    const value = () => {
      if (i + 1 >= argv.length) fail(argv[i] + ' needs a value');
      return argv[++i];
    };
    const number = () => {
      const v = Number(value());
      if (!(v > 0)) fail(argv[i - 1] + ' needs a positive number');
      return v;
    };
    if (argv[i] === '--root') opt.root = path.resolve(value());
    else if (argv[i] === '--seconds') opt.seconds = number();
    else if (argv[i] === '--loads') opt.loads = Math.round(number());
    else fail('unknown flag ' + argv[i]);
  }
  return opt;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Frames per second of `counter` (an expression the page evaluates) over `seconds`, while
// `still()` (evaluated in the page) holds.
async function fps(page, counter, seconds, still = 'true') {
  const f0 = await page.evaluate(counter);
  const t0 = Date.now();
  while (Date.now() - t0 < seconds * 1000 && await page.evaluate(still))
    await new Promise((r) => setTimeout(r, 100));
  const f1 = await page.evaluate(counter);
  return (f1 - f0) / ((Date.now() - t0) / 1000);
}

async function main() {
  const opt = parseArgs(process.argv.slice(2));
  const { server, base } = await serveBuild(opt.root);
  const { browser, context } = await openPhone(fail);
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    // The baseline is served from the same origin, beside the game.
    await page.route('**/baseline-cubes.html', (r) => r.fulfill({ path: path.join(here, 'cubes.html') }));
    const frames = 'window.beachblend ? window.beachblend.frames : 0';
    const gameUp = (p) => p.waitForFunction(() => window.beachblend && window.beachblend.frames > 0,
                                            null, { timeout: 60000 });

    await page.goto(base + 'baseline-cubes.html');
    await page.waitForFunction(() => window.cubes && window.cubes.frames > 10, null, { timeout: 60000 })
      .catch(() => fail('the baseline page drew nothing'));
    const cubes = await fps(page, 'window.cubes.frames', opt.seconds);
    console.log(`frame rates: baseline, 300 lit instanced cubes: ${cubes.toFixed(1)} fps`);

    await page.goto(base + '?no-ads');
    await gameUp(page).catch(() => fail('the start screen drew nothing: ' + errors.join(' | ')));
    await new Promise((r) => setTimeout(r, 1000));  // past the first frames' one-off work
    const start = await fps(page, frames, opt.seconds);
    console.log(`frame rates: start screen: ${start.toFixed(1)} fps (${(start / cubes).toFixed(2)} of the baseline)`);

    await page.goto(base + '?no-ads&autoplay=1');
    await gameUp(page).catch(() => fail('the autoplayed level drew nothing'));
    await page.waitForFunction(() => window.beachblend.fighting, null, { timeout: 180000 })
      .catch(() => fail('the bot did not reach the fight'));
    const crowd = await page.evaluate(() => window.beachblend.crowd);
    const fight = await fps(page, frames, opt.seconds, 'window.beachblend.fighting');
    console.log(`frame rates: busiest fight (${crowd} figures): ${fight.toFixed(1)} fps ` +
                `(${(fight / cubes).toFixed(2)} of the baseline)`);

    // Each load in a page of its own, as a player's first visit (the files come from the
    // browser's cache after the first).
    await page.close();
    const firsts = [];
    let last = null;
    for (let i = 0; i < opt.loads; ++i) {
      if (last) await last.close();
      last = await context.newPage();
      await last.goto(base + '?no-ads');
      await gameUp(last);
      firsts.push(await last.evaluate(() => window.beachblend.firstFrameMs));
    }
    const steps = await last.evaluate(() => {
      const n = performance.getEntriesByType('navigation')[0];
      const r = (name) => performance.getEntriesByType('resource').find((e) => e.name.endsWith(name));
      const out = [['page', n.domContentLoadedEventEnd]];
      for (const f of ['beachblend.js', 'beachblend.data', 'beachblend.wasm'])
        if (r(f)) out.push([f, r(f).responseEnd]);
      for (const m of performance.getEntriesByType('mark'))
        if (m.name.startsWith('beachblend:')) out.push([m.name.slice(11), m.startTime]);
      out.push(['first frame', window.beachblend.firstFrameMs]);
      return out;
    });
    console.log('frame rates: the last load: ' + steps.map(([k, t]) => `${k} ${t.toFixed(0)}`).join(', ') + ' ms');
    console.log(`frame rates: first frame after ${median(firsts).toFixed(0)} ms (median of ` +
                `${opt.loads} loads: ${firsts.map((m) => m.toFixed(0)).join(', ')})`);
    if (errors.length) fail('the page logged errors: ' + errors.join(' | '));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => fail(e.stack || String(e)));
