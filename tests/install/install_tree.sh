#!/bin/sh
# Installs the build into a temporary prefix, validates the launcher and the AppStream
# metadata, copies the tree somewhere else and starts the copy headless through a script to
# the home screen: it must find the assets it carries, not the source tree's.
# Usage: install_tree.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
id=com.bindlewick.pretendphone
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"

share=$work/prefix/share
desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --pedantic --no-net --explain "$share/metainfo/$id.metainfo.xml"
grep -q '<content_rating type="oars-1.1">' "$share/metainfo/$id.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x$size/apps/$id.png
    [ -s "$icon" ] || { echo "missing icon $icon"; exit 1; }
done
[ -s "$share/icons/hicolor/scalable/apps/$id.svg" ] || { echo "missing scalable icon"; exit 1; }
[ -s "$share/bindlewick/catalogue.json" ] || { echo "no assets installed"; exit 1; }
for f in man/man6/bindlewick.6.gz doc/bindlewick/copyright doc/bindlewick/changelog.Debian.gz; do
    [ -s "$share/$f" ] || { echo "missing $share/$f"; exit 1; }
done
# Source builds keep their own fonts.
[ -f "$share/bindlewick/fonts/Quicksand-Bold.ttf" ] && [ ! -L "$share/bindlewick/fonts/Quicksand-Bold.ttf" ] ||
    { echo "the install tree lacks its own Quicksand"; exit 1; }

# Elsewhere, and without any hint where the assets are.
mv "$work/prefix" "$work/copied"
unset BW_ASSETS
cat >"$work/home.txt" <<'SCRIPT'
wait 3.5
expect-scene MainScene
expect icon_music active = true
expect GrownUpsTitle picture != none
quit
SCRIPT
cd "$work"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$work/copied/games/bindlewick" --headless --fixed-step --data-dir "$work/data" --script home.txt
grep -q "Assets from $work/copied/share/bindlewick," "$work/data/bindlewick.log" || {
    echo "the copied tree did not use its own assets:"
    grep "Assets from" "$work/data/bindlewick.log"
    exit 1
}
echo "installed tree runs from $work/copied"
