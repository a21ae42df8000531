#!/usr/bin/env bash
# CPU an idle home screen costs: the app left alone in a 1280x720 window, against a bare SDL2
# program that idles the way an app should (asleep in SDL_WaitEvent until an event, with no
# GL, as the app draws here).
# Both settle first (splash, intro, icon pulse and the sound device's rest), then the CPU
# time of their threads over the same stretch is read from /proc (schedstat, in nanoseconds).
# The stretch ends before the home screen's pretend call rings (20 to 25 s after it opens);
# the ringing home is measured on its own, as the music is: sound the child is to hear.
# Usage: bench/idle.sh [build-dir] [seconds] [settle-seconds]. Runs under xvfb-run without a display.
set -euo pipefail
build=${1:-build}
seconds=${2:-12}
settle=${3:-8}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cpu() {  # CPU nanoseconds of a process's threads, and of its SDL audio thread
    local all=0 audio=0 t ns
    for t in /proc/"$1"/task/*; do
        ns=$(cut -d" " -f1 "$t/schedstat" 2>/dev/null || echo 0)
        all=$((all + ns))
        case $(cat "$t/comm" 2>/dev/null) in SDLAudio*) audio=$((audio + ns)) ;; esac
    done
    echo "$all $audio"
}
measure() {  # name, settle seconds, command...
    local name=$1 wait=$2; shift 2
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$wait"
    local b0 b1 a0 a1
    read -r b0 b1 < <(cpu "$pid")
    sleep "$seconds"
    read -r a0 a1 < <(cpu "$pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v n="$name" -v t=$((a0 - b0)) -v au=$((a1 - b1)) -v s="$seconds" \
        'BEGIN{printf "%-6s %7.1f ms CPU over %d s idle  (%5.2f %% of a core; SDL audio thread %.1f ms)\n",
               n, t/1e6, s, 100*t/1e9/s, au/1e6}'
    echo $((a0 - b0)) > "$data/result-$name"
}
measure floor "$settle" "$build/bench/sdl_floor" --no-gl --idle
measure app "$settle" "$build/bindlewick" --data-dir "$data/app"
# The same with the music switched off in the settings, as a grown-up leaves it.
mkdir -p "$data/quiet" "$data/ringing"
echo '{"ints": {"Music": 0}, "strings": {}}' >"$data/quiet/settings.json"
measure quiet "$settle" "$build/bindlewick" --data-dir "$data/quiet"
cp "$data/quiet/settings.json" "$data/ringing/"
measure ring 27 "$build/bindlewick" --data-dir "$data/ringing"
for app in app quiet ring; do
    awk -v n="$app" -v a="$(cat "$data/result-$app")" -v f="$(cat "$data/result-floor")" \
        'BEGIN{printf "idle %s/floor: %.1f ms against %.1f ms", n, a/1e6, f/1e6;
           if (f > 0) printf ", ratio %.1f", a/f; else printf ", ratio n/a";
           printf (n == "quiet" ? "; goal: at most 3\n" : "; no goal (sound is heard)\n")}'
done
