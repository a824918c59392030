#!/usr/bin/env bash
# Makes the screenshots of docs/accessibility.md: window mode under Xvfb with Mesa's software
# renderer. Usage: DISPLAY=:55 docs/accessibility-shots.sh build/test/quorvane
set -euo pipefail
game=${1:-build/quorvane}
cd "$(dirname "$0")/.."
export LIBGL_ALWAYS_SOFTWARE=1 LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8

# A save with some options set: sqlite3 writes the store's table (key, kind 0 = whole number, value).
primed() {  # key=value ...
    local dir; dir=$(mktemp -d)
    sqlite3 "$dir/progress.db" "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    for pair in "$@"; do sqlite3 "$dir/progress.db" "INSERT INTO kv VALUES('${pair%%=*}', 0, ${pair#*=});"; done
    echo "$dir"
}
# A tap at x y (pixels from the bottom left) at a game time.
tap() { printf '%s touch 0 began %s %s\n%s touch 0 ended %s %s\n' "$1" "$2" "$3" "$(echo "$1 + 0.05" | bc)" "$2" "$3"; }

menu=$(mktemp)
{ echo "0.3 key escape"; tap 4.0 1172 54; tap 4.6 800 151; } > "$menu"
"$game" --scene Home --input "$menu" --screenshot docs/accessibility-panel.png --at 5.4 --save-dir "$(primed AccessSpeedAssist=75 AccessCaptions=1)"

controls=$(mktemp)
{ cat "$menu"; tap 5.2 480 145; tap 5.8 757 468; echo "6.3 key j"; tap 6.8 619 533; echo "7.3 key j"; } > "$controls"
"$game" --scene Home --input "$controls" --screenshot docs/accessibility-controls.png --at 6.6 --save-dir "$(primed)"
"$game" --scene Home --input "$controls" --screenshot docs/accessibility-clash.png --at 7.8 --save-dir "$(primed)"

# The run at 405x720 with text at 200 %, high-contrast plates and a caption (M raises the coin streak).
run=$(mktemp)
echo "6.0 key m" > "$run"
"$game" --scene GamePlay --width 405 --height 720 --input "$run" --screenshot docs/accessibility-run.png --at 6.4 \
    --save-dir "$(primed AccessTextSize=200 AccessHighContrast=1 AccessCaptions=1 Tutorial=1)"
