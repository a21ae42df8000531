#!/bin/sh
# A real window on a virtual X display: a first run opens the default size centred and keeps
# its place; the next run opens where that was; a place saved on a larger display is shrunk to
# fit an 800 x 480 one.
# Usage: window_place.sh BINDLEWICK WORK_DIR
set -eu
app=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
status=0
# run SCREEN DATA: the app in a window for a second of frames.
run() {
    mkdir -p "$2"
    xvfb-run -a -s "-screen 0 $1x24" env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        "$app" --data-dir "$2" --quit-after-frames 60 >"$2/out.txt" 2>&1
}
place() {
    sed -n 's/.*"Window\(X\|Y\|Width\|Height\)": \(-\?[0-9]*\).*/\1=\2/p' "$1/settings.json" |
        sort | tr '\n' ' '
}
expect() {
    got=$(place "$2")
    if [ "$got" != "$3" ]; then
        echo "$1: expected $3, got $got"
        status=1
    else
        echo "$1: $got"
    fi
}

run 1600x900 "$work/first"
expect "first run on 1600 x 900" "$work/first" "Height=720 Width=1280 X=160 Y=90 "
# The next run opens where the last one left the window.
printf '{"ints": {"WindowX": 50, "WindowY": 60, "WindowWidth": 900, "WindowHeight": 500}}' \
    >"$work/first/settings.json"
run 1600x900 "$work/first"
expect "the next run" "$work/first" "Height=500 Width=900 X=50 Y=60 "
grep -q "900 x 500 pixels" "$work/first/out.txt" || { echo "not opened at 900 x 500"; status=1; }

mkdir -p "$work/small"
printf '{"ints": {"WindowX": 300, "WindowY": 200, "WindowWidth": 1600, "WindowHeight": 1000}}' \
    >"$work/small/settings.json"
run 800x480 "$work/small"
expect "an 800 x 480 display" "$work/small" "Height=432 Width=784 X=16 Y=48 "
exit $status
