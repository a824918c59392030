// The browser build's budgets in headless Chromium (SwiftShader's WebGL 2): page load to the
// first frame, and the frame times of a run at 405x720 CSS pixels and device pixel ratio 2.
//   node bench/web_budgets.js ADDRESS      (a server of build/web/site; see web_budgets.sh)
'use strict';
const { chromium } = require('playwright-core');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const address = process.argv[2];
const chromiumPath = process.env.QV_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();

function percentile(sorted, p) { return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))]; }

(async () => {
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const loads = [];
  for (let i = 0; i < 5; i++) {
    // A fresh profile each time: a first visit, nothing cached.
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-bench-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath, headless: false, args,
      viewport: { width: 405, height: 720 }, deviceScaleFactor: Number(process.env.QV_BENCH_DPR || 2), hasTouch: true, isMobile: true,
    });
    const page = context.pages()[0];
    await page.goto(address);
    await page.waitForFunction(() => window.quorvane && window.quorvane.firstFrameMs > 0, null, { timeout: 60000 });
    loads.push(await page.evaluate(() => window.quorvane.firstFrameMs));
    if (i < 4) {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
      continue;
    }
    // The last one plays a run and times its frames from the page's animation frames.
    await page.goto(address + '?scene=GamePlay&autoplay&seed=1');
    await page.waitForFunction(() => window.quorvane.started && window.quorvane.report().score > 0, null, { timeout: 60000 });
    // The render scale settles within a few seconds of a slow start.
    await page.waitForTimeout(6000);
    const frames = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      let last = 0;
      function tick(now) {
        if (last) times.push(now - last);
        last = now;
        if (times.length < 1200) requestAnimationFrame(tick); else resolve(times);
      }
      requestAnimationFrame(tick);
    }));
    frames.sort((a, b) => a - b);
    const drawable = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height,
                                                 window.quorvane.renderScale]);
    console.log(`run frames (${frames.length}, canvas ${drawable[0]}x${drawable[1]}, render scale ${drawable[2]}): median ${percentile(frames, 0.5).toFixed(1)} ms, ` +
                `p99 ${percentile(frames, 0.99).toFixed(1)} ms, worst ${frames[frames.length - 1].toFixed(1)} ms`);
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  loads.sort((a, b) => a - b);
  console.log(`page load to first frame (5 first visits): median ${percentile(loads, 0.5).toFixed(0)} ms, ` +
              `worst ${loads[loads.length - 1].toFixed(0)} ms`);
})();
