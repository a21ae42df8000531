#!/usr/bin/env bash
# Remakes every generated asset: pictures, fonts, translation tables, audio (make_audio.sh),
# assets/README.md and LICENSES.md, and last the catalogue. Installs what it lacks.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

# Debian packages this script's own steps need (command -> package).
declare -A needs=([rsvg-convert]=librsvg2-bin [npm]=npm [python3]=python3 [fc-list]=fontconfig)
missing=()
for cmd in "${!needs[@]}"; do
    command -v "$cmd" >/dev/null 2>&1 || missing+=("${needs[$cmd]}")
done
[ -f /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf ] || missing+=(fonts-quicksand)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ] || missing+=(fonts-dejavu-core)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "make_all.sh: missing packages ${missing[*]}; run as root or install them" >&2
        exit 1
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

if [ ! -f node_modules/@twemoji/svg/1f436.svg ]; then
    npm ci --no-audit --no-fund
fi

step() {
    local name="$1"
    shift
    local start="$EPOCHREALTIME"
    "$@"
    awk -v n="$name" -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "make_all: %s took %.1f s\n", n, b - a }'
}

step pictures python3 pictures/make_pictures.py
step texts python3 text/make_texts.py
if [ -f make_audio.sh ]; then
    step audio bash make_audio.sh
else
    echo "make_all: make_audio.sh is not there yet; audio left as it is"
fi
step docs python3 make_docs.py
step catalogue python3 build_catalogue.py
