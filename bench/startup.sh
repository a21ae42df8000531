#!/usr/bin/env bash
# Start-up time and peak memory of the app (process start to the first presented frame of the
# home screen) side by side with a bare SDL2 program that presents two frames.
# Usage: bench/startup.sh [build-dir] [runs]. Needs a display; runs under xvfb-run without one.
set -euo pipefail
build=${1:-build}
runs=${2:-10}
if [ -z "${DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != dummy ]; then
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
measure() {  # name, command...
    local name=$1; shift
    local total=0 best=999999 line ms
    for _ in $(seq "$runs"); do
        line=$("$@" 2>/dev/null | grep -E 'after [0-9.]+ ms' | tail -1)
        ms=$(sed -E 's/.*after ([0-9.]+) ms.*/\1/' <<<"$line")
        total=$(awk -v a="$total" -v b="$ms" 'BEGIN{print a+b}')
        best=$(awk -v a="$best" -v b="$ms" 'BEGIN{print (b<a)?b:a}')
    done
    local peak
    peak=$( (/usr/bin/time -v "$@" >/dev/null) 2>&1 | awk -F: '/Maximum resident/{gsub(/ /,"",$2); print $2}')
    awk -v n="$name" -v t="$total" -v r="$runs" -v b="$best" -v p="$peak" \
        'BEGIN{printf "%-10s mean %7.1f ms  best %7.1f ms  peak RSS %6.1f MiB\n", n, t/r, b, p/1024}'
    awk -v t="$total" -v r="$runs" 'BEGIN{print t/r}' > "$data/result-$name"
}
measure floor "$build/bench/sdl_floor"
measure app "$build/bindlewick" --data-dir "$data/app" --quit-on-home
awk -v a="$(cat "$data/result-app")" -v f="$(cat "$data/result-floor")" 'BEGIN{printf "ratio app/floor: %.2f\n", a/f}'
