// The same game natively and as WebAssembly: the headless build under node gives the native
// build's state_hash for the same seed, options and frames, and a replay recorded by one
// verifies in the other.
//
//   node --test tests/web/node_parity_test.js
//   QV_NATIVE=build/test/quorvane and QV_WASM=build/web/quorvane.js by default.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const native = path.resolve(process.env.QV_NATIVE || path.join(root, 'build', 'test', 'quorvane'));
const wasm = path.resolve(process.env.QV_WASM || path.join(root, 'build', 'web', 'quorvane.js'));

function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-parity-'));
}

// Runs one build headless; its stdout (the report, or verification lines) and exit code.
function run(build, args, saveDir) {
  const command = build === 'native' ? [native] : [process.execPath, wasm];
  const full = [...command.slice(1), '--headless', ...args, '--save-dir', saveDir];
  try {
    return { code: 0, out: execFileSync(command[0], full, { encoding: 'utf8', maxBuffer: 64 << 20 }) };
  } catch (error) {
    return { code: error.status, out: String(error.stdout || '') };
  }
}

function report(build, args) {
  const dir = scratch();
  try {
    const { code, out } = run(build, args, dir);
    assert.strictEqual(code, 0, build + ' ' + args.join(' ') + ' failed');
    return JSON.parse(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('both builds exist', () => {
  assert.ok(fs.existsSync(native), 'no native build at ' + native);
  assert.ok(fs.existsSync(wasm), 'no WebAssembly build at ' + wasm);
});

test('20 seeds of 300 s give the same state_hash natively and under node', () => {
  for (let seed = 1; seed <= 20; seed++) {
    const args = ['--autoplay', '--seed', String(seed), '--seconds', '300'];
    const a = report('native', args), b = report('wasm', args);
    assert.strictEqual(b.state_hash, a.state_hash, 'seed ' + seed);
    assert.strictEqual(b.score, a.score, 'seed ' + seed);
  }
});

test('a whole-loop session of three lost runs gives the same state_hash and runs', () => {
  const args = ['--autoplay', '--seed', '7', '--runs', '3', '--lose-after', '60'];
  const a = report('native', args), b = report('wasm', args);
  assert.strictEqual(a.runs.length, 3);
  assert.deepStrictEqual(b.runs, a.runs);
  assert.strictEqual(b.state_hash, a.state_hash);
  assert.deepStrictEqual(b.top_scores, a.top_scores);
});

// A run recorded by one build, then its save folder's replays verified by the other.
for (const [maker, checker] of [['native', 'wasm'], ['wasm', 'native']]) {
  test(`a replay recorded ${maker === 'wasm' ? 'under node' : 'natively'} verifies in the other build`, () => {
    const dir = scratch();
    try {
      const made = run(maker, ['--autoplay', '--seed', '4', '--runs', '1', '--lose-after', '20'], dir);
      assert.strictEqual(made.code, 0);
      const checked = run(checker, ['--verify-scores', '--json'], dir);
      const lines = checked.out.trim().split('\n').filter((line) => line).map((line) => JSON.parse(line));
      assert.ok(lines.length >= 1, 'no replay was kept');
      for (const line of lines) assert.strictEqual(line.verified, true, JSON.stringify(line));
      assert.strictEqual(checked.code, 0);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
}
