# Sourced by the window benchmarks: a work folder and a virtual display of their own.
#   source bench/xvfb.sh NAME FIRST_DISPLAY LAST_DISPLAY BINARY
# Sets work (a temporary folder), display (":N") and xvfb_pid; both go at exit.
# QV_BENCH_DISPLAYS="FIRST LAST" (or FIRST-LAST) picks the range instead (on a machine shared by several people,
# each keeps to their own numbers). A caller that sets xvfb_cores (a taskset core list) first runs
# the display server on those cores: a launch is half display traffic, and on a busy machine an
# unpinned server waits behind other work.
bench_name="$1"
work="$(mktemp -d "/tmp/quorvane-$bench_name-XXXXXX")"
xvfb_pid=""
cleanup() {
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

command -v Xvfb >/dev/null || { echo "$bench_name: Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }
[[ -x "$4" ]] || { echo "$bench_name: no game binary at $4" >&2; exit 2; }

display=""
read -r first_display last_display <<<"$(tr - " " <<<"${QV_BENCH_DISPLAYS:-$2 $3}")"
for n in $(seq "$first_display" "${last_display:-$first_display}"); do
    [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] && continue
    ${xvfb_cores:+taskset -c "$xvfb_cores"} Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [[ -S "/tmp/.X11-unix/X$n" ]] && { display=":$n"; break; }
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n "$display" ]] && break
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[[ -n "$display" ]] || { echo "$bench_name: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 2; }
