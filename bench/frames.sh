#!/usr/bin/env bash
# Each scene's frame in a 1280x720 window under Xvfb with Mesa's software GL, against a plain
# SDL2 draw of the same pictures at the same sizes (build/bench/scene_frames).
# Usage: bench/frames.sh [build-dir] [frames] [scene...]
set -euo pipefail
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
build=${1:-build}
shift || true
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/scene_frames" "$@"
fi
exec "$build/bench/scene_frames" "$@"
