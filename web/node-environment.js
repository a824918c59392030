// The headless game under node sees the shell's environment, as the native program does
// (QUORVANE_SAVE_DIR, XDG_DATA_HOME, HOME).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
