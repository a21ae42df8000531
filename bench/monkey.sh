#!/usr/bin/env bash
# Events a second of the --no-render monkey from every start scene: the median of three seeds
# each, against the goals (1,500 from the home screen, 1,000 from any other), by wall time as
# the monkey reports it, and by the CPU time of the run (what is left when the disk's syncs
# and other programs on the machine are taken out). With a second app binary (an older build,
# say) every run is made with it too, alternating, and each scene's pair is printed with its
# ratio.
# Usage: bench/monkey.sh [build-dir] [other-bindlewick] [events]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
other=${2:-}
events=${3:-3000}
root=$(cd "$(dirname "$0")/.." && pwd)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BW_ASSETS="$root/assets"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The shell's scenes, then each activity's (named in its layer's activity.h).
mapfile -t scenes < <(sed -n 's/^inline constexpr const char\* k[A-Za-z]* = "\(.*\)";$/\1/p' \
    "$root/src/shell/scenes.h" "$root"/src/*/activity.h | awk '!seen[$0]++')
[ "${#scenes[@]}" -ge 3 ] || { echo "monkey.sh: found no activity scenes" >&2; exit 1; }
rate() {  # app, scene, seed: "wall-events/s cpu-events/s", or "0 0" when the run failed
    local dir wall cpu
    dir=$(mktemp -d -p "$work")
    wall=$( (cd "$dir" && /usr/bin/time -f "%U %S" -o "$dir/time" "$1" --headless --no-render \
        --seed "$3" --start-scene "$2" --data-dir data --monkey "$events" 2>&1) |
        sed -nE 's/^monkey: [0-9]+ events in .*\(([0-9.]+) events\/s\)$/\1/p' | tail -1)
    cpu=$(awk -v n="$events" '{if ($1 + $2 > 0) printf "%.0f", n / ($1 + $2); else print 0}' \
        "$dir/time" 2>/dev/null)
    echo "${wall:-0} ${cpu:-0}"
    rm -rf "$dir"
}
median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'; }
printf "%-22s %10s %10s %10s %8s %6s\n" scene "wall (e/s)" "CPU (e/s)" "${other:+other wall}" \
    "${other:+ratio}" goal
failed=0
for scene in "${scenes[@]}"; do
    goal=1000
    [ "$scene" = MainScene ] && goal=1500
    mine=() cpus=() theirs=()
    for seed in 1 2 3; do
        read -r w c < <(rate "$build/bindlewick" "$scene" "$seed")
        mine+=("$w")
        cpus+=("$c")
        if [ -n "$other" ]; then
            read -r w c < <(rate "$other" "$scene" "$seed")
            theirs+=("$w")
        fi
    done
    m=$(printf '%s\n' "${mine[@]}" | median)
    c=$(printf '%s\n' "${cpus[@]}" | median)
    o=
    ratio=
    if [ -n "$other" ]; then
        o=$(printf '%s\n' "${theirs[@]}" | median)
        ratio=$(awk -v a="$m" -v b="$o" 'BEGIN{if (b > 0) printf "%.2f", a/b; else print "n/a"}')
    fi
    verdict=$(awk -v a="$m" -v g="$goal" 'BEGIN{print (a >= g) ? "ok" : "BELOW"}')
    [ "$verdict" = ok ] || failed=1
    printf "%-22s %10.0f %10.0f %10s %8s %6d %s\n" "$scene" "$m" "$c" "$o" "$ratio" "$goal" \
        "$verdict"
done
if [ "$failed" = 0 ]; then
    echo "monkey: every start scene at or above its goal"
else
    echo "monkey: some start scenes below their goal"
fi
