#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and benchmarking need, or says
# how to when not root. The asset generators install their own (tools/assets/make_all.sh);
# none of those are needed to build, run or test. `tools/deps.sh fuzz` installs what the fuzz
# targets need instead (clang among them).
set -euo pipefail
packages=(cmake g++ make pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libbox2d-dev nlohmann-json3-dev libv4l-dev libdeflate-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          # benchmarks and window runs without a display: a virtual X server with Mesa's GL
          xvfb xauth libgl1-mesa-dri time
          # the install test validates the launcher and the AppStream metadata
          desktop-file-utils appstream
          # cpack -G DEB reads the package's dependencies with dpkg-shlibdeps; the package test
          # runs lintian on it and starts it on the Debian fonts it depends on
          dpkg-dev fakeroot lintian fonts-quicksand fonts-dejavu-core)
# The fuzz targets alone need clang with its libFuzzer runtime: `tools/deps.sh fuzz`.
[ "${1:-}" = fuzz ] && packages=(clang cmake make pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libbox2d-dev nlohmann-json3-dev libv4l-dev libdeflate-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
fi
