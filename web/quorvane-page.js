// The page around the game: the command line from the query, the save's lock, the write-back of
// saved progress into the browser's storage, sound, visibility, the back gesture, full screen,
// the fonts fetched later, the offline cache, and window.quorvane for tests and anyone debugging.
(function () {
  'use strict';

  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const loading = document.getElementById('loading');
  const fullscreenButton = document.getElementById('fullscreen');

  // What a test reads without reading pixels; report() is the game's own headless report.
  const page = {
    started: false,    // the game runs frames
    refused: '',       // why the game did not start (another tab holds the save, a bad option)
    saves: 0,          // write-backs into the browser's storage finished
    firstFrameMs: 0,   // when the first frame was drawn, in ms since the page's navigation began
    renderScale: 1,    // canvas pixels per CSS pixel (the device's ratio, lower on a slow device)
    saveError: '',     // the latest write-back's failure, or ''
    notice: '',        // the warning the game shows over its first seconds (saved progress not kept), or ''
    fonts: {},         // fonts fetched later, by name ('cjk'): 'loading', 'ready' or 'failed: why'
    game: 0,
    // The sound's state: 'running', 'suspended', or 'none' before the game opened its sound.
    sound() { const context = audioContext(); return context ? context.state : 'none'; },
    report() {
      if (!page.game) return null;
      return JSON.parse(Module.UTF8ToString(Module._qv_report_json(page.game)));
    },
    // Whether the object at a path ("RunScreens/GameOverPanel") shows.
    shown(path) {
      return page.game ? withText(path, function (text) { return Module._qv_object_shown(page.game, text) === 1; }) : false;
    },
    // Where the widget at a path is, in CSS pixels of the page: {x, y, width, height}, or null.
    rect(path) {
      if (!page.game) return null;
      const pixels = withText(path, function (text) {
        return JSON.parse(Module.UTF8ToString(Module._qv_object_rect(page.game, text)));
      });
      if (!pixels) return null;
      const ratio = canvas.width / canvas.clientWidth;
      return { x: pixels.x / ratio, y: pixels.y / ratio, width: pixels.width / ratio, height: pixels.height / ratio };
    },
    // True while saved progress is on its way into the browser's storage.
    saving() { return syncing || syncAgain || syncTimer !== 0; },
    // Copies the file system into the browser's storage at once; done() once it is there (or failed).
    writeBack(done) {
      writtenBack.push(done);
      saveSync(true);
    },
  };
  window.quorvane = page;

  // Calls use(pointer) with text in the game's memory for the length of the call.
  function withText(text, use) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    try { return use(pointer); } finally { Module._free(pointer); }
  }

  function show(text) {
    message.textContent = text;
    message.style.display = 'block';
    loading.style.display = 'none';
  }

  // ?scene=GamePlay&seed=3&autoplay&lose-after=20 is --scene GamePlay --seed 3 --autoplay --lose-after 20.
  function argumentsFromQuery(search) {
    const list = [];
    for (const [name, value] of new URLSearchParams(search)) {
      list.push('--' + name);
      if (value !== '') list.push(value);
    }
    return list;
  }

  // One write-back at a time; a commit during one asks for another after it. They start at
  // most every kSaveGapMs (a run commits often), and at once when the page is hidden or closed.
  const kSaveGapMs = 500;
  let syncing = false;
  let syncAgain = false;
  let syncTimer = 0;
  let lastSyncStart = -Infinity;
  let writtenBack = [];  // page.writeBack's callers, called once no copy is left to make
  function saveSync(atOnce) {
    if (syncing) { syncAgain = true; return; }
    const wait = lastSyncStart + kSaveGapMs - performance.now();
    if (wait > 0 && !atOnce) {
      if (!syncTimer) syncTimer = setTimeout(function () { syncTimer = 0; saveSync(false); }, wait);
      return;
    }
    if (syncTimer) { clearTimeout(syncTimer); syncTimer = 0; }
    lastSyncStart = performance.now();
    syncing = true;
    Module.FS.syncfs(false, function (error) {
      syncing = false;
      page.saveError = error ? String(error) : '';
      if (error) console.warn('quorvane: saved progress not written to browser storage: ' + error);
      else page.saves++;
      if (syncAgain) { syncAgain = false; saveSync(writtenBack.length > 0); return; }
      const waiting = writtenBack;
      writtenBack = [];
      for (const done of waiting) done();
    });
  }

  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  // Browsers start sound only from a touch or a key.
  function resumeSound() {
    const context = audioContext();
    if (context && context.state === 'suspended' && !document.hidden) context.resume();
  }
  for (const kind of ['pointerdown', 'touchend', 'keydown']) document.addEventListener(kind, resumeSound, true);

  function stopSound() {
    const context = audioContext();
    if (context && context.state === 'running') context.suspend();
  }
  function pageHidden() {
    if (page.game) Module._qv_page_hidden(page.game);
    if (syncTimer) saveSync(true);
    stopSound();
  }
  // A hidden tab or a page without focus pauses the run, as the desktop's window does when it
  // loses focus; the pause canvas is there when the player comes back.
  document.addEventListener('visibilitychange', function () {
    if (!document.hidden) { resumeSound(); return; }
    if (page.game) Module._qv_focus_lost(page.game, 1);
    pageHidden();
  });
  window.addEventListener('pagehide', pageHidden);
  window.addEventListener('blur', function () {
    if (page.game) Module._qv_focus_lost(page.game, 0);
    stopSound();
  });
  window.addEventListener('focus', resumeSound);

  // Fonts the first download leaves out (Chinese, Japanese and Korean): the game asks for one
  // when it first draws text that needs it, and draws that text again once the file is in its
  // file system. The service worker keeps the file once fetched. A failed fetch is asked again.
  const laterFonts = { cjk: 'fonts/quorvane-cjk.ttf' };
  function wantFont(name, gamePath) {
    if (!laterFonts[name] || page.fonts[name] === 'loading' || page.fonts[name] === 'ready') return;
    page.fonts[name] = 'loading';
    fetch(laterFonts[name]).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      Module.FS.mkdirTree(gamePath.substring(0, gamePath.lastIndexOf('/')));
      Module.FS.writeFile(gamePath, new Uint8Array(bytes));
      page.fonts[name] = 'ready';
    }).catch(function (error) {
      page.fonts[name] = 'failed: ' + error;
      console.warn('quorvane: the ' + name + ' font did not arrive: ' + error);
    });
  }

  // The back gesture goes one level back in the game, as Escape does; the page keeps one
  // history entry of its own for it, so Back never leaves the game by surprise.
  function armBack() { history.pushState({ quorvane: true }, ''); }
  window.addEventListener('popstate', function () {
    if (page.game) { Module._qv_press_escape(page.game); armBack(); }
  });

  if (document.fullscreenEnabled) {
    fullscreenButton.style.display = 'block';
    fullscreenButton.addEventListener('click', function () {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
    });
  }

  // Render scale: the canvas is drawn at the device's pixel ratio for crisp text while the
  // device keeps 60 frames a second; when more than one frame in ten of a two-second window is
  // slower than kSlowFrameMs, the ratio steps down by half a pixel (to 1 at least), and the game
  // lays out its screens for the new size. SDL reads the ratio from window.devicePixelRatio.
  const kSlowFrameMs = 20;
  const deviceRatio = window.devicePixelRatio || 1;
  page.renderScale = deviceRatio;
  function setRenderScale(scale) {
    page.renderScale = scale;
    Object.defineProperty(window, 'devicePixelRatio', { get: function () { return scale; }, configurable: true });
    window.dispatchEvent(new Event('resize'));
  }
  function watchFrameRate() {
    let last = 0;
    let frames = [];
    function tick(now) {
      const gap = now - last;
      last = now;
      // A hidden tab's pause is no slow frame.
      if (gap > 0 && gap < 250) frames.push(gap);
      if (frames.length >= 120) {
        frames.sort(function (a, b) { return a - b; });
        const slowest = frames[Math.floor(frames.length * 0.9)];
        frames = [];
        if (slowest > kSlowFrameMs && page.renderScale > 1) setRenderScale(Math.max(1, page.renderScale - 0.5));
      }
      if (page.renderScale > 1) requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  }

  function startGame() {
    window.Module = {
      canvas: canvas,
      arguments: argumentsFromQuery(window.location.search),
      print: function (line) { console.log(line); },
      printErr: function (line) { console.warn(line); },
      qvSaveSync: function () { saveSync(false); },
      qvFirstFrame: function () { page.firstFrameMs = performance.now(); },
      qvShowError: function (text) { page.refused = text; show('Quorvane: ' + text); },
      // The player quit the replay viewer (quorvane-replays.js opens it): back to the game.
      qvViewerClosed: function () { window.location.replace(window.location.pathname); },
      qvNotice: function (text) { page.notice = text; },
      qvWantFont: wantFont,
      qvGameReady: function (game) {
        page.game = game;
        page.started = true;
        loading.style.display = 'none';
        armBack();
        keepOffline();
        watchFrameRate();
      },
    };
    const script = document.createElement('script');
    script.src = 'quorvane_web.js';
    script.onerror = function () { show('Quorvane could not be loaded.'); };
    document.body.appendChild(script);
  }

  // One game per saved progress, as on the desktop: a second tab is refused while the first holds it.
  const refusedText = 'Quorvane is already open in another tab or window with this saved progress. ' +
                      'Close it there first.';
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('quorvane-saved-progress', { ifAvailable: true }, function (lock) {
      if (!lock) {
        page.refused = refusedText;
        show(refusedText);
        return undefined;
      }
      startGame();
      return new Promise(function () {});  // held for as long as the page lives
    });
  } else {
    startGame();
  }

  // The site works offline after the first visit. The worker is registered once the game runs,
  // when every file of this build is loaded: a new build's worker that takes over then serves
  // only the next start, whole.
  page.offlineReady = false;
  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(function () { page.offlineReady = true; }).catch(function (error) {
      console.warn('quorvane: no offline copy: ' + error);
    });
  }
})();
