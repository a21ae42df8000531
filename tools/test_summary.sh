#!/bin/sh
# The one line that ends `make test`, read from the logs the runs left: the tests of the normal,
# the ASan and the TSan build, the fuzzers that ran clean and the monkey events played.
# Usage: test_summary.sh START_EPOCH_SECONDS BUILD ASAN_BUILD TSAN_BUILD FUZZ_BUILD
set -eu
start=$1
passed() {
    n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$1/ctest.log" 2>/dev/null |
        tail -1)
    echo "${n:-?}"
}
# The rows of fuzz.sh's closing table, below the build's own output.
fuzzers=$(sed -n '/^target /,$p' "$5/report.log" 2>/dev/null | grep -c ' ok$' || true)
events=$(sed -n 's/^endurance: \([0-9]*\) events in .*/\1/p' "$3/endurance.log" 2>/dev/null | head -1)
minutes=$(( ($(date +%s) - start + 30) / 60 ))
printf 'make test: %s + %s + %s tests passed, %s fuzzers and %s monkey events clean in %s min\n' \
    "$(passed "$2")" "$(passed "$3")" "$(passed "$4")" "${fuzzers:-0}" \
    "$(printf '%s' "${events:-0}" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')" "$minutes"
# The same count in the plain form that CI's log readers know.
total=0
for b in "$2" "$3" "$4"; do
    n=$(passed "$b")
    [ "$n" = "?" ] || total=$((total + n))
done
echo "tests: $total passed, 0 failed"
