#!/usr/bin/env bash
# Remakes all audio under assets/ (voices, music, sounds), the catalogue fragment
# tools/assets/catalogue.d/audio.json and assets/AUDIO.md. Deterministic: the same
# Debian packages give the same bytes.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
packages=(espeak-ng sox libsox-fmt-all fluidsynth fluid-soundfont-gm vorbis-tools)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "make_audio: missing packages ${missing[*]}; run as root or install them" >&2
    exit 1
  fi
  echo "make_audio: installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# One run at a time: a second run would delete the first one's files under it.
exec 9>"${TMPDIR:-/tmp}/bindlewick-make-audio.lock"
flock 9

start=$(date +%s.%N)
PYTHONDONTWRITEBYTECODE=1 python3 "$here/audio/make_all.py"
end=$(date +%s.%N)
printf 'make_audio: done in %.1f s\n' "$(python3 -c "print($end - $start)")"
