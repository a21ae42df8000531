#!/usr/bin/env bash
# What drawing costs a headless run at the default size (960x540): every script under
# tests/scripts and the tour, as CTest runs them, once drawing every frame and once with
# --no-render (frames drawn only when read); the difference is the drawing. With a second
# app binary (an older build, say) the same is measured for it and the ratio printed.
# Usage: bench/headless.sh [build-dir] [other-bindlewick]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
other=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpu() {  # CPU seconds (user + system) of one run; its output is dropped
    local dir
    dir=$(mktemp -d -p "$work")
    (cd "$dir" && /usr/bin/time -f "%U %S" "$@" >/dev/null 2>"$dir/err") || true
    tail -1 "$dir/err" | awk '{print $1 + $2}'
}
measure() {  # app binary: prints "drawing-seconds all-seconds"
    local app=$1 full=0 bare=0 s
    for s in "$root"/tests/scripts/*.txt; do
        local args=(--headless --fixed-step --seed 7 --data-dir data --script "$s")
        full=$(awk -v a="$full" -v b="$(cpu "$app" "${args[@]}")" 'BEGIN{print a+b}')
        bare=$(awk -v a="$bare" -v b="$(cpu "$app" "${args[@]}" --no-render)" 'BEGIN{print a+b}')
    done
    full=$(awk -v a="$full" -v b="$(cpu "$app" --headless --data-dir data --tour shots)" 'BEGIN{print a+b}')
    bare=$(awk -v a="$bare" -v b="$(cpu "$app" --headless --no-render --data-dir data --tour shots)" 'BEGIN{print a+b}')
    awk -v f="$full" -v b="$bare" 'BEGIN{print f-b, f}'
}
read -r draw all < <(measure "$build/bindlewick")
printf "this build  drawing %6.2f s CPU  (whole runs %6.2f s)\n" "$draw" "$all"
if [ -n "$other" ]; then
    read -r odraw oall < <(measure "$other")
    printf "other       drawing %6.2f s CPU  (whole runs %6.2f s)\n" "$odraw" "$oall"
    awk -v a="$draw" -v o="$odraw" 'BEGIN{printf "headless drawing other/this: %.1f times faster\n", o/a}'
fi
