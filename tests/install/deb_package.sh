#!/bin/sh
# Makes the Debian package with cpack, checks that it declares the libraries the app needs,
# and starts the binary unpacked from it headless through a script to the home screen.
# Usage: deb_package.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log"
deb=$(ls "$work"/bindlewick_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d; do
    echo "$depends" | grep -q "$lib" || { echo "the package does not depend on $lib"; exit 1; }
done
dpkg-deb -c "$deb" >"$work/contents.txt"
grep -q "./usr/share/applications/com.bindlewick.pretendphone.desktop" "$work/contents.txt"
dpkg-deb -x "$deb" "$work/root"
unset BW_ASSETS
printf 'wait 3.5\nexpect-scene MainScene\nexpect icon_music active = true\nquit\n' >"$work/home.txt"
cd "$work"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$work/root/usr/bin/bindlewick" --headless --fixed-step --data-dir "$work/data" --script home.txt
grep -q "Assets from $work/root/usr/share/bindlewick," "$work/data/bindlewick.log"
echo "$(basename "$deb") runs"
