// The whole game in one fresh browser profile, as a player on a phone (390 × 844, touch) goes
// through it: the page comes under its worker; the first level is played by touch (the game's
// bot decides, and each of its finger movements is dispatched as a touch event on the canvas)
// through both chapters to the result screen, where "Share run" makes a link; NEXT, then the
// start screen's CAFE button to the café (an advert on the way is closed by its button); the
// barista walks by the joystick to the pick-up area and to a table that orders, the store sells
// a cup, PLAY goes back to the level. A reload finds the progress; offline (the browser's network
// emulation) a reload starts the game from the cache with the same progress. A second profile
// opens the share link and watches the run replay to the same result (the same event trace, up
// to the result screen). No page error in any step.
//
//   node tests/web/journey.mjs [--root build/web/site] [--shot FILE.png]
//
// --shot keeps a picture of the café's store. With BEACHBLEND_WEB_DUMP=DIR a button that never
// comes leaves DIR/journey-fail.png and the page's event trace, DIR/journey-fail.jsonl; the
// shared run is kept as DIR/journey-run.bbr.
import { promises as fs } from 'node:fs';
import { inflateRawSync } from 'node:zlib';
import {
  isRunLine, newPhoneContext, openPage, openPhone, parseRootAndShot, probe, serveBuild, sleep,
  traceMismatch, traceUpTo,
} from './phone.mjs';

// The bot's level plays at the browser's pace; a slow software-drawn one runs it at a fraction
// of real time.
const kLevelTimeoutMs = 420000;
const kTimeoutMs = 60000;
const kWalkStepMs = 80;

const t0 = Date.now();
const stamp = () => ((Date.now() - t0) / 1000).toFixed(0).padStart(3) + ' s';
const say = (text) => console.log(`[${stamp()}] web journey: ${text}`);

function fail(message) {
  console.error(`[${stamp()}] web journey: FAILED: ${message}`);
  process.exit(1);
}

// Touch events on the canvas for every finger movement the page's bot asks for
// (?autoplay=touch), dispatched each animation frame, so the level is played through the
// page's own touch handling.
function touchTheBotsFinger() {
  const pump = () => {
    const queue = (window.Module && Module.botTouches) || [];
    if (window.Module) Module.botTouches = [];
    const canvas = document.getElementById('canvas');
    for (const [type, x, y] of queue) {
      const touch = new Touch({ identifier: 1, target: canvas, clientX: x, clientY: y });
      const ended = type === 'touchend';
      canvas.dispatchEvent(new TouchEvent(type, {
        bubbles: true, cancelable: true, touches: ended ? [] : [touch],
        targetTouches: ended ? [] : [touch], changedTouches: [touch],
      }));
      window.botTouchCount = (window.botTouchCount || 0) + 1;
    }
    requestAnimationFrame(pump);
  };
  requestAnimationFrame(pump);
}

const waitFor = (page, fn, arg, what, timeout = kTimeoutMs) =>
  page.waitForFunction(fn, arg, { timeout, polling: 100 }).catch(async () =>
    fail(`timed out waiting for ${what} (scene ${await page.evaluate(() => window.beachblend.scene)})`));

// The interactable button named `name` on screen, or null.
const findButton = (page, name) => page.evaluate((n) =>
  window.beachblend.listButtons().find((b) => b.name === n && b.interactable && b.width > 0) || null, name);

async function tapButton(page, name, timeout = kTimeoutMs) {
  await page.waitForFunction((n) => window.beachblend.listButtons().some((b) => b.name === n &&
    b.interactable && b.width > 0), name, { timeout, polling: 100 }).catch(async () => {
    const shown = await page.evaluate(() => window.beachblend.listButtons()
      .map((b) => b.name + (b.interactable ? '' : ' (off)')).join(', '));
    if (process.env.BEACHBLEND_WEB_DUMP) {
      await page.screenshot({ path: process.env.BEACHBLEND_WEB_DUMP + '/journey-fail.png' });
      await fs.writeFile(process.env.BEACHBLEND_WEB_DUMP + '/journey-fail.jsonl',
                         await page.evaluate(() => window.beachblend.trace()));
    }
    fail(`no ${name} button to tap; on screen: ${shown}`);
  });
  const b = await findButton(page, name);
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
  return b;
}

// Waits for `scene` after a tap on `button`, closing by its button an advert shown on the way.
async function arriveAt(page, scene, button) {
  for (const limit = Date.now() + kTimeoutMs; ;) {
    const s = await probe(page);
    if (s.scene === scene) break;
    if (Date.now() > limit) fail(`${button} did not lead to ${scene} (scene ${s.scene})`);
    if (s.advertClose && s.advertClose.css) {
      await page.touchscreen.tap(s.advertClose.css.x, s.advertClose.css.y);
      say(`closed the advert shown after ${button}`);
      await sleep(500);
    }
    await sleep(200);
  }
  await waitFor(page, () => window.beachblend.frames > 30, null, scene);
}

async function main() {
  const opt = parseRootAndShot(process.argv.slice(2), fail);
  const { server, base } = await serveBuild(opt.root);
  const { browser, context } = await openPhone(fail);
  const errors = [];
  try {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
    await context.addInitScript(touchTheBotsFinger);
    const page = await openPage(context, errors, 'player');

    // 1. A level by touch, to its result screen.
    await page.goto(base + '?autoplay=touch&levels=1&seed=1&trace=1');
    await waitFor(page, () => window.beachblend.frames > 5 && navigator.serviceWorker.controller,
                  null, 'the first frames under the worker');
    say(`the page is under its worker (version ${await page.evaluate(() => window.beachblend.version)})`);
    await waitFor(page, () => window.beachblend.stack && window.beachblend.stack.walking, null,
                  'the stack chapter', kLevelTimeoutMs);
    // The chain walks and is steered by the bot's finger.
    const chain = await page.evaluate(() => window.beachblend.stack);
    if (chain.cups < 1) fail('the stack chapter began with no cups in the chain');
    const xs = [chain.x];
    let now = chain;
    for (let i = 0; i < 20 && now.walking; ++i) {
      await sleep(250);
      now = await page.evaluate(() => window.beachblend.stack);
      xs.push(now.x);
    }
    const sideways = Math.max(...xs) - Math.min(...xs);
    say(`the stack chapter began with ${chain.cups} cups; the chain walked from z ` +
        `${chain.z.toFixed(1)} to ${now.z.toFixed(1)} and was steered over ${sideways.toFixed(2)} units`);
    if (!(now.z > chain.z + 1)) fail('the chain did not walk');
    if (!(sideways > 0.05)) fail('the chain was not steered');
    await tapButton(page, 'Share', kLevelTimeoutMs);
    await waitFor(page, () => window.beachblend.sharedLink, null, 'the share link');
    const link = await page.evaluate(() => window.beachblend.sharedLink);
    if (!link.startsWith(base + '#run=')) fail('the share link is ' + link.slice(0, 80));
    const copied = await page.evaluate(() => navigator.clipboard.readText()).catch(() => '');
    if (copied !== link) fail('the link was not copied');
    const touches = await page.evaluate(() => window.botTouchCount || 0);
    if (touches < 100) fail(`the level was played with only ${touches} touch events`);
    // The level's trace, kept before the reloads below start the page afresh.
    const recorded = await page.evaluate(() => window.beachblend.trace());
    const replay = inflateRawSync(Buffer.from(link.split('#run=')[1], 'base64url'));
    if (process.env.BEACHBLEND_WEB_DUMP) {
      await fs.writeFile(process.env.BEACHBLEND_WEB_DUMP + '/journey-run.bbr', replay);
    }
    const finished = await probe(page);
    say(`level 1 played by ${touches} touch events to the result screen; "Share run" made a ` +
        `${link.length}-character link (a replay of ${replay.length} bytes); level ${finished.level}, ` +
        `money ${finished.money}`);
    if (finished.level !== 2) fail(`the finished level left the stored level at ${finished.level}`);

    // 2. On to the café by the start screen's button; an advert on the way is closed.
    await tapButton(page, 'Next');
    await waitFor(page, () => window.beachblend.scene === 'Game Map' && window.beachblend.frames > 0 &&
      window.beachblend.listButtons().some((b) => b.name === 'CafeButton'), null, 'the next level');
    await sleep(300);  // the start screen settles before a player's finger finds the button
    await tapButton(page, 'CafeButton');
    await arriveAt(page, 'Beach', 'CAFE');
    await sleep(500);
    await visitCafe(context, page, opt);
    await arriveAt(page, 'Game Map', 'PLAY');
    await waitFor(page, () => window.beachblend.listButtons().some((b) => b.name === 'CafeButton'), null,
                  'the start screen');
    const kept = await probe(page);
    say(`PLAY led back to the level: level ${kept.level}, money ${kept.money}`);

    // 3. A reload finds the progress; so does one offline, from the cache.
    const progress = (s) => `level ${s.level}, money ${s.money}`;
    await page.goto(base);
    await waitFor(page, () => window.beachblend.frames > 5, null, 'the page after a reload');
    const reloaded = await probe(page);
    if (progress(reloaded) !== progress(kept)) fail(`after a reload: ${progress(reloaded)}, not ${progress(kept)}`);
    await context.setOffline(true);
    await page.reload();
    await waitFor(page, () => window.beachblend.frames > 5, null, 'the page offline');
    const offline = await probe(page);
    if (progress(offline) !== progress(kept)) fail(`offline: ${progress(offline)}, not ${progress(kept)}`);
    const firstFrameMs = await page.evaluate(() => window.beachblend.firstFrameMs);
    say(`a reload found ${progress(reloaded)}; offline the game started from the cache in ` +
        `${firstFrameMs.toFixed(0)} ms to its first frame, with the same progress`);
    await context.setOffline(false);
    await page.close();

    // 4. The share link in another profile: the run replays to the same result.
    const other = await newPhoneContext(browser);
    const viewer = await openPage(other, errors, 'viewer');
    await viewer.goto(base + '?trace=1&replay-speed=8' + link.slice(link.indexOf('#')));
    await waitFor(viewer, () => window.beachblend.replaying && window.beachblend.frames > 0, null,
                  'the replay to start');
    const badge = await viewer.evaluate(() => document.getElementById('replay-badge').textContent);
    if (badge !== 'Replay — tap to play') fail('the badge reads: ' + badge);
    await waitFor(viewer, () => !window.beachblend.replaying, null, 'the replay to end', kLevelTimeoutMs);
    const last = await viewer.evaluate(() => window.beachblend.replayFrames);
    const want = traceUpTo(recorded, last).filter(isRunLine);
    const got = traceUpTo(await viewer.evaluate(() => window.beachblend.trace()), last).filter(isRunLine);
    const mismatch = traceMismatch(want, got);
    if (mismatch) fail(`the replay's trace (recorded / replayed) parts at ${mismatch}`);
    if (!want.some((l) => l.includes('"ev":"scene"'))) fail('the recorded trace holds no scene load');
    const result = await viewer.evaluate(() => window.beachblend.listButtons()
      .some((b) => b.name === 'Share' && b.width > 0));
    if (!result) fail('the replay did not end on the result screen');
    say(`another profile replayed the link's ${last} frames to the same trace (${want.length} lines) ` +
        'and the same result screen');
    await other.close();

    if (errors.length) fail('the page logged errors: ' + errors.join(' | '));
    say('passed');
  } finally {
    await browser.close();
    server.close();
  }
}

// The café by touch: the barista is walked with the floating joystick to the pick-up area and
// to the nearest table that orders; the store sells a cup; PLAY leaves.
async function visitCafe(context, page, opt) {
  let state = await probe(page);
  if (!state.barista || !state.pickup) fail('no barista or pick-up area in the café');
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }],
  });
  // A finger held mid-screen keeps the stick pointed from the barista at the target until
  // `arrived` holds; then it lifts.
  const walk = async (what, target, arrived, limitMs = 30000) => {
    const x0 = 195, y0 = 500;
    await touch('touchStart', x0, y0);
    const start = Date.now();
    try {
      for (;;) {
        state = await probe(page);
        if (arrived(state)) return;
        if (Date.now() - start > limitMs) {
          fail(`the barista did not reach ${what} (at ${JSON.stringify(state.barista.position)})`);
        }
        const b = state.barista.css, t = target(state).css;
        if (b && t) {
          const dx = t.x - b.x, dy = t.y - b.y, d = Math.hypot(dx, dy) || 1;
          await touch('touchMove', x0 + 90 * dx / d, y0 + 90 * dy / d);
        }
        await sleep(kWalkStepMs);
      }
    } finally {
      await touch('touchEnd', x0, y0);
    }
  };
  const distance = (a, b) => Math.hypot(a.position[0] - b.position[0], a.position[2] - b.position[2]);

  await walk('the pick-up area', (s) => s.pickup, (s) => distance(s.barista, s.pickup) < 0.6);
  await waitFor(page, () => { Module._beachblend_probe(); return window.beachblend.probed.tray >= 1; },
                null, 'cups on the tray');
  await sleep(1500);  // the rest of the cups jump on
  state = await probe(page);
  say(`walked the barista by the joystick to the pick-up area: ${state.tray} cups on the tray`);
  const ordering = state.tables.map((t, i) => ({ t, i })).filter(({ t }) => t.wanted > 0)
    .sort((a, b) => distance(a.t, state.barista) - distance(b.t, state.barista))[0];
  if (!ordering) fail('no table ordered');
  const table = (s) => s.tables[ordering.i];
  await walk(`table ${ordering.i}`, table, (s) => table(s).delivered > 0);
  await sleep(1000);
  state = await probe(page);
  say(`walked to table ${ordering.i}: ${table(state).delivered} cups delivered`);

  await tapButton(page, 'SellButton');
  await waitFor(page, () => { Module._beachblend_probe(); return window.beachblend.probed.storeOpen; },
                null, 'the store');
  await sleep(300);
  const before = (await probe(page)).money;
  const buttons = await page.evaluate(() => window.beachblend.listButtons());
  const cup = buttons.find((b) => b.interactable && b.width > 0 && b.name.startsWith('Cup'));
  if (!cup) fail(`no cup on a shelf (${buttons.map((b) => b.name).join(', ')})`);
  await page.touchscreen.tap(cup.x + cup.width / 2, cup.y + cup.height / 2);
  await waitFor(page, (m) => { Module._beachblend_probe(); return window.beachblend.probed.money > m; },
                before, `selling ${cup.name}`);
  await sleep(1800);  // the coins fly to the counter
  const after = (await probe(page)).money;
  say(`sold a cup from the store: money ${before} -> ${after}`);
  if (after - before < 40) fail(`a sale after a finished level paid ${after - before}, not at least 40`);
  if (opt.shot) await fs.writeFile(opt.shot, await page.screenshot());
  await tapButton(page, 'Play');
}

main().catch((e) => fail(e.stack || String(e)));
