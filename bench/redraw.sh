#!/usr/bin/env bash
# What an animated idle scene costs in a real window, against a plain SDL2 program that draws
# the same: the pet idling and the camera's test picture, at 1280x720 and 3840x2160.
# The app runs in a window of that size; its CPU and frame rate are those of SECONDS of frames
# after it settled (the difference of two runs that quit after SETTLE and SETTLE + SECONDS * 60
# frames). bench/redraw_record writes what the scene draws frame by frame (the areas drawn
# again, the draws, the pictures) and bench/redraw_floor draws exactly that with SDL alone on
# the same renderer, one frame every 1/60 s at most, as the app.
# Goals: the app at most 1.5 times the floor's CPU for the same frames; the pet at 3840x2160 at 60 frames a second.
# Usage: bench/redraw.sh [build-dir] [seconds]. Runs under Xvfb without a display.
set -euo pipefail
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
build=${1:-build}
seconds=${2:-10}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 3840x2160x24" "$0" "$@"
fi
settle=240
frames=$((seconds * 60))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

app_run() {  # frames scene size extra...: "wall cpu" of one run
    local n=$1 scene=$2 size=$3
    shift 3
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$build/bindlewick" --data-dir "$work/data" \
        --start-scene "$scene" --size "$size" --quit-after-frames "$n" "$@" >/dev/null 2>&1
    rm -rf "$work/data"
    tail -1 "$work/time" | awk '{print $1, $2 + $3}'
}

printf "%-7s %-10s %10s %8s %10s %8s %7s\n" scene size "app cpu" "app fps" "floor cpu" \
    "fps" ratio
worst=0
for scene in PetScene CameraScene; do
    for size in 1280x720 3840x2160; do
        extra=()
        [ "$scene" = CameraScene ] && extra=(--camera test)
        read -r w1 c1 < <(app_run "$settle" "$scene" "$size" "${extra[@]}")
        read -r w2 c2 < <(app_run $((settle + frames)) "$scene" "$size" "${extra[@]}")
        rec="$work/${scene}-${size}"
        "$build/bench/redraw_record" "$scene" "${size%x*}" "${size#*x}" 360 "$rec"
        floor=$("$build/bench/redraw_floor" "$rec" "$frames" 120)
        line=$(awk -v w1="$w1" -v c1="$c1" -v w2="$w2" -v c2="$c2" -v n="$frames" \
            -v f="$floor" -v s="${scene%Scene}" -v z="$size" 'BEGIN{
                split(f, p, " ");  # floor frames N wall W cpu C
                aw = w2 - w1; ac = c2 - c1; fw = p[5]; fc = p[7];
                # CPU for the same number of frames: the same as per second when both keep
                # 60 frames a second, and fair when one of them cannot.
                ratio = fc > 0 ? ac / fc : 0;
                printf "%-7s %-10s %8.1f %% %8.1f %8.1f %% %8.1f %7.2f\n",
                       s, z, 100 * ac / aw, n / aw, 100 * fc / fw, p[3] / fw, ratio }')
        echo "$line"
        r=$(echo "$line" | awk '{print $NF}')
        worst=$(awk -v a="$worst" -v b="$r" 'BEGIN{print (b > a ? b : a)}')
    done
done
echo "CPU is per second of wall time (100 % = one core busy); the ratio is app/floor CPU per" \
    "frame. Worst: $worst" \
    "(goal: at most 1.5); goal: the pet at 3840x2160 at 60 frames a second"
