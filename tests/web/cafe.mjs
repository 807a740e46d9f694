// Browser check of a café visit played by touch: headless Chromium as a phone (390 x 844, touch)
// opens "Beach" over a store with cups on the shelves, walks the barista with real touch events on
// the floating joystick to the counter's pick-up area and then to a table that orders, sees cups
// delivered there, opens the store, sells a cup, and presses PLAY back to "Game Map". Fails on
// any page error.
//
//   node tests/web/cafe.mjs [--root build/web] [--shot FILE.png]
//
// The game's state is read through Module._beachblend_probe() (app/web/probe.cpp).
import { promises as fs } from 'node:fs';
import { openPhone, parseRootAndShot, probe, serveBuild } from './phone.mjs';

const kStepMs = 80;

function fail(message) {
  console.error('web cafe: FAILED: ' + message);
  process.exit(1);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  const opt = parseRootAndShot(process.argv.slice(2), fail);
  const started = Date.now();
  const { server, base } = await serveBuild(opt.root);
  const { browser, context } = await openPhone(fail);
  const errors = [];
  try {
    // A store with eight cups on the shelves and a level just finished (so a sale is worth 40),
    // written as the page's stored progress before the game starts.
    await context.addInitScript(() => {
      if (sessionStorage.getItem('cafe-seeded')) return;
      sessionStorage.setItem('cafe-seeded', '1');
      const put = (k, v) => localStorage.setItem('beachblend:' + k, v);
      put('RafSave', 'i:1');
      put('Raftakiler', 's:{"list":[6,2,0,0]}');
      put('Raflar', 'i:0');
      put('OyunOynadi', 'i:1');
      put('Money', 'i:100');
      put('Level', 'i:4');
    });
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(base + '?scene=Beach&no-ads');
    await page.waitForFunction(() => window.beachblend && (window.beachblend.frames > 30 || window.beachblend.error),
                               null, { timeout: 30000 }).catch(() => fail('no frames'));
    if (await page.evaluate(() => window.beachblend.error)) fail(await page.evaluate(() => window.beachblend.error));
    let state = await probe(page);
    if (state.scene !== 'Beach') fail('the page opened ' + state.scene);
    if (!state.barista || !state.pickup) fail('no barista or pick-up area in the probe');

    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }],
    });
    // Hold a finger down mid-screen and keep the stick pointed from the barista at the target
    // until `arrived` holds; the finger then lifts.
    const walk = async (what, target, arrived, limitMs = 20000) => {
      const x0 = 195, y0 = 500;
      await touch('touchStart', x0, y0);
      const t0 = Date.now();
      try {
        for (;;) {
          state = await probe(page);
          if (arrived(state)) return;
          if (Date.now() - t0 > limitMs) {
            fail(`the barista did not reach ${what} (barista at ${JSON.stringify(state.barista.position)})`);
          }
          const b = state.barista.css, t = target(state).css;
          if (b && t) {
            const dx = t.x - b.x, dy = t.y - b.y, d = Math.hypot(dx, dy) || 1;
            await touch('touchMove', x0 + 90 * dx / d, y0 + 90 * dy / d);
          }
          await sleep(kStepMs);
        }
      } finally {
        await touch('touchEnd', x0, y0);
      }
    };
    const distance = (a, b) => Math.hypot(a.position[0] - b.position[0], a.position[2] - b.position[2]);

    await walk('the pick-up area', (s) => s.pickup, (s) => distance(s.barista, s.pickup) < 0.6);
    await page.waitForFunction(() => { Module._beachblend_probe(); return window.beachblend.probed.tray >= 4; },
                               null, { timeout: 15000 })
      .catch(async () => fail('no cups jumped onto the tray (tray ' + (await probe(page)).tray + ')'));
    state = await probe(page);
    console.log(`web cafe: walked to the pick-up area by touch: ${state.tray} cups on the tray`);

    const ordering = state.tables.map((t, i) => ({ t, i })).filter(({ t }) => t.wanted > 0)
      .sort((a, b) => distance(a.t, state.barista) - distance(b.t, state.barista))[0];
    if (!ordering) fail('no table ordered');
    const table = (s) => s.tables[ordering.i];
    await walk(`table ${ordering.i}`, table, (s) => table(s).delivered > 0);
    await sleep(1500);
    state = await probe(page);
    console.log(`web cafe: walked to table ${ordering.i}: ${table(state).delivered} cups delivered, ` +
                `${table(state).wanted} still wanted, ${state.tray} on the tray`);

    const tap = async (pick, what) => {
      const buttons = await page.evaluate(() => window.beachblend.listButtons());
      const b = buttons.find((x) => x.interactable && x.width > 0 && pick(x));
      if (!b) fail(`no ${what} on screen (${buttons.map((x) => x.name).join(', ')})`);
      await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
      return b;
    };
    await tap((b) => b.name === 'SellButton', 'STORE button');
    await page.waitForFunction(() => { Module._beachblend_probe(); return window.beachblend.probed.storeOpen; },
                               null, { timeout: 15000 }).catch(() => fail('the store did not open'));
    await sleep(300);
    const before = (await probe(page)).money;
    const cup = await tap((b) => b.name.startsWith('Cup'), 'cup on a shelf');
    await page.waitForFunction((m) => { Module._beachblend_probe(); return window.beachblend.probed.money > m; },
                               before, { timeout: 10000 }).catch(() => fail(`selling ${cup.name} paid nothing`));
    await sleep(1800);  // the coins fly to the counter
    const after = (await probe(page)).money;
    console.log(`web cafe: opened the store and sold a cup: money ${before} -> ${after}`);
    if (after - before < 40) fail(`a sale after a finished level paid ${after - before}, not at least 40`);

    const png = await page.screenshot();
    if (opt.shot) await fs.writeFile(opt.shot, png);

    await tap((b) => b.name === 'Play', 'PLAY button of the store');
    await page.waitForFunction(() => window.beachblend.scene === 'Game Map', null, { timeout: 20000 })
      .catch(async () => fail('PLAY did not lead to Game Map (scene ' + await page.evaluate(() => window.beachblend.scene) + ')'));
    console.log('web cafe: PLAY led back to Game Map');
    if (errors.length) fail('the page logged errors: ' + errors.join(' | '));
    console.log(`web cafe: passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => fail(e.stack || String(e)));
