#!/usr/bin/env bash
# What drawing costs a headless run at the default size (960x540): every script under
# tests/scripts (with the options it asks for) and the tour, as CTest runs them, once drawing
# every frame and once with --no-render (frames drawn only when read); the difference is the
# drawing. With a second app binary (an older build, say) each run is made with it too, and
# the runs that pass with both are added up and compared.
# Usage: bench/headless.sh [build-dir] [other-bindlewick]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
other=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BW_ASSETS="$root/assets"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # prints "CPU-seconds exit-code" of one run in a fresh folder
    local dir rc=0
    dir=$(mktemp -d -p "$work")
    (cd "$dir" && /usr/bin/time -f "%U %S" -o "$dir/time" "$@" >/dev/null 2>&1) || rc=$?
    awk -v rc="$rc" '{print $1 + $2, rc}' "$dir/time"
}
drawing() {  # app, args...: prints "drawing-seconds whole-seconds ok"
    local app=$1 full bare frc brc
    shift
    read -r full frc < <(run "$app" "$@")
    read -r bare brc < <(run "$app" "$@" --no-render)
    awk -v f="$full" -v b="$bare" -v ok=$((frc == 0 && brc == 0)) 'BEGIN{print f - b, f, ok}'
}
total=0 ototal=0 whole=0 owhole=0
printf "%-22s %10s %10s\n" "run" "this (s)" "${other:+other (s)}"
line() {  # name, args...
    local name=$1 d w ok od=0 ow=0 ook=1
    shift
    read -r d w ok < <(drawing "$build/bindlewick" "$@")
    if [ -n "$other" ]; then read -r od ow ook < <(drawing "$other" "$@"); fi
    if [ "$ok" = 1 ] && [ "$ook" = 1 ]; then
        total=$(awk -v a="$total" -v b="$d" 'BEGIN{print a+b}')
        whole=$(awk -v a="$whole" -v b="$w" 'BEGIN{print a+b}')
        ototal=$(awk -v a="$ototal" -v b="$od" 'BEGIN{print a+b}')
        owhole=$(awk -v a="$owhole" -v b="$ow" 'BEGIN{print a+b}')
        printf "%-22s %10.2f %10s\n" "$name" "$d" "${other:+$od}"
    else
        printf "%-22s %10s\n" "$name" "(left out: a run failed)"
    fi
}
for s in "$root"/tests/scripts/*.txt; do
    options=()
    read -r -a options < <(sed -n "s/^# options: //p" "$s" | head -1) || true
    line "$(basename "$s" .txt)" --headless --fixed-step --seed 7 --data-dir data \
        "${options[@]}" --script "$s"
done
line tour --headless --data-dir data --tour shots
printf "drawing: this build %.2f s CPU (whole runs %.2f s)\n" "$total" "$whole"
if [ -n "$other" ]; then
    printf "drawing: other      %.2f s CPU (whole runs %.2f s)\n" "$ototal" "$owhole"
    awk -v a="$total" -v o="$ototal" 'BEGIN{printf "headless drawing other/this: %.1f times faster\n", o/a}'
fi
