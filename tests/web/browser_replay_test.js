// Replays in the browser build, in headless Chromium on a phone viewport: a run recorded in the
// page is downloaded and re-simulates natively to its recorded end; a replay made natively opens
// in the page (the file picker) and a downloaded one by a drop, and the page's viewer, worked by
// touch, plays each to the state the native re-simulation reaches; a file that is no replay is
// refused with the line the desktop gives for it. What happened is read through window.quorvane.
//
//   node --test tests/web/browser_replay_test.js   (QV_WEB_SITE=folder, default build/web/site;
//   QV_NATIVE=the native program, default build/test/quorvane, else the node build QV_WASM)
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { root, site, launchPhone, startServer, until, report } = require('./page_helpers');
const native = path.resolve(process.env.QV_NATIVE || path.join(root, 'build', 'test', 'quorvane'));
const wasm = path.resolve(process.env.QV_WASM || path.join(root, 'build', 'web', 'quorvane.js'));

// The game outside the browser: the native build, or where it is not built the node build (the
// parity test holds the two to the same numbers). Returns {status, stdout, stderr}.
function game(args) {
  const command = fs.existsSync(native) ? [native] : [process.execPath, wasm];
  const ran = spawnSync(command[0], command.slice(1).concat(args), { encoding: 'utf8', maxBuffer: 64 << 20 });
  return { status: ran.status, stdout: ran.stdout, stderr: ran.stderr };
}

function resimulated(file) {
  const ran = game(['--headless', '--replay', file]);
  assert.strictEqual(ran.status, 0, ran.stderr);
  return JSON.parse(ran.stdout);
}

// The header a replay file begins with: "QVREPLAY", its length (4 bytes, little-endian), JSON.
function header(file) {
  const bytes = fs.readFileSync(file);
  assert.strictEqual(bytes.subarray(0, 8).toString('latin1'), 'QVREPLAY');
  return JSON.parse(bytes.subarray(12, 12 + bytes.readUInt32LE(8)).toString('utf8'));
}

// A finger's tap over the DevTools protocol at the middle of a rectangle in the canvas's pixels.
async function tapCanvasRect(cdp, page, rect) {
  const ratio = await page.evaluate(() => { const c = document.getElementById('canvas'); return c.width / c.clientWidth; });
  const x = (rect.x + rect.width / 2) / ratio, y = (rect.y + rect.height / 2) / ratio;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await page.waitForTimeout(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A file dropped on the page as a desktop browser drops one.
function dropFile(page, bytes, name) {
  return page.evaluate(({ data, fileName }) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], fileName));
    document.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, { data: Array.from(bytes), fileName: name });
}

async function untilViewerStarted(page, what) {
  await until(page, () => window.quorvane && window.quorvane.started && new URLSearchParams(location.search).has('replay') &&
                          window.quorvane.report().replay !== undefined, null, what);
}

async function openReplaysPanel(page) {
  await until(page, () => getComputedStyle(document.getElementById('replays')).display !== 'none', null,
              'the page\'s replays button');
  await page.tap('#replays');
  await until(page, () => getComputedStyle(document.getElementById('replay-panel')).display !== 'none', null,
              'the replays panel');
}

// Watches to the end at 4x (chosen by touch, with a pause and a resume on the way): the end line.
async function watchToTheEnd(cdp, page) {
  const controls = (await report(page)).replay.controls;
  await tapCanvasRect(cdp, page, controls.speeds[2]);
  await until(page, () => window.quorvane.report().replay.speed === 4, null, 'the viewer at 4x');
  await tapCanvasRect(cdp, page, controls.play);
  await until(page, () => window.quorvane.report().replay.paused, null, 'the viewer paused');
  const held = (await report(page)).replay.elapsed;
  await page.waitForTimeout(500);
  assert.strictEqual((await report(page)).replay.elapsed, held, 'a paused replay went on');
  await tapCanvasRect(cdp, page, controls.play);
  await until(page, () => !window.quorvane.report().replay.paused, null, 'the viewer playing again');
  await until(page, () => window.quorvane.report().replay.end !== null, null, 'the replay\'s end');
  return (await report(page)).replay.end;
}

test('replays in the browser build', { timeout: 15 * 60 * 1000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), 'no site in ' + site + ' (scripts/web-build.sh builds it)');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-replays-'));
  const { server, address } = await startServer();
  const profile = path.join(work, 'profile');
  const { context, page, cdp, errors } = await launchPhone(profile, { acceptDownloads: true });
  try {
    const downloaded = path.join(work, 'from-the-page.qvreplay');
    await t.test('a run recorded in the page downloads and re-simulates natively to its recorded end', async () => {
      await page.goto(address + '?scene=GamePlay&seed=3&autoplay&lose-after=8&runs=1');
      await until(page, () => window.quorvane && window.quorvane.started && window.quorvane.shown('RunScreens/GameOverPanel') &&
                              window.quorvane.keptReplays().length > 0, null, 'the game over and its replay kept');
      await openReplaysPanel(page);
      const [download] = await Promise.all([page.waitForEvent('download'), page.tap('#replay-list li:first-child .download')]);
      assert.match(download.suggestedFilename(), /^quorvane-\d{4}-\d\d-\d\d-\d+\.qvreplay$/);
      await download.saveAs(downloaded);
      const recorded = header(downloaded).results;
      const again = resimulated(downloaded);
      assert.strictEqual(again.state_hash, recorded.state_hash);
      assert.strictEqual(Math.round(again.score), recorded.shown_score);
      assert.ok(download.suggestedFilename().endsWith('-' + recorded.shown_score + '.qvreplay'));
    });

    const madeNatively = path.join(work, 'native');
    let nativeFile, nativeEnd;
    await t.test('a replay made natively, opened with the picker, plays by touch to the native end', async () => {
      const ran = game(['--headless', '--scene', 'GamePlay', '--autoplay', '--seed', '4', '--seconds', '12',
                        '--save-dir', madeNatively]);
      assert.strictEqual(ran.status, 0, ran.stderr);
      nativeFile = path.join(madeNatively, 'replays', fs.readdirSync(path.join(madeNatively, 'replays'))[0]);
      nativeEnd = resimulated(nativeFile);
      await page.goto(address);
      await until(page, () => window.quorvane && window.quorvane.started && window.quorvane.report().scene === 'Home',
                  null, 'the home screen');
      await openReplaysPanel(page);
      await page.setInputFiles('#replay-file', nativeFile);
      await untilViewerStarted(page, 'the viewer with the native replay');
      const end = await watchToTheEnd(cdp, page);
      assert.strictEqual(end.same_end, true);
      assert.strictEqual(end.replay_ended.state_hash, nativeEnd.state_hash);
      assert.strictEqual((await report(page)).state_hash, nativeEnd.state_hash);
    });

    await t.test('a file that is no replay is refused with the desktop\'s line, and the viewer goes on', async () => {
      const bad = path.join(work, 'bad.qvreplay');
      fs.writeFileSync(bad, Buffer.alloc(300, 0x7f));
      const desktop = game(['--headless', '--replay', bad]);
      assert.strictEqual(desktop.status, 2);
      const line = desktop.stderr.trim();
      assert.match(line, /^quorvane: bad replay: /);
      await dropFile(page, fs.readFileSync(bad), 'bad.qvreplay');
      await until(page, () => window.quorvane.replayRefused !== '', null, 'the refusal');
      assert.strictEqual('quorvane: ' + await page.evaluate(() => window.quorvane.replayRefused), line);
      assert.strictEqual(await page.evaluate(() => document.getElementById('notice').textContent), 'Q' + line.slice(1));
      assert.ok(await page.evaluate(() => new URLSearchParams(location.search).has('replay')), 'the viewer was left');
    });

    await t.test('the page\'s button leaves the viewer for the game', async () => {
      await page.tap('#close-replay');
      await until(page, () => window.quorvane && window.quorvane.started && location.search === '' &&
                              window.quorvane.report().scene === 'Home', null, 'the game again');
      assert.strictEqual((await report(page)).replay, undefined);
    });

    await t.test('the downloaded replay dropped on the page plays to its recorded end; Back leaves it', async () => {
      await dropFile(page, fs.readFileSync(downloaded), 'from-the-page.qvreplay');
      await untilViewerStarted(page, 'the viewer with the dropped replay');
      const end = await watchToTheEnd(cdp, page);
      assert.strictEqual(end.same_end, true);
      assert.strictEqual(end.replay_ended.state_hash, header(downloaded).results.state_hash);
      await page.goBack();
      await until(page, () => window.quorvane && window.quorvane.started && location.search === '', null,
                  'the game after the back gesture');
    });

    assert.deepStrictEqual(errors, [], 'the page threw');
  } finally {
    await context.close();
    server.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
});
