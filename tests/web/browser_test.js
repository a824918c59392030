// The browser build in headless Chromium, as a phone plays it: a 405x720 touch screen at device
// pixel ratio 2, fingers sent over the DevTools protocol. What happened is read through the
// page's window.quorvane (the game's own report and its objects), never from pixels; every wait
// is for a condition, with a generous limit for slow machines.
//
//   node --test tests/web/browser_test.js        (QV_WEB_SITE=folder, default build/web/site)
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { site, launchPhone, startServer, stopServer, until, report } = require('./page_helpers');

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

// Fingers by id over the protocol: each event lists the fingers on the screen after it.
const touches = (cdp, type, points) =>
  cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([id, x, y]) => ({ id, x, y })) });

// The page's picture inside a widget's rectangle once it holds still (a pressed button's tint
// fades, the render scale may step), as PNG bytes: equal bytes, equal pixels.
async function steadyPixelsOf(page, objectPath) {
  let last = null;
  for (let i = 0; i < 40; i++) {
    const rect = await page.evaluate((p) => window.quorvane.rect(p), objectPath);
    assert.ok(rect, 'no widget at ' + objectPath);
    const now = await page.screenshot({ clip: rect });
    if (last && last.equals(now)) return now;
    last = now;
    await page.waitForTimeout(250);
  }
  assert.fail(objectPath + ' never held still');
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
  const { context, page, cdp, errors } = await launchPhone(profile);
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

    await t.test('a second finger during a swipe changes nothing and sticks nowhere', async () => {
      assert.strictEqual((await report(page)).lane, 'right');
      // The first finger swipes left; the second comes down where the first began, rests, and
      // lifts after it. Only the first finger's swipe counts. (A touchEnd lists the fingers
      // that lift.) Few events, each a round trip, so the swipe stays under the game's 0.3 s.
      await touches(cdp, 'touchStart', [[0, 300, 420]]);
      await touches(cdp, 'touchStart', [[0, 300, 420], [1, 300, 420]]);
      await touches(cdp, 'touchMove', [[0, 120, 420], [1, 300, 420]]);
      await touches(cdp, 'touchEnd', [[0, 120, 420]]);
      const soon = { timeout: 3000, polling: 50 };
      await page.waitForFunction(() => window.quorvane.report().lane === 'left', null, soon);
      await page.waitForTimeout(150);
      await touches(cdp, 'touchEnd', [[1, 300, 420]]);
      await page.waitForTimeout(500);
      assert.strictEqual((await report(page)).lane, 'left', 'the resting second finger moved the runner');
      // Nothing is left held: the next one-finger swipe counts.
      await swipe(cdp, page, 120, 300, 420);
      await page.waitForFunction(() => window.quorvane.report().lane === 'right', null, soon);
    });

    await t.test('a hidden tab or a lost focus pauses the run and stops the sound', async () => {
      await openGame(page, address, '?scene=GamePlay&seed=3&autoplay');
      await until(page, () => window.quorvane.report().score > 0, null, 'the run');
      // Sound starts at the first touch.
      await finger(cdp, page, [[202, 600]], 80);
      await until(page, () => window.quorvane.sound() === 'running', null, 'the sound');
      const setHidden = (hidden) => page.evaluate((value) => {
        for (const [name, state] of [['hidden', value], ['visibilityState', value ? 'hidden' : 'visible']])
          Object.defineProperty(document, name, { value: state, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
        // The browser draws no more frames now: the pause is up already.
        return window.quorvane.shown('PauseCanvas');
      }, hidden);
      assert.strictEqual(await setHidden(true), true, 'the pause canvas is not up as the tab hides');
      await until(page, () => window.quorvane.sound() === 'suspended', null, 'the sound to stop');
      const paused = (await report(page)).game_seconds;
      await page.waitForTimeout(500);
      assert.strictEqual((await report(page)).game_seconds, paused, 'the game time ran on behind the hidden tab');
      await setHidden(false);
      await page.waitForTimeout(300);
      assert.strictEqual(await page.evaluate(() => window.quorvane.shown('PauseCanvas')), true, 'no pause canvas on coming back');

      await tapObject(cdp, page, 'PauseCanvas/Box/Resume');
      await until(page, () => !window.quorvane.shown('PauseCanvas'), null, 'the run to resume');
      await until(page, () => window.quorvane.sound() === 'running', null, 'the sound again');
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      await until(page, () => window.quorvane.shown('PauseCanvas') && window.quorvane.sound() === 'suspended', null,
                  'the pause and the silence after a lost focus');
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
      const waiting = await steadyPixelsOf(page, label);
      await page.evaluate(() => window.releaseFont());
      await until(page, () => window.quorvane.fonts.cjk === 'ready', null, 'the CJK font');
      // The game looks for it every few frames.
      await page.waitForTimeout(500);
      assert.ok(!waiting.equals(await steadyPixelsOf(page, label)), 'the Japanese name still shows the boxes');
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

    await t.test('refused storage plays on under the warning banner', async () => {
      // Private mode: the browser's storage fails to open.
      await page.addInitScript(() => {
        if (location.hash !== '#refuse-storage') return;
        indexedDB.open = function () {
          const request = { error: new DOMException('The user denied permission to access the database.', 'SecurityError') };
          setTimeout(() => request.onerror && request.onerror({ target: request, preventDefault() {} }), 0);
          return request;
        };
      });
      await openGame(page, address, '?scene=GamePlay&seed=3&autoplay#refuse-storage');
      assert.match(await page.evaluate(() => window.quorvane.notice), /refused its storage/);
      await until(page, () => window.quorvane.report().score > 50, null, 'the run to go on unsaved');
    });

    assert.deepStrictEqual(errors, [], 'the page threw');
  } finally {
    await context.close();
    await stopServer(server);
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
