// Replays in the page: the kept runs' replays listed, each to download (a .qvreplay file, the same
// format the desktop reads) or to watch; a replay file opened with the file picker or dropped on
// the page is checked by the game and, when it is one, watched. Watching reloads the page as the
// replay viewer (?replay=FILE, the file copied into the browser's storage first), as
// ./play --replay FILE is on the desktop; quitting the viewer (its Escape, the back gesture, the
// page's own button) comes back to the game.
(function () {
  'use strict';

  const page = window.quorvane;
  const button = document.getElementById('replays');
  const panel = document.getElementById('replay-panel');
  const list = document.getElementById('replay-list');
  const none = document.getElementById('replay-none');
  const picker = document.getElementById('replay-file');
  const notice = document.getElementById('notice');
  const closeViewer = document.getElementById('close-replay');

  // Where an opened file waits for the viewer: in the browser's storage, beside the saved progress
  // but outside the folder the game keeps its own replays in.
  // Only the latest one is kept, under its own name, so that what the game says names the file the
  // player chose.
  const kOpenedFolder = '/save/opened';
  const watching = new URLSearchParams(window.location.search).has('replay');

  page.replayRefused = '';  // why the latest opened file was refused ("bad replay: ..."), or ''
  page.replayDownloads = 0;  // downloads started

  // Calls use(pointer) with text in the game's memory for the length of the call.
  function withText(text, use) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    try { return use(pointer); } finally { Module._free(pointer); }
  }

  // The kept runs' replays, newest first: [{path, name, score}].
  page.keptReplays = function () {
    if (!page.game) return [];
    return JSON.parse(Module.UTF8ToString(Module._qv_kept_replays(page.game)));
  };

  function say(text) {
    notice.textContent = text;
    notice.style.display = 'block';
  }
  notice.addEventListener('click', function () { notice.style.display = 'none'; });

  // The file goes out through a link to its bytes, under the name the game gives it.
  function download(entry) {
    const bytes = Module.FS.readFile(entry.path);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = entry.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    page.replayDownloads++;
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  // The page comes back as the viewer of path once the file is in the browser's storage.
  function watch(path) {
    page.writeBack(function () {
      window.location.assign(window.location.pathname + '?replay=' + encodeURIComponent(path));
    });
  }

  // A file from the picker or a drop: watched when the game reads it as a replay, else refused
  // with the line the desktop gives for it.
  page.openReplayFile = function (file) {
    if (!page.game) return Promise.resolve();
    return file.arrayBuffer().then(function (buffer) {
      try { Module.FS.mkdir(kOpenedFolder); } catch (exists) { /* made by an earlier file */ }
      for (const old of Module.FS.readdir(kOpenedFolder)) {
        if (old !== '.' && old !== '..') Module.FS.unlink(kOpenedFolder + '/' + old);
      }
      const name = (file.name || '').replace(/[\/\\]/g, '_').replace(/^\.+/, '') || 'opened.qvreplay';
      const opened = kOpenedFolder + '/' + name;
      Module.FS.writeFile(opened, new Uint8Array(buffer));
      const refusal = withText(opened, function (text) {
        return Module.UTF8ToString(Module._qv_check_replay(page.game, text));
      });
      page.replayRefused = refusal;
      if (refusal) {
        Module.FS.unlink(opened);
        say('Quorvane: ' + refusal);
        return;
      }
      panel.style.display = 'none';
      watch(opened);
    }).catch(function (error) {
      page.replayRefused = 'the file could not be read: ' + error;
      say('Quorvane: ' + page.replayRefused);
    });
  };

  function row(entry) {
    const item = document.createElement('li');
    const caption = document.createElement('span');
    const day = /\d{4}-\d\d-\d\d/.exec(entry.name);
    caption.textContent = (entry.score === null ? 'Unreadable' : 'Score ' + entry.score) + (day ? ' · ' + day[0] : '');
    const save = document.createElement('button');
    save.textContent = 'Download';
    save.className = 'download';
    save.addEventListener('click', function () { download(entry); });
    const play = document.createElement('button');
    play.textContent = 'Watch';
    play.className = 'watch';
    play.addEventListener('click', function () {
      panel.style.display = 'none';
      watch(entry.path);
    });
    item.append(caption, save, play);
    return item;
  }

  function openPanel() {
    const kept = page.keptReplays();
    list.replaceChildren(...kept.map(row));
    none.style.display = kept.length ? 'none' : 'block';
    panel.style.display = 'block';
  }
  button.addEventListener('click', openPanel);
  document.getElementById('replay-panel-close').addEventListener('click', function () { panel.style.display = 'none'; });

  picker.addEventListener('change', function () {
    const file = picker.files && picker.files[0];
    picker.value = '';
    if (file) page.openReplayFile(file);
  });

  // A file dropped anywhere on the page opens as the picker's would.
  function carriesFiles(event) {
    return event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types || [], 'Files') >= 0;
  }
  document.addEventListener('dragover', function (event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', function (event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file) page.openReplayFile(file);
  });

  if (watching) {
    closeViewer.style.display = 'block';
    closeViewer.addEventListener('click', function () { window.location.replace(window.location.pathname); });
    return;
  }
  // The button shows where a run is not under way: the home screen and the game-over panel.
  setInterval(function () {
    const calm = page.started && !page.shown('SplashCanvas') &&
                 (page.shown('HomeCanvas') || page.shown('RunScreens/GameOverPanel'));
    button.style.display = calm ? 'block' : 'none';
    if (!calm) panel.style.display = 'none';
  }, 500);
})();
