// What the browser tests share: the site served on a free loopback port as any static host
// serves it, Debian's chromium found, and waits for a condition in the page with a generous
// limit for slow machines.
'use strict';

const { spawn, execFileSync } = require('node:child_process');
const path = require('node:path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.QV_WEB_SITE || path.join(root, 'build', 'web', 'site'));
const kLimit = 120000;  // per wait; a normal run takes a few seconds for each

function findChromium() {
  if (process.env.QV_CHROMIUM) return process.env.QV_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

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

// Chromium as a phone plays the page: a 405x720 touch screen at device pixel ratio 2, its profile
// kept in profile (a reload or a second tab shares it). The page's uncaught errors gather in errors.
async function launchPhone(profile, options) {
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: false, args, ...options,
    viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const errors = [];
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (error) => errors.push(error.message));
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, errors };
}

const report = (page) => page.evaluate(() => window.quorvane.report());

module.exports = { root, site, kLimit, findChromium, launchPhone, startServer, stopServer, until, report };
