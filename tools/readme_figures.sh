#!/bin/sh
# Measures the figures the README quotes and prints them as its "Figures" table; with --write
# puts the table into README.md between its figures markers. Runs on a built tree, headless.
# Usage: tools/readme_figures.sh [BUILD] [--write]
set -eu
build=${1:-build}
write=${2:-}
app=$build/bindlewick
[ -x "$app" ] || { echo "no $app: build first (make build)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The machine is often shared: its load says how far to trust the times.
load=$(cut -d" " -f1 /proc/loadavg)

# The Debian package, made as `make package` makes it.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null 2>&1
deb=$(ls "$work"/deb/bindlewick_*.deb)
package=$(awk -v b="$(stat -c %s "$deb")" 'BEGIN { printf "%.1f MB", b / 1000000 }')

# Monkey events a second without drawing (as the monkey runs) and drawing every frame.
rate() {
    events=$1
    shift
    "$app" --headless --seed 11 --data-dir "$work/monkey-$events" --monkey "$events" "$@" 2>/dev/null |
        sed -n 's/.*(\([0-9.]*\) events\/s).*/\1/p' | head -1
}
fast=$(rate 800 --no-render)
slow=$(rate 60)
[ -n "$fast" ] && [ -n "$slow" ] || { echo "the monkey gave no rate" >&2; exit 1; }
seconds=$(awk -v r="$fast" 'BEGIN { printf "%.1f", 800 / r }')

# Start-up to the first home-screen frame, headless: the best of five.
best=
for i in 1 2 3 4 5; do
    ms=$("$app" --headless --data-dir "$work/start" --quit-on-home 2>/dev/null |
         sed -n 's/^home screen presented after \([0-9.]*\) ms.*/\1/p')
    best=$(awk -v a="${best:-$ms}" -v b="$ms" 'BEGIN { print (b < a ? b : a) }')
done

# The album of 1000 pictures (bench/album_bench.cpp), CPU time of the process, against its
# floors; only where the benchmarks were built.
bench=$build/album_bench
[ -x "$bench" ] || { echo "no $bench: build with the benchmarks (BW_BENCH=ON)" >&2; exit 1; }
"$bench" --benchmark_color=false >"$work/album.txt" 2>/dev/null
# Name, time, unit, CPU time, unit, ...: the CPU time in milliseconds.
ms() { awk -v n="$1/process_time" '$1 == n && $5 == "ms" { printf "%.1f", $4 }' "$work/album.txt"; }
listed=$(ms BM_AlbumListing)
listedFloor=$(ms BM_AlbumListingFloor)
shown=$(ms BM_AlbumFirstScreen)
shownFloor=$(ms BM_AlbumFirstScreenFloor)
[ -n "$listed" ] && [ -n "$shown" ] || { echo "the album benchmark gave no times" >&2; exit 1; }

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
os=$(. /etc/os-release && echo "$PRETTY_NAME")
table=$(cat <<TABLE
Measured by \`tools/readme_figures.sh\` on $(date -u +%Y-%m-%d): $cpu, $(nproc) threads,
$os, load average $load when it started:

| Figure | Value |
|---|---|
| Debian package (\`make package\`) | $package |
| \`--monkey 800 --no-render\` | $seconds s, $fast events a second |
| monkey events a second drawing every frame | $slow |
| headless start-up to the first home-screen frame | $best ms |
| album of 1000 pictures listed (CPU) | $listed ms (floor $listedFloor ms) |
| album opened to its first screen of thumbnails (CPU, worker included) | $shown ms (floor $shownFloor ms; budget 1.5 x the floor) |
TABLE
)
if [ "$write" = --write ]; then
    readme=$(dirname "$0")/../README.md
    awk -v table="$table" '
        /^<!-- figures -->$/ { print; print table; skip = 1; next }
        /^<!-- \/figures -->$/ { skip = 0 }
        !skip { print }' "$readme" >"$work/README.md"
    grep -q '^<!-- figures -->$' "$readme" || { echo "README.md has no figures markers" >&2; exit 1; }
    cp "$work/README.md" "$readme"
fi
printf '%s\n' "$table"
