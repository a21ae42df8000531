#!/bin/sh
# Makes the Debian package with cpack and checks it as a packager would: lintian --pedantic
# finds no error or warning, the control fields declare the libraries, Debian's fonts and
# xdg-utils, the man page, copyright, changelog and screenshots are where Debian looks, and
# the binary in /usr/games runs headless to the home screen on Debian's font files.
# Usage: deb_package.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log"
deb=$(ls "$work"/bindlewick_*.deb)
fail() { echo "$(basename "$deb"): $*"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d \
         fonts-quicksand fonts-dejavu-core; do
    echo "$depends" | grep -q "$p" || fail "does not depend on $p"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = xdg-utils ] || fail "does not recommend xdg-utils"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "is not in section games"

dpkg-deb -c "$deb" >"$work/contents.txt"
for f in usr/games/bindlewick usr/share/man/man6/bindlewick.6.gz \
         usr/share/doc/bindlewick/copyright usr/share/doc/bindlewick/changelog.Debian.gz \
         usr/share/applications/com.bindlewick.pretendphone.desktop \
         usr/share/metainfo/com.bindlewick.pretendphone.metainfo.xml; do
    grep -q " \./$f\$" "$work/contents.txt" || fail "has no /$f"
done
! grep -q ' \./usr/bin/' "$work/contents.txt" || fail "puts a program in /usr/bin"

if command -v lintian >/dev/null; then
    lintian --pedantic --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
    cat "$work/lintian.txt"
    ! grep -q '^[EW]: ' "$work/lintian.txt" || fail "lintian reports errors or warnings"
    echo "lintian --pedantic: no error or warning"
else
    echo "lintian skipped: it is not installed (tools/deps.sh installs it)"
fi

dpkg-deb -x "$deb" "$work/root"
root=$work/root
# The four screenshots the metainfo names, shipped at 1280 x 720.
shots=$(sed -n 's|.*<image[^>]*>https://[^<]*/\([^/<]*\.png\)</image>.*|\1|p' \
            "$root/usr/share/metainfo/com.bindlewick.pretendphone.metainfo.xml")
[ "$(echo "$shots" | wc -w)" -eq 4 ] || fail "the metainfo names $(echo "$shots" | wc -w) screenshots"
for shot in $shots; do
    png=$root/usr/share/bindlewick/screenshots/$shot
    [ -s "$png" ] || fail "does not ship the screenshot $shot"
    size=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$size" = 1280x720 ] || fail "screenshot $shot is $size, not 1280x720"
done

# The fonts are Debian's: links into /usr/share/fonts, not copies.
for font in "$root/usr/share/bindlewick/fonts/"*.ttf; do
    [ -L "$font" ] || fail "carries its own copy of $(basename "$font")"
done

unset BW_ASSETS
printf 'wait 3.5\nexpect-scene MainScene\nexpect icon_music active = true\nshot home.png\nquit\n' \
    >"$work/home.txt"
cd "$work"
run() {
    rm -rf "$work/data"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$root/usr/games/bindlewick" --headless --fixed-step --data-dir "$work/data" \
        --script home.txt >"$work/run.log" 2>&1
}
# Without the font packages' files no label can be drawn: the package has no fonts of its own.
run || true
grep -q "No font for text labels" "$work/data/bindlewick.log" ||
    fail "draws labels without Debian's fonts"
for p in fonts-quicksand fonts-dejavu-core; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || {
        echo "the run on Debian's fonts skipped: $p is not installed (tools/deps.sh installs it)"
        exit 0
    }
done
# As installed: the links reach the font packages' files.
ln -s /usr/share/fonts "$root/usr/share/fonts"
run || { cat "$work/run.log"; fail "does not run"; }
grep -q "Assets from $root/usr/share/bindlewick," "$work/data/bindlewick.log"
if grep -E "font|\[error\]" "$work/data/bindlewick.log"; then fail "labels miss their fonts"; fi
echo "$(basename "$deb") runs on $(readlink -f "$root/usr/share/bindlewick/fonts/Quicksand-Bold.ttf")"
