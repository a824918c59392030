// The headless game under node sees the shell's environment, as the native program does
// (QUORVANE_SAVE_DIR, XDG_DATA_HOME, HOME).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});

// Under node the game runs one headless session and ends. V8 compiles the module once with its
// baseline compiler and again, eagerly, with its optimising one: for a 10-minute run the second
// compile is half the CPU (0.30 of 0.56 s) and the code it makes barely pays it back even over
// 50 minutes (1.22 s against 1.18 s with the baseline alone). So node keeps the baseline code.
require('v8').setFlagsFromString('--liftoff-only');
