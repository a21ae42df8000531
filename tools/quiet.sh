#!/bin/sh
# Runs a command with its output kept in LOG, and shows that output only when it fails
# (without the build's progress lines); VERBOSE=1 shows everything as it comes.
# Usage: quiet.sh LOG COMMAND [ARGS...]
log=$1
shift
mkdir -p "$(dirname "$log")"
if [ "${VERBOSE:-0}" = 1 ]; then
    # The log is still written: the test summary reads it.
    { "$@"; echo $? >"$log.rc"; } 2>&1 | tee "$log"
    code=$(cat "$log.rc")
    rm -f "$log.rc"
    exit "$code"
fi
# One line a step, so that a long build is not mistaken for a stuck one.
echo "$* (output in $log)"
"$@" >"$log" 2>&1
code=$?
if [ $code -ne 0 ]; then
    grep -v -E '^\[ *[0-9]+%\] (Building|Linking|Built target)|^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' "$log"
    echo "FAILED (exit code $code): $*"
    echo "full output: $log"
fi
exit $code
