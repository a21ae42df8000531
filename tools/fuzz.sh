#!/usr/bin/env bash
# Builds the parsers' libFuzzer targets with clang (ASan + UBSan) and runs each for SECONDS,
# from corpora seeded with assets/, tests/ and fuzz/seeds/. A crash, a sanitizer report, an
# input taking over 1 s or a memory use over 256 MB fails the run; the input that did it is
# kept in BUILD/findings/. Prints each target's executions and coverage.
#   tools/fuzz.sh [SECONDS] [BUILD] [JOBS]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build-fuzz}
jobs=${3:-4}
root=$PWD

tools/deps.sh fuzz || exit 1
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBW_WERROR=ON -DBW_FUZZ=ON -DBW_BENCH=OFF ${FUZZ_CMAKE_FLAGS:-} >/dev/null || exit 1
cmake --build "$build" -j"$jobs" --target bw_fuzzers || exit 1

# Fresh seeds every run; the corpora beside them grow from run to run.
seed() {  # seed NAME FILES...
    local name=$1 f
    shift
    rm -rf "$build/seeds/$name"
    mkdir -p "$build/seeds/$name" "$build/corpus/$name" "$build/findings"
    cp fuzz/seeds/"$name"/* "$build/seeds/$name/" 2>/dev/null
    # The readers look at a file's start only; long files would just slow the fuzzer.
    for f in "$@"; do
        head -c 16384 "$f" >"$build/seeds/$name/$(echo "$f" | tr / _)"
    done
}
seed settings
seed translation assets/text/*/Translations/*.json assets/*.json
seed catalogue assets/catalogue.json
seed game_content assets/games.json
seed pen_colours assets/drawing_colors.json
seed script tests/scripts/*.txt tests/scripts/real_time/*.txt
seed picture_size $(find assets tests -name '*.png') $(find assets tests -name '*.svg' | sort | awk 'NR % 10 == 1')

dict_of() {
    case $1 in
        script) echo fuzz/script.dict ;;
        picture_size) echo fuzz/picture.dict ;;
        *) echo fuzz/json.dict ;;
    esac
}

run_one() {  # run_one NAME: one target, its log in BUILD/NAME.log
    local name=$1
    cd "$build" || return 1
    # A small quarantine: ASan's own 256 MB of freed blocks would pass the memory limit alone.
    ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "./fuzz/${name}_fuzz" "corpus/$name" "seeds/$name" -dict="$root/$(dict_of "$name")" \
        -max_total_time="$seconds" -timeout=1 -rss_limit_mb=256 -malloc_limit_mb=256 \
        -max_len=16384 -print_final_stats=1 -artifact_prefix="findings/$name-" \
        >"$name.log" 2>&1
}
export -f run_one dict_of
export build seconds root

names=(settings translation catalogue script picture_size game_content pen_colours)
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

failed=0
printf '%-14s %12s %10s %8s %8s %8s  %s\n' target executions exec/s cov ft corpus result
for name in "${names[@]}"; do
    logf=$build/$name.log
    execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$logf" | awk '{print $2}')
    speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$logf" | awk '{print $2}')
    last=$(grep -E '^#[0-9]+' "$logf" | tail -1)
    cov=$(echo "$last" | grep -o 'cov: [0-9]*' | awk '{print $2}')
    ft=$(echo "$last" | grep -o 'ft: [0-9]*' | awk '{print $2}')
    corpus=$(echo "$last" | grep -o 'corp: [0-9]*' | awk '{print $2}')
    if grep -qE '^==[0-9]+==ERROR|runtime error|ALARM|out-of-memory|fuzz: |deadly signal' "$logf"; then
        result="FAILED (see $logf and $build/findings/)"
        failed=1
    elif ! grep -q 'Done [0-9]* runs' "$logf"; then
        result="FAILED (did not finish, see $logf)"
        failed=1
    else
        result=ok
    fi
    printf '%-14s %12s %10s %8s %8s %8s  %s\n' "$name" "${execs:-?}" "${speed:-?}" "${cov:-?}" \
        "${ft:-?}" "${corpus:-?}" "$result"
done
exit $failed
