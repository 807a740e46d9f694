// Browser smoke test of the web build: headless Chromium on a phone-sized touch screen opens the
// served page, waits for frames, taps a button, and checks that the page saw the click and a
// sound start and that the picture is not blank. Prints the time to the first frame. On the
// runner level it holds and drags the play area and checks that the run starts; losing focus
// pauses the game. The whole game by touch is tests/web/journey.mjs.
//
//   node tests/web/smoke.mjs [--root build/web] [--scene NAME] [--shot FILE.png]
//
// Chromium comes from $BEACHBLEND_CHROMIUM or `chromium` on PATH; none is ever downloaded. The
// tap is required when the scene has a button (the showroom has one); a scene without any is
// reported and only drawn.
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPhone, serveBuild } from './phone.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const kTimeoutMs = 60000;

function fail(message) {
  console.error('web smoke: FAILED: ' + message);
  process.exit(1);
}

function parseArgs(argv) {
  const opt = { root: path.join(here, '..', '..', 'build', 'web'), scene: '', shot: '' };
  for (let i = 0; i < argv.length; ++i) {
    const value = () => {
      if (i + 1 >= argv.length) fail(argv[i] + ' needs a value');
      return argv[++i];
    };
    if (argv[i] === '--root') opt.root = path.resolve(value());
    else if (argv[i] === '--scene') opt.scene = value();
    else if (argv[i] === '--shot') opt.shot = path.resolve(value());
    else fail('unknown flag ' + argv[i]);
  }
  return opt;
}

// Mean and spread of the screenshot's pixels, decoded in the page itself (no PNG library here).
async function pixelStats(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let n = 0, sum = 0, sq = 0;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4 * 7) {  // every 7th pixel is plenty
      const v = 0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2];
      sum += v;
      sq += v * v;
      ++n;
      if (colours.size < 64) colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    }
    const mean = sum / n;
    return { width: c.width, height: c.height, mean, variance: sq / n - mean * mean,
             colours: colours.size };
  }, png.toString('base64'));
}

async function main() {
  const opt = parseArgs(process.argv.slice(2));
  for (const f of ['index.html', 'beachblend.js', 'beachblend.wasm', 'beachblend.data']) {
    try {
      await fs.access(path.join(opt.root, f));
    } catch {
      fail(`${path.join(opt.root, f)} is missing: build the web version first`);
    }
  }
  const { server, base } = await serveBuild(opt.root);
  const url = base + (opt.scene ? '?scene=' + encodeURIComponent(opt.scene) : '');

  const { browser, context } = await openPhone(fail);
  const errors = [];
  try {
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(url);

    // Frames must start and keep coming.
    try {
      await page.waitForFunction(() => window.beachblend && (window.beachblend.frames > 0 ||
                                                             window.beachblend.error),
                                 null, { timeout: kTimeoutMs });
    } catch {
      fail('no frame within ' + kTimeoutMs / 1000 + ' s' + (errors.length ? ': ' + errors.join(' | ') : ''));
    }
    const first = await page.evaluate(() => ({ ...window.beachblend, buttons: undefined }));
    if (first.error) fail('the page reported: ' + first.error);
    const f0 = first.frames;
    const t0 = Date.now();
    await page.waitForFunction((n) => window.beachblend.frames >= n + 10, f0, { timeout: kTimeoutMs })
      .catch(() => fail('frames stopped at ' + f0));
    const rate = (await page.evaluate(() => window.beachblend.frames) - f0) / ((Date.now() - t0) / 1000);
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, css: c.clientWidth + 'x' + c.clientHeight };
    });
    console.log(`web smoke: scene ${first.scene}, canvas ${size.width}x${size.height} ` +
                `(CSS ${size.css}), first frame ${first.firstFrameMs.toFixed(0)} ms after navigation start, ` +
                `${rate.toFixed(1)} fps (tests/web/frame_rates.mjs measures it properly)`);
    if (size.width !== 780 || size.height !== 1688)
      fail(`the drawing buffer is ${size.width}x${size.height}, not CSS size x devicePixelRatio (780x1688)`);

    const png = await page.screenshot();
    if (opt.shot) await fs.writeFile(opt.shot, png);
    const stats = await pixelStats(page, png);
    if (stats.variance < 20 || stats.colours < 3)
      fail(`the screenshot looks blank (variance ${stats.variance.toFixed(1)}, ${stats.colours} colours)`);
    console.log(`web smoke: screenshot ${stats.width}x${stats.height}, luminance variance ` +
                `${stats.variance.toFixed(0)}, ${stats.colours}${stats.colours >= 64 ? '+' : ''} colours`);

    if (first.scene === 'Game Map') {
      // Touch and hold the play area, drag a little: the level starts and the runner runs.
      const cdp = await context.newCDPSession(page);
      const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }],
      });
      const x0 = 195, y0 = 520;
      await touch('touchStart', x0, y0);
      for (let i = 1; i <= 30; i++) {
        await new Promise((r) => setTimeout(r, 50));
        await touch('touchMove', x0 + Math.sin(i / 5) * 30, y0);
      }
      await page.waitForFunction(() => window.beachblend.started && window.beachblend.runnerZ > 3,
                                 null, { timeout: 15000 })
        .catch(async () => fail('holding the play area did not start the run (' +
          JSON.stringify(await page.evaluate(() => ({ started: window.beachblend.started, z: window.beachblend.runnerZ }))) + ')'));
      await touch('touchEnd', x0, y0);
      const run = await page.evaluate(() => ({ z: window.beachblend.runnerZ, sounds: window.beachblend.soundsStarted }));
      if (run.sounds < 1) fail('the level started no sound');
      console.log(`web smoke: held the play area: the run started, runner at z ${run.z.toFixed(1)}, ` +
                  `${run.sounds} sounds started`);
    }

    // Tap the first interactable button at its centre.
    const buttons = await page.evaluate(() => window.beachblend.listButtons());
    const target = buttons.find((b) => b.interactable && b.width > 0 && b.height > 0);
    if (first.scene === 'Game Map') {
      // The start screen's buttons hide once the run is under way.
    } else if (target) {
      const x = target.x + target.width / 2, y = target.y + target.height / 2;
      await page.touchscreen.tap(x, y);
      await page.waitForFunction(() => window.beachblend.clicks > 0, null, { timeout: 10000 })
        .catch(() => fail(`tapped "${target.name}" at (${x.toFixed(0)}, ${y.toFixed(0)}) but the page saw no click`));
      await page.waitForFunction(() => window.beachblend.soundsStarted > 0, null, { timeout: 10000 })
        .catch(() => fail(`the click on "${target.name}" started no sound`));
      console.log(`web smoke: tapped "${target.name}": click and sound reported`);
    } else if (first.scene === 'Showroom') {
      fail('the showroom has no button on screen to tap');
    } else {
      console.log(`web smoke: scene ${first.scene} has no button; tap not checked`);
    }

    // Losing focus pauses the loop; getting it back resumes it.
    const paused = await page.evaluate(async () => {
      window.dispatchEvent(new Event('blur'));
      await new Promise((r) => setTimeout(r, 100));
      const at = window.beachblend.frames;
      await new Promise((r) => setTimeout(r, 500));
      return { at, later: window.beachblend.frames };
    });
    if (paused.later !== paused.at) fail(`frames went on without focus (${paused.at} -> ${paused.later})`);
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await page.waitForFunction((n) => window.beachblend.frames > n + 5, paused.later, { timeout: 10000 })
      .catch(() => fail('frames did not resume after focus came back'));
    console.log('web smoke: paused without focus, resumed with it');

    if (errors.length) fail('the page logged errors: ' + errors.join(' | '));
    console.log('web smoke: passed');
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => fail(e.stack || String(e)));
