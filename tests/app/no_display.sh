#!/bin/sh
# A window run where no display can be reached says so in one line and exits non-zero, both
# when nothing names a display and when the named one does not answer.
# Usage: no_display.sh BINDLEWICK WORK_DIR
set -u
app=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
status=0
check() {
    what=$1
    shift
    out=$(env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy \
              "$@" "$app" --data-dir "$work/data" 2>&1 </dev/null)
    rc=$?
    last=$(printf '%s\n' "$out" | grep '^bindlewick: ')
    if [ $rc -eq 0 ] || [ -z "$last" ]; then
        echo "$what: exit code $rc, output:"
        printf '%s\n' "$out"
        status=1
    else
        echo "$what: $last (exit code $rc)"
    fi
}
check "no display named" env -u DISPLAY
lines=$(env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u DISPLAY XDG_RUNTIME_DIR="$work" "$app" \
            --data-dir "$work/data" 2>&1 </dev/null | wc -l)
[ "$lines" -eq 1 ] || { echo "no display named: $lines lines, not one"; status=1; }
check "a display that does not answer" env DISPLAY=:97
exit $status
