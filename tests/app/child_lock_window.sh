#!/bin/sh
# The child lock's scripts again in a real window on a virtual X display, so the close request,
# the keys and full screen go through the window system rather than the headless stand-ins
# (drawn only for their shots, so they run at full speed).
# Usage: child_lock_window.sh BINDLEWICK SCRIPTS_DIR WORK_DIR
set -eu
app=$1
scripts=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# play DATA SCRIPT OPTIONS...
play() {
    data=$1
    script=$2
    shift 2
    xvfb-run -a -s "-screen 0 1280x720x24" env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        "$app" --no-render --seed 7 --data-dir "$data" "$@" --script "$script" >>"$work/out.txt" 2>&1 || {
        echo "$script failed:"
        grep -v ALSA "$work/out.txt" | tail -5
        exit 1
    }
    echo "$script: passed"
}
play lock "$scripts/child_lock.txt"
play lock "$scripts/then/child_lock.txt"
play kiosk "$scripts/child_lock_kiosk.txt" --kiosk
play kiosk "$scripts/then/child_lock_kiosk.txt"
