#!/bin/sh
# HUP, INT, QUIT and TERM end a run as closing the window does: exit code 0, the reason in the
# log, the settings file whole and no temporary left beside it; PIPE is ignored. A 50 MB
# games.json on the games screen keeps the app neither from starting nor from quitting.
# Usage: quit_signals.sh BINDLEWICK ASSETS WORK_DIR
set -u
app=$1
assets=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
status=0

# waits up to SECONDS for PATTERN in FILE
wait_for() {
    n=0
    while [ $n -lt $(($3 * 10)) ]; do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
        n=$((n + 1))
    done
    return 1
}

# waits up to SECONDS for process PID to end; its exit code in rc
ends_within() {
    n=0
    while kill -0 "$1" 2>/dev/null; do
        if [ $n -ge $(($2 * 10)) ]; then
            kill -KILL "$1"
            wait "$1"
            return 1
        fi
        sleep 0.1
        n=$((n + 1))
    done
    wait "$1"
    rc=$?
    return 0
}

# start NAME [OPTIONS...]: a headless run on a data folder of its own; its pid in pid
start() {
    data=$work/$1
    shift
    mkdir -p "$data"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$app" --headless --data-dir "$data" "$@" \
        >"$data/out.txt" 2>&1 &
    pid=$!
    if ! wait_for "$data/bindlewick.log" "Assets from" 20; then
        echo "$data: the app did not start"
        status=1
    fi
}

fail() {
    echo "$*"
    status=1
}

for signal in HUP INT QUIT TERM; do
    start "$signal"
    sleep 0.5
    # PIPE on the way: ignored, the app runs on.
    kill -PIPE "$pid"
    sleep 0.3
    kill -0 "$pid" 2>/dev/null || fail "$signal: SIGPIPE ended the app"
    kill -"$signal" "$pid"
    if ! ends_within "$pid" 5; then
        fail "$signal: still running 5 s later"
        continue
    fi
    [ "$rc" -eq 0 ] || fail "$signal: exit code $rc"
    grep -q "Quitting on signal" "$data/bindlewick.log" || fail "$signal: no reason in the log"
    grep -q '"DateInitialized"' "$data/settings.json" || fail "$signal: settings not written"
    tail -c 2 "$data/settings.json" | grep -q '}' || fail "$signal: settings file cut short"
    ls "$data" | grep -q '\.tmp-' && fail "$signal: a temporary file is left: $(ls "$data")"
    echo "$signal: ended with exit code $rc"
done

# A games.json of 50 MB: refused for its size at once, and SIGTERM still ends the run.
big=$work/assets
mkdir -p "$big"
for entry in "$assets"/*; do
    ln -s "$entry" "$big/$(basename "$entry")"
done
rm "$big/games.json"
awk 'BEGIN {
    printf "{\"games\": [{\"id\": \"numbers\", \"order\": 0, \"iconIndex\": 0, \"background\": \"b\", "
    printf "\"buttonFaces\": [\"a\", \"b\"], \"items\": ["
    item = "{\"id\": \"1\", \"button\": \"pictures/b.svg\", \"picture\": \"pictures/p.svg\"}"
    for (i = 0; i < 700000; i++) printf "%s,", item
    printf "%s]}]}\n", item
}' >"$big/games.json"
BW_ASSETS=$big
export BW_ASSETS
start games --start-scene GameMain
sleep 0.5
kill -TERM "$pid"
if ends_within "$pid" 5; then
    [ "$rc" -eq 0 ] || fail "big games.json: exit code $rc"
    grep -q "games.json is unusable (larger than 1 MiB)" "$data/bindlewick.log" ||
        fail "big games.json: not refused for its size"
    echo "big games.json: refused, and SIGTERM ended the run (exit code $rc)"
else
    fail "big games.json: still running 5 s after SIGTERM"
fi
exit $status
