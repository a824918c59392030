// The browser build in headless Chromium, as a phone plays it: a 405x720 touch screen at device
// pixel ratio 2, fingers sent over the DevTools protocol. What happened is read through the
// page's window.quorvane (the game's own report and its objects), never from pixels; every wait
// is for a condition, with a generous limit for slow machines.
//
//   node --test tests/web/browser_test.js        (QV_WEB_SITE=folder, default build/web/site)
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.QV_WEB_SITE || path.join(root, 'build', 'web', 'site'));
const kLimit = 120000;  // per wait; a normal run takes a few seconds for each

function findChromium() {
  if (process.env.QV_CHROMIUM) return process.env.QV_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

// The site on a free loopback port, served as any static host would serve it.
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts', 'web-serve.py'), site, '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const found = output.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) resolve({ server, address: found[0] });
    });
    server.on('exit', (code) => reject(new Error('the web server stopped: ' + code)));
  });
}

function stopServer(server) {
  return new Promise((resolve) => {
    if (server.exitCode !== null || server.signalCode !== null) return resolve();
    server.removeAllListeners('exit');
    server.on('exit', () => resolve());
    server.kill();
  });
}

async function until(page, condition, argument, what) {
  const start = Date.now();
  try {
    await page.waitForFunction(condition, argument, { timeout: kLimit, polling: 100 });
    console.log(`${what}: ${((Date.now() - start) / 1000).toFixed(1)} s`);
  } catch (error) {
    const report = await page.evaluate(() => window.quorvane && window.quorvane.report()).catch(() => null);
    throw new Error('waited in vain for ' + what + '; the report then: ' + JSON.stringify(report));
  }
}

const report = (page) => page.evaluate(() => window.quorvane.report());

// A finger on the screen: down at the first point, through the others, up at the last, over ms.
async function finger(cdp, page, points, ms) {
  const step = ms / points.length;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: points[0][0], y: points[0][1] }] });
  for (const [x, y] of points.slice(1)) {
    await page.waitForTimeout(step);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
  }
  await page.waitForTimeout(step);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function tapObject(cdp, page, objectPath) {
  const rect = await page.evaluate((p) => window.quorvane.rect(p), objectPath);
  assert.ok(rect, 'no widget at ' + objectPath);
  const x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
  await finger(cdp, page, [[x, y]], 80);
}

// The page's picture inside a widget's rectangle, as PNG bytes (equal bytes, equal pixels).
async function pixelsOf(page, objectPath) {
  const rect = await page.evaluate((p) => window.quorvane.rect(p), objectPath);
  assert.ok(rect, 'no widget at ' + objectPath);
  return page.screenshot({ clip: rect });
}

// A swipe quick and long enough to count (the game's rule: under 0.3 s, over 40 pixels).
function swipe(cdp, page, fromX, toX, y) {
  const points = [];
  for (let i = 0; i <= 4; i++) points.push([fromX + ((toX - fromX) * i) / 4, y]);
  return finger(cdp, page, points, 120);
}

async function openGame(page, address, query) {
  await page.goto(address + (query || ''));
  await until(page, () => window.quorvane && (window.quorvane.started || window.quorvane.refused), null,
              'the game to start');
  const refused = await page.evaluate(() => window.quorvane.refused);
  assert.strictEqual(refused, '', 'the game refused to start: ' + refused);
}

test('the browser build on a phone', { timeout: 15 * 60 * 1000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), 'no site in ' + site + ' (scripts/web-build.sh builds it)');
  let { server, address } = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-chromium-'));
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: false, args,
    viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const errors = [];
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (error) => errors.push(error.message));
  const cdp = await context.newCDPSession(page);
  try {
    await t.test('splash, then home with its PLAY button', async () => {
      await openGame(page, address);
      await until(page, () => window.quorvane.report().scene === 'Home' && !window.quorvane.shown('SplashCanvas') &&
                              window.quorvane.shown('HomeCanvas/Panels/HomePanel/Play'), null, 'the home screen after the splash');
      // The first visit leaves the whole site in the browser for offline starts.
      await until(page, () => window.quorvane.offlineReady, null, 'the offline copy');
      // A first play in English downloads no CJK font.
      const fetched = await page.evaluate(() => [window.quorvane.fonts.cjk || '',
        performance.getEntriesByType('resource').filter((entry) => entry.name.includes('quorvane-cjk')).length]);
      assert.deepStrictEqual(fetched, ['', 0]);
    });

    await t.test('PLAY loads the run, a tap starts it', async () => {
      await tapObject(cdp, page, 'HomeCanvas/Panels/HomePanel/Play');
      await until(page, () => window.quorvane.shown('LoadingCanvas/TapToStart'), null, 'the loading screen\'s tap to start');
      await finger(cdp, page, [[202, 360]], 80);
      await until(page, () => { const r = window.quorvane.report(); return r.scene === 'GamePlay' && r.score > 0; },
                  null, 'the run to start after the countdown');
    });

    await t.test('finger swipes change lane', async () => {
      for (const [from, to, lane] of [[120, 300, 'right'], [300, 120, 'left'], [120, 300, 'right']]) {
        await swipe(cdp, page, from, to, 420);
        await until(page, (wanted) => window.quorvane.report().lane === wanted, lane, 'the runner to head ' + lane);
      }
    });

    let banked;
    await t.test('a lost run reaches the game-over panel and banks its Bytes', async () => {
      await openGame(page, address, '?scene=GamePlay&seed=3&autoplay&lose-after=8');
      await until(page, () => window.quorvane.shown('RunScreens/GameOverPanel') && window.quorvane.report().runs.length > 0,
                  null, 'the game-over panel');
      await until(page, () => { const r = window.quorvane.report(); return r.bytes > 0 && r.top_scores.length > 0; },
                  null, 'the Bytes and the top score to be kept');
      banked = await report(page);
      // Written into the browser's storage by the page's own write-back, not by the reload.
      await until(page, () => window.quorvane.saves > 0 && !window.quorvane.saving(), null, 'the write-back');
    });

    await t.test('a reload keeps the banked Bytes and the top score', async () => {
      await openGame(page, address);
      await until(page, () => window.quorvane.report().scene === 'Home', null, 'the home screen after the reload');
      const after = await report(page);
      assert.strictEqual(after.bytes, banked.bytes);
      assert.deepStrictEqual(after.top_scores[0], banked.top_scores[0]);
    });

    await t.test('a second tab on the same save is refused', async () => {
      const second = await context.newPage();
      await second.goto(address);
      await until(second, () => window.quorvane && window.quorvane.refused !== '', null, 'the second tab\'s refusal');
      const text = await second.evaluate(() => window.quorvane.refused);
      assert.match(text, /another tab/);
      assert.strictEqual(await second.evaluate(() => window.quorvane.started), false);
      await second.close();
    });

    await t.test('choosing Japanese fetches the CJK font and draws the text with it', async () => {
      await until(page, () => !window.quorvane.shown('SplashCanvas') && window.quorvane.shown('HomeCanvas/BottomBar/Settings'),
                  null, 'the bottom bar after the splash');
      await tapObject(cdp, page, 'HomeCanvas/BottomBar/Settings');
      const label = 'HomeCanvas/Panels/SettingsPanel/Language';
      await until(page, (p) => window.quorvane.shown(p), label, 'the settings panel');
      // The font is held back on its way, to see the moment before it arrives.
      await page.evaluate(() => {
        const fetchNow = window.fetch;
        let release;
        const released = new Promise((resolve) => { release = resolve; });
        window.releaseFont = release;
        window.fetch = (what, ...rest) => String(what).includes('quorvane-cjk') ? released.then(() => fetchNow(what, ...rest))
                                                                                 : fetchNow(what, ...rest);
      });
      // English, French, German, Japanese.
      for (let i = 0; i < 3; i++) {
        await tapObject(cdp, page, 'HomeCanvas/Panels/SettingsPanel/NextLanguage');
        await page.waitForTimeout(300);
      }
      await until(page, () => window.quorvane.fonts.cjk === 'loading', null, 'the ask for the CJK font');
      const waiting = await pixelsOf(page, label);
      await page.waitForTimeout(300);
      assert.ok(waiting.equals(await pixelsOf(page, label)), 'the label is not steady');
      await page.evaluate(() => window.releaseFont());
      await until(page, () => window.quorvane.fonts.cjk === 'ready', null, 'the CJK font');
      // The game looks for it every few frames.
      await page.waitForTimeout(1000);
      assert.ok(!waiting.equals(await pixelsOf(page, label)), 'the Japanese name still shows the boxes');
      assert.ok(await page.evaluate(() => caches.match('fonts/quorvane-cjk.ttf').then((hit) => !!hit)),
                'the offline copy did not keep the font');
      await until(page, () => window.quorvane.saves > 0 && !window.quorvane.saving(), null, 'the language\'s write-back');
    });

    await t.test('with the server stopped, a reload still starts the game', async () => {
      await stopServer(server);
      await openGame(page, address);
      await until(page, () => window.quorvane.report().scene === 'Home', null, 'the home screen offline');
      assert.strictEqual((await report(page)).bytes, banked.bytes);
      // Japanese stays chosen, and its font comes from the offline copy.
      await until(page, () => window.quorvane.fonts.cjk === 'ready', null, 'the CJK font offline');
    });

    assert.deepStrictEqual(errors, [], 'the page threw');
  } finally {
    await context.close();
    await stopServer(server);
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
