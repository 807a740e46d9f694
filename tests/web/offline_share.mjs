// The installable, offline, shareable browser game in headless Chromium as a phone (390 × 844,
// touch), from the served folder (build/web/site):
//  1. a fresh profile opens the page: the worker takes it over and reports its version; the
//     manifest is served; the game records its run;
//  2. the bot plays until the game-over screen, restarts, loses again, and "Share run" is tapped
//     and makes a link of that level alone; a second profile opens the link, shows the replay
//     badge, plays the run to its end and writes the same event trace as the first did from the
//     level's load up to that frame (and so does the native runner, when built);
//     a tap during a replay hands it over;
//  3. damaged, too long and foreign-version links say so in one line and the game starts; storage
//     that refuses writes is said once;
//  4. a new version is published: the page offers "A new version is ready — tap to reload" and,
//     until tapped, every file still comes from the old version; after the tap every file is the
//     new version's and the old cache is gone;
//  5. offline (the browser's network emulation) a reload starts the game from the cache, with the
//     progress stored before; the time to its first frame is printed.
// No page error in any step.
//
//   node tests/web/offline_share.mjs [--root build/web/site]
//
// With BEACHBLEND_WEB_DUMP=DIR the shared run and its trace are written to DIR/run.bbr and
// DIR/trace.jsonl, to replay in the native runner.
import { execFileSync } from 'node:child_process';
import { existsSync, promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import {
  isRunLine, lineFrame, newPhoneContext, openPage, openPhone, serveBuild, traceMismatch, traceUpTo,
} from './phone.mjs';
import { makeSite } from '../../tools/web-site.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const kTimeoutMs = 120000;

function fail(message) {
  console.error('web offline/share: FAILED: ' + message);
  process.exit(1);
}

const t0 = Date.now();
const stamp = () => ((Date.now() - t0) / 1000).toFixed(1) + ' s';

function check(ok, message) {
  if (!ok) fail(message);
}

const waitFor = (page, fn, arg, what, timeout = kTimeoutMs) =>
  page.waitForFunction(fn, arg, { timeout, polling: 50 }).catch(() => fail('timed out waiting for ' + what));

async function main() {
  const argv = process.argv.slice(2);
  let root = path.join(here, '..', '..', 'build', 'web', 'site');
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--root' && i + 1 < argv.length) root = path.resolve(argv[++i]);
    else fail('unknown flag ' + argv[i]);
  }
  // A copy to publish a new version into.
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'beachblend-site-'));
  const site = path.join(dir, 'site');
  await fs.cp(root, site, { recursive: true }).catch(() => fail(root + ' is missing: build the web version first'));
  const { server, base } = await serveBuild(site);
  if (process.env.BEACHBLEND_WEB_VERBOSE) {
    server.on('request', (req, res) => {
      const t = Date.now();
      res.on('finish', () => console.log(`[${stamp()}] ${req.method} ${req.url.slice(0, 60)} ${res.statusCode} ${Date.now() - t} ms`));
    });
  }
  const { browser, context } = await openPhone(fail);
  const errors = [];
  try {
    // 1. Installable, and under the worker.
    const page = await openPage(context, errors, 'first profile');
    await page.goto(base + '?no-ads');
    await waitFor(page, () => window.beachblend.frames > 5 && window.beachblend.version &&
      navigator.serviceWorker.controller, null, 'the worker to take the page over');
    const v1 = await page.evaluate(() => window.beachblend.version);
    const manifest = await page.evaluate(async () => {
      const href = document.querySelector('link[rel=manifest]').href;
      return (await fetch(href)).json();
    });
    check(manifest.display === 'standalone' && manifest.icons.length >= 3, 'the manifest is not an app\'s');
    console.log(`[${stamp()}] web offline/share: worker version ${v1}, manifest "${manifest.name}" with ${manifest.icons.length} icons`);

    // 2. Share a run from the game-over screen, replay it in another profile.
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
    await page.goto(base + '?autoplay=1&no-steering&no-ads&trace=1');
    // The second game-over, after the bot's restart has reloaded the level: a shared run holds
    // that scene only, from its load mid-run on.
    await waitFor(page, () => {
      if (window.beachblend.trace().split('"ev":"scene"').length < 3) return false;
      const share = window.beachblend.listButtons().find((b) => b.name === 'Share' && b.interactable);
      if (!share || window.beachblend.sharedLink) return !!window.beachblend.sharedLink;
      window.beachblend.pendingTap = share;
      return true;
    }, null, 'the game-over screen');
    for (let tries = 0; tries < 20; ++tries) {
      const b = await page.evaluate(() => window.beachblend.pendingTap);
      await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
      const got = await page.waitForFunction(() => window.beachblend.sharedLink, null, { timeout: 3000 })
        .then(() => true, () => false);
      if (got) break;
      await waitFor(page, () => {
        const share = window.beachblend.listButtons().find((b) => b.name === 'Share' && b.interactable);
        window.beachblend.pendingTap = share;
        return !!share;
      }, null, 'the game-over screen again');
    }
    const link = await page.evaluate(() => window.beachblend.sharedLink);
    check(link && link.startsWith(base + '#run='), 'no share link: ' + link);
    const copied = await page.evaluate(() => navigator.clipboard.readText()).catch(() => '');
    check(copied === link, 'the link was not copied');
    const notices = await page.evaluate(() => window.beachblend.notices);
    check(notices.some((n) => n.startsWith('Link copied')), 'no confirmation: ' + notices);
    const packed = Buffer.from(link.split('#run=')[1], 'base64url');
    const bytes = inflateRawSync(packed);
    console.log(`[${stamp()}] web offline/share: share link ${link.length} characters (replay ${bytes.length} bytes, ` +
                `${packed.length} deflated)`);

    const other = await newPhoneContext(browser);
    const viewer = await openPage(other, errors, 'second profile');
    await viewer.goto(base + '?trace=1' + link.slice(link.indexOf('#')));
    await waitFor(viewer, () => window.beachblend.replaying && window.beachblend.frames > 0 &&
      !document.getElementById('replay-badge').classList.contains('hidden'), null, 'the replay to start');
    const badge = await viewer.evaluate(() => document.getElementById('replay-badge').textContent);
    check(badge === 'Replay — tap to play', 'the badge reads: ' + badge);
    await waitFor(viewer, () => !window.beachblend.replaying, null, 'the replay to end');
    const frames = await viewer.evaluate(() => window.beachblend.replayFrames);
    // The link holds the scene loaded last before the share: the trace from that load's frame.
    const recorded = traceUpTo(await page.evaluate(() => window.beachblend.trace()), frames);
    const loads = recorded.filter((l) => l.includes('"ev":"scene"'));
    check(loads.length >= 2, 'the shared run is not from a reload: ' + loads.length + ' scene loads');
    const from = lineFrame(loads[loads.length - 1]);
    const fromLoad = (lines) => lines.filter((l) => lineFrame(l) >= from);
    check(from > 0, 'the shared level starts at the first frame');
    const want = fromLoad(recorded).filter(isRunLine);
    const got = fromLoad(traceUpTo(await viewer.evaluate(() => window.beachblend.trace()), frames)).filter(isRunLine);
    check(want.length > 10 && want.some((l) => l.includes('"ev":"scene"')), 'the recorded trace is thin');
    const mismatch = traceMismatch(want, got);
    check(!mismatch, `the replay's trace (recorded / replayed) parts at ${mismatch}`);
    const stored = await viewer.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('beachblend:')));
    check(stored.length === 0, 'the replay wrote into the viewer\'s own progress: ' + stored);
    // The same run in the native runner (when it is built): the same trace but for the line
    // naming the sound device, which is each platform's own.
    const sim = path.join(here, '..', '..', 'build', 'release', 'beachblend-sim');
    if (existsSync(sim)) {
      await fs.writeFile(path.join(dir, 'run.bbr'), bytes);
      execFileSync(sim, ['--replay', path.join(dir, 'run.bbr'), '--trace', path.join(dir, 'native.jsonl')]);
      const native = fromLoad(traceUpTo(await fs.readFile(path.join(dir, 'native.jsonl'), 'utf8'), frames)).filter(isRunLine);
      const apart = traceMismatch(want, native);
      check(!apart, `the native replay (browser / native) parts at ${apart}`);
      console.log(`[${stamp()}] web offline/share: the native runner replayed it to the same trace`);
    }
    if (process.env.BEACHBLEND_WEB_DUMP) {
      // For the native runner: beachblend-sim --replay DIR/run.bbr --trace ... against trace.jsonl.
      await fs.writeFile(path.join(process.env.BEACHBLEND_WEB_DUMP, 'run.bbr'), bytes);
      await fs.writeFile(path.join(process.env.BEACHBLEND_WEB_DUMP, 'trace.jsonl'), want.join('\n') + '\n');
    }
    console.log(`[${stamp()}] web offline/share: the second profile replayed ${frames} frames to the same trace (${want.length} lines)`);
    await viewer.close();  // its game would go on beside the timings below

    // A tap during the replay hands the run over: the badge goes, the game goes on.
    const taker = await openPage(other, errors, 'take over');
    await taker.goto(base + link.slice(link.indexOf('#')));
    await waitFor(taker, () => window.beachblend.replaying && window.beachblend.frames > 30, null,
                  'the replay to play a while');
    await taker.touchscreen.tap(195, 600);
    await waitFor(taker, () => !window.beachblend.replaying &&
      document.getElementById('replay-badge').classList.contains('hidden'), null, 'the tap to take over');
    const handed = await taker.evaluate(() => ({ at: window.beachblend.replayFrames, frames: window.beachblend.frames }));
    await waitFor(taker, (n) => window.beachblend.frames > n + 30, handed.frames, 'the game after the take-over');
    check(handed.at < frames, `the take-over came only at the replay's end (frame ${handed.at})`);
    await taker.close();
    console.log(`[${stamp()}] web offline/share: a tap at frame ${handed.at} handed the replay to the player`);

    // 3. Bad links and refused storage, each said once.
    const foreign = Buffer.from(bytes);
    foreign[6] ^= 1;  // the game version's first letter
    const cases = [
      ['#run=@@not-base64', 'damaged'],
      ['#run=' + 'A'.repeat(5000), 'too long'],
      ['#run=' + deflateRawSync(foreign).toString('base64url'), 'another version'],
    ];
    for (const [hash, says] of cases) {
      if (process.env.BEACHBLEND_WEB_VERBOSE) console.log(`[${stamp()}] link ${says}`);
      const p = await openPage(other, errors, 'bad link');
      await p.goto(base + hash);
      await waitFor(p, () => window.beachblend.frames > 5, null, 'the game after a bad link');
      const n = await p.evaluate(() => ({ notices: window.beachblend.notices, replaying: window.beachblend.replaying }));
      check(n.notices.length === 1 && n.notices[0].includes(says) && !n.replaying,
            `a link that is ${says}: ${JSON.stringify(n)}`);
      await p.close();
    }
    const full = await newPhoneContext(browser);
    await full.addInitScript(() => {
      Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
    });
    const p = await openPage(full, errors, 'full storage');
    await p.goto(base + '?autoplay=1&no-steering&no-ads');
    await waitFor(p, () => window.beachblend.started && window.beachblend.frames > 120, null, 'a run on full storage');
    const told = await p.evaluate(() => window.beachblend.notices.filter((n) => n.includes('progress')));
    check(told.length === 1, 'full storage was said ' + told.length + ' times');
    await full.close();  // its game would share the machine with the timings below
    // 4. A new version: offered, never mixed, swapped whole.
    const build = path.join(dir, 'build');
    await fs.mkdir(build);
    for (const f of ['index.html', 'beachblend.js', 'beachblend.wasm', 'beachblend.data']) {
      await fs.copyFile(path.join(site, f), path.join(build, f));
    }
    await fs.appendFile(path.join(build, 'beachblend.js'), '\n// the next version\n');
    await fs.appendFile(path.join(build, 'index.html'), '\n<!-- the next version -->\n');
    await fs.cp(path.join(site, 'icons'), path.join(dir, 'icons'), { recursive: true });
    const v2 = await makeSite({ build, out: site, icons: path.join(dir, 'icons') });
    check(v2 !== v1, 'the new files made no new version');
    if (process.env.BEACHBLEND_WEB_VERBOSE) console.log(`[${stamp()}] published`);
    // Chromium looks for a new worker at most about once a minute per registration; the steps
    // above filled that time.
    await page.evaluate(() => window.beachblend.registration.update());
    if (process.env.BEACHBLEND_WEB_VERBOSE) console.log(`[${stamp()}] update checked`);
    await waitFor(page, () => window.beachblend.updateReady &&
      !document.getElementById('update').classList.contains('hidden'), null, 'the new version\'s offer');
    const files = ['./', 'beachblend.js', 'beachblend.wasm', 'beachblend.data', 'manifest.webmanifest'];
    const marks = (list) => page.evaluate(async (fs) => {
      const out = [];
      for (const f of fs) out.push((await (await fetch(f)).text()).includes('the next version'));
      return out;
    }, list);
    const before = await marks(files);
    check(before.every((m) => !m), 'the old page got a file of the new version: ' + before);
    const offer = await page.evaluate(() => document.getElementById('update').textContent);
    check(offer === 'A new version is ready — tap to reload', 'the offer reads: ' + offer);
    if (process.env.BEACHBLEND_WEB_VERBOSE) console.log(`[${stamp()}] offered`);
    await page.tap('#update');
    await waitFor(page, (v) => window.beachblend && window.beachblend.version === v &&
      window.beachblend.frames > 2, v2, 'the reload into the new version');
    const after = await marks(['./', 'beachblend.js']);
    check(after.every((m) => m), 'after the reload a file is still the old version\'s: ' + after);
    const caches = await page.evaluate(() => caches.keys());
    check(caches.length === 1 && caches[0] === 'beachblend-' + v2, 'caches left: ' + caches);
    console.log(`[${stamp()}] web offline/share: version ${v1} -> ${v2}: offered, old files until the tap, then only the new`);

    // 5. Offline reload, with the progress kept. The player's page, not the bot's.
    await page.goto(base + '?no-ads');
    await waitFor(page, () => window.beachblend.frames > 5, null, 'the page online');
    await page.evaluate(() => localStorage.setItem('beachblend:OfflineCheck', 'i:7'));
    await context.setOffline(true);
    const firstFrames = [];
    for (let i = 0; i < 3; ++i) {
      await page.reload();
      await waitFor(page, () => window.beachblend.frames > 5, null, 'the first frames offline');
      const offline = await page.evaluate(() => ({
        firstFrameMs: window.beachblend.firstFrameMs, kept: localStorage.getItem('beachblend:OfflineCheck'),
      }));
      check(offline.kept === 'i:7', 'the progress was not there offline');
      firstFrames.push(offline.firstFrameMs.toFixed(0));
    }
    console.log(`[${stamp()}] web offline/share: offline reloads: first frame after ${firstFrames.join(', ')} ms ` +
                '(performance.now() at the first frame, every file from the cache)');
    await context.setOffline(false);
    await other.close();
    // What the game logs as an error itself when storage refuses is expected there.
    const unexpected = errors.filter((e) => !e.startsWith('full storage'));
    check(unexpected.length === 0, 'page errors: ' + unexpected.join(' | '));
    console.log(`[${stamp()}] web offline/share: bad links and full storage each said once; passed`);
  } finally {
    await browser.close();
    server.close();
    await fs.rm(dir, { recursive: true, force: true });
  }
}

main().catch((e) => fail(e.stack || String(e)));
