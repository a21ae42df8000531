#!/usr/bin/env bash
# Start-up of the app as a whole process (start to exit with --quit-on-home, which quits at
# the first home-screen frame) beside two bare SDL2 programs that present two frames: one that
# loads no OpenGL (SDL's software renderer straight to the window, as the app draws where GL
# would run on the processor) and one through GL. Runs alternate, the medians are compared,
# with each one's in-process time and peak memory.
# Usage: bench/startup.sh [build-dir] [runs]. Needs a display; runs under xvfb-run without one.
set -euo pipefail
build=${1:-build}
runs=${2:-15}
if [ -z "${DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != dummy ]; then
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
names=(no-gl gl app)
command_of() {
    case $1 in
        no-gl) echo "$build/bench/sdl_floor --no-gl" ;;
        gl) echo "$build/bench/sdl_floor" ;;
        app) echo "$build/bindlewick --data-dir $data/app --quit-on-home" ;;
    esac
}
once() {  # name: appends "whole-ms in-process-ms" of one run to its file
    local start end line
    start=$EPOCHREALTIME
    line=$($(command_of "$1") 2>/dev/null | grep -E 'after [0-9.]+ ms' | tail -1)
    end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" -v l="$line" \
        'BEGIN{match(l, /after [0-9.]+ ms/); split(substr(l, RSTART, RLENGTH), w, " ");
               printf "%.1f %s\n", (e - s) * 1000, w[2]}' >>"$data/runs-$1"
}
median() {  # column of a run file
    awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'
}
for name in "${names[@]}"; do once "$name"; done  # warm the file cache
rm -f "$data"/runs-*
for _ in $(seq "$runs"); do
    for name in "${names[@]}"; do once "$name"; done
done
for name in "${names[@]}"; do
    # shellcheck disable=SC2046
    peak=$( (/usr/bin/time -v $(command_of "$name") >/dev/null) 2>&1 |
        awk -F: '/Maximum resident/{gsub(/ /,"",$2); print $2}')
    printf "%-6s whole process %7.1f ms  in process %7.1f ms  peak RSS %6.1f MiB  (median of %d)\n" \
        "$name" "$(median "$data/runs-$name" 1)" "$(median "$data/runs-$name" 2)" \
        "$(awk -v p="$peak" 'BEGIN{print p/1024}')" "$runs"
done
app=$(median "$data/runs-app" 1)
awk -v a="$app" -v f="$(median "$data/runs-no-gl" 1)" \
    'BEGIN{printf "start-up app/no-GL floor: %.2f (goal: at most 2)\n", a/f}'
awk -v a="$app" -v f="$(median "$data/runs-gl" 1)" \
    'BEGIN{printf "start-up app/GL floor:    %.2f\n", a/f}'
