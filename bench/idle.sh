#!/usr/bin/env bash
# CPU an idle home screen costs: the app left alone in a 1280x720 window, against a bare SDL2
# program that idles the way an app should (asleep in SDL_WaitEvent until an event, with no
# GL, as the app draws here).
# Both settle first (splash, intro and icon pulse), then their CPU seconds over the same
# stretch are read from /proc.
# Usage: bench/idle.sh [build-dir] [seconds] [settle-seconds]. Runs under xvfb-run without a display.
set -euo pipefail
build=${1:-build}
seconds=${2:-20}
settle=${3:-12}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
ticks=$(getconf CLK_TCK)
cpu() {  # user + system ticks of a process
    awk '{print $14 + $15}' "/proc/$1/stat"
}
measure() {  # name, command...
    local name=$1; shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    local before after
    before=$(cpu "$pid")
    sleep "$seconds"
    after=$(cpu "$pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v n="$name" -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" \
        'BEGIN{printf "%-6s %6.2f s CPU over %d s idle  (%5.2f %% of a core)\n", n, t/hz, s, 100*t/hz/s}'
    echo $((after - before)) > "$data/result-$name"
}
measure floor "$build/bench/sdl_floor" --no-gl --idle
measure app "$build/bindlewick" --data-dir "$data/app"
# The same with the music switched off in the settings, as a grown-up leaves it.
mkdir -p "$data/quiet"
echo '{"ints": {"Music": 0}, "strings": {}}' >"$data/quiet/settings.json"
measure quiet "$build/bindlewick" --data-dir "$data/quiet"
for app in app quiet; do
    awk -v n="$app" -v a="$(cat "$data/result-$app")" -v f="$(cat "$data/result-floor")" \
        -v hz="$ticks" 'BEGIN{printf "idle %s/floor: %.2f s against %.2f s", n, a/hz, f/hz;
           if (f > 0) printf ", ratio %.1f", a/f; else printf ", ratio n/a (floor below one tick)";
           printf "; goal: at most 3\n"}'
done
