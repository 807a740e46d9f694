// Browser check of "Input Lab": every input helper tried by touch on a phone (390 x 844) and then
// by mouse in a desktop window of the same size, each seen to react through the game's state
// (Module._beachblend_probe(), app/web/probe.cpp): the long-press and release buttons count, a
// drag swerves the cube, walks the top-down marker and turns the knob that turns with a touch
// anywhere, a drag that starts on the other knob turns it (and one that starts beside it does
// not), a swipe throws the ball, and the reset button puts it back. A tap on a button drives none
// of the helpers. Fails on any page error.
//
//   node tests/web/labs.mjs [--root build/web] [--shot FILE.png]
import { promises as fs } from 'node:fs';
import { openPhone, parseRootAndShot, probe, serveBuild } from './phone.mjs';

function fail(message) {
  console.error('web labs: FAILED: ' + message);
  process.exit(1);
}


// Frames of game time pass at the browser's pace; wait for a number of them.
async function frames(page, n) {
  const at = await page.evaluate(() => window.beachblend.frames);
  await page.waitForFunction((m) => window.beachblend.frames >= m, at + n, { timeout: 20000 })
    .catch(() => fail('frames stopped'));
}

const moved = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
const turned = (a, b) => 1 - Math.abs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);

async function tryHelpers(page, pointer, how, dpr) {
  const buttons = await page.evaluate(() => window.beachblend.listButtons());
  const button = (name) => {
    const b = buttons.find((x) => x.name === name);
    if (!b) fail(`no button "${name}" (${buttons.map((x) => x.name).join(', ')})`);
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  };
  const open = { x: 100, y: 420 };  // floor between the cube and the knobs, clear of every button

  // A drag along a path, a frame or so per step.
  const drag = async (from, to, steps = 12, holdFrames = 0) => {
    await pointer.down(from.x, from.y);
    await frames(page, 2);
    for (let i = 1; i <= steps; ++i) {
      await pointer.move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
      await frames(page, 1);
    }
    if (holdFrames) await frames(page, holdFrames);
    await pointer.up(to.x, to.y);
    await frames(page, 3);
  };

  // Long press: held on "Hold me" past its 0.6 s; a tap on "Tap me". Neither moves the scene.
  let s0 = await probe(page);
  const hold = button('Long Press');
  await pointer.down(hold.x, hold.y);
  await frames(page, 45);  // 0.75 s of game time
  await pointer.up(hold.x, hold.y);
  const tapAt = button('Release');
  await pointer.down(tapAt.x, tapAt.y);
  await frames(page, 2);
  await pointer.up(tapAt.x, tapAt.y);
  await frames(page, 5);
  let s1 = await probe(page);
  const long = s1.counters['Long Count'] - s0.counters['Long Count'];
  const released = s1.counters['Release Count'] - s0.counters['Release Count'];
  if (long !== 1) fail(`${how}: holding "Hold me" counted ${long} long presses, not 1`);
  if (released !== 1) fail(`${how}: a tap on "Tap me" counted ${released} releases, not 1`);
  for (const name of ['Swerve Cube', 'Marker', 'Spin Knob', 'Ball']) {
    if (moved(s0.objects[name].position, s1.objects[name].position) > 1e-3 ||
        turned(s0.objects[name].rotation, s1.objects[name].rotation) > 1e-6) {
      fail(`${how}: a press on a button moved "${name}"`);
    }
  }
  if (!s1.objects.Ball.kinematic) fail(`${how}: a press on a button threw the ball`);
  console.log(`web labs: ${how}: long press counted once, release counted; buttons drove no helper`);

  // A drag from open floor to the right, held: swerve, top-down marker, the anywhere knob and a
  // throw on release; the knob that needs the touch to start on it stays put.
  s0 = s1;
  await drag(open, { x: open.x + 110, y: open.y + 40 }, 8, 20);
  s1 = await probe(page);
  const cubeX = s1.objects['Swerve Cube'].local[0] - s0.objects['Swerve Cube'].local[0];
  if (!(cubeX > 0.2)) fail(`${how}: a drag to the right swerved the cube by ${cubeX.toFixed(3)}`);
  const marker = moved(s0.objects.Marker.position, s1.objects.Marker.position);
  if (!(marker > 0.2)) fail(`${how}: the drag walked the top-down marker ${marker.toFixed(3)}`);
  if (!(turned(s0.objects['Spin Knob'].rotation, s1.objects['Spin Knob'].rotation) > 1e-4)) {
    fail(`${how}: the drag did not turn the knob that turns with a touch anywhere`);
  }
  if (turned(s0.objects['Drag Knob'].rotation, s1.objects['Drag Knob'].rotation) > 1e-6) {
    fail(`${how}: a drag that began beside the drag knob turned it`);
  }
  if (s1.objects.Ball.kinematic) fail(`${how}: releasing the drag did not throw the ball`);
  console.log(`web labs: ${how}: drag swerved the cube ${cubeX.toFixed(2)}, walked the marker ` +
              `${marker.toFixed(2)}, turned the spin knob, threw the ball on release`);

  // The reset button puts the ball back (and is not itself a throw).
  await frames(page, 10);
  const thrown = (await probe(page)).objects.Ball.position;
  const reset = button('Reset');
  await pointer.down(reset.x, reset.y);
  await frames(page, 2);
  await pointer.up(reset.x, reset.y);
  await frames(page, 5);
  s1 = await probe(page);
  if (!s1.objects.Ball.kinematic || moved(s1.objects.Ball.position, thrown) < 0.1) {
    fail(`${how}: the reset button did not put the ball back (${JSON.stringify(s1.objects.Ball)})`);
  }
  const home = s1.objects.Ball.position;

  // A drag that starts on the drag knob turns it.
  s0 = s1;
  const knob = s0.objects['Drag Knob'].css;
  if (!knob) fail('the drag knob is off screen');
  await drag(knob, { x: knob.x + 60, y: knob.y }, 6);
  s1 = await probe(page);
  if (!(turned(s0.objects['Drag Knob'].rotation, s1.objects['Drag Knob'].rotation) > 1e-4)) {
    fail(`${how}: a drag that began on the drag knob did not turn it`);
  }

  // That drag threw the ball too: back it goes, then a quick upward swipe throws it forward and
  // it lands on the floor.
  const pressReset = async () => {
    await pointer.down(reset.x, reset.y);
    await frames(page, 2);
    await pointer.up(reset.x, reset.y);
    await frames(page, 5);
  };
  await pressReset();
  const ball = (await probe(page)).objects.Ball;
  if (!ball.kinematic || moved(ball.position, home) > 1e-3) fail(`${how}: the ball is not back home`);
  // 300 drawing-buffer pixels whatever the page's pixel ratio: the throw goes by pixels.
  const from = { x: 195, y: 700 };
  await drag(from, { x: from.x, y: from.y - 300 / dpr }, 4);
  // It flies forward, falls and lands on the floor (its centre half a unit above it again).
  let flew = 0, peak = 0, landed = false;
  for (let i = 0; i < 100 && !landed; ++i) {
    await frames(page, 3);
    s1 = await probe(page);
    const p = s1.objects.Ball.position;
    flew = p[2] - home[2];
    peak = Math.max(peak, p[1] - home[1]);
    landed = flew > 0.3 && peak > 0.1 && Math.abs(p[1] - home[1]) < 0.05;
  }
  if (s1.objects.Ball.kinematic || !(flew > 0.3)) {
    fail(`${how}: an upward swipe threw the ball ${flew.toFixed(2)} forward (${JSON.stringify(ball)})`);
  }
  if (!landed) {
    fail(`${how}: the thrown ball did not land on the floor (peak ${peak.toFixed(2)}, now ` +
         `${JSON.stringify(s1.objects.Ball.position)})`);
  }
  console.log(`web labs: ${how}: a drag on the knob turned it; a swipe threw the ball ` +
              `${flew.toFixed(2)} forward, ${peak.toFixed(2)} up, and it landed on the floor`);
  await pressReset();  // back for the next round
}

async function openLab(context, base, errors) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(base + '?scene=' + encodeURIComponent('Input Lab'));
  await page.waitForFunction(() => window.beachblend && (window.beachblend.frames > 20 || window.beachblend.error),
                             null, { timeout: 30000 }).catch(() => fail('no frames'));
  const error = await page.evaluate(() => window.beachblend.error);
  if (error) fail('the page reported: ' + error);
  if ((await probe(page)).scene !== 'Input Lab') fail('the page did not open Input Lab');
  return page;
}

async function main() {
  const opt = parseRootAndShot(process.argv.slice(2), fail);
  const started = Date.now();
  const { server, base } = await serveBuild(opt.root);
  const { browser, context } = await openPhone(fail);
  const errors = [];
  try {
    const page = await openLab(context, base, errors);
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }],
    });
    await tryHelpers(page, {
      down: (x, y) => touch('touchStart', x, y),
      move: (x, y) => touch('touchMove', x, y),
      up: (x, y) => touch('touchEnd', x, y),
    }, 'touch', 2);
    const png = await page.screenshot();
    if (opt.shot) await fs.writeFile(opt.shot, png);
    await page.close();

    const desktop = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 });
    const mousePage = await openLab(desktop, base, errors);
    const m = mousePage.mouse;
    await tryHelpers(mousePage, {
      down: async (x, y) => { await m.move(x, y); await m.down(); },
      move: (x, y) => m.move(x, y),
      up: async (x, y) => { await m.move(x, y); await m.up(); },
    }, 'mouse', 1);

    if (errors.length) fail('the page logged errors: ' + errors.join(' | '));
    console.log(`web labs: passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => fail(e.stack || String(e)));
