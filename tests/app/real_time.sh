#!/bin/sh
# A script of tests/scripts/real_time/ on the wall clock (--real-time), as a child meets the app,
# while every core is kept busy: a loaded machine is what the timings must hold on. The busy
# loops run at the lowest priority, each bounded to five minutes, and the test stops them.
# Usage: real_time.sh BINDLEWICK SCRIPT WORK_DIR [window]
set -eu
app=$1
script=$2
work=$3
where=${4:-headless}
# A script may ask for more options on a line of its own: "# options: --switch-access one".
options=$(sed -n 's/^# options: //p' "$script" | head -n 1)
rm -rf "$work"
mkdir -p "$work"
cd "$work"
busy=""
stop_busy() {
    for pid in $busy; do kill "$pid" 2>/dev/null || true; done
}
trap stop_busy EXIT INT TERM
cores=$(nproc)
while [ "$cores" -gt 0 ]; do
    nice -n 19 timeout 300 sh -c 'while :; do :; done' &
    busy="$busy $!"
    cores=$((cores - 1))
done
rc=0
if [ "$where" = window ]; then
    xvfb-run -a -s "-screen 0 1280x720x24" env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        "$app" --real-time --seed 7 --data-dir data $options --script "$script" >out.txt 2>&1 || rc=$?
else
    "$app" --headless --real-time --seed 7 --data-dir data $options --script "$script" >out.txt 2>&1 ||
        rc=$?
fi
grep -E "took|script:.*line" out.txt || true
[ "$rc" -eq 0 ] || echo "$script failed with exit code $rc"
exit "$rc"
