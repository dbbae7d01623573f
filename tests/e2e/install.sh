#!/usr/bin/env bash
# The desktop entry and the metainfo validate and claim no picture type (the program opens no file
# it is handed); an install into a temporary prefix holds exactly the files a desktop program
# needs; the Debian package depends on the interface's font and Qt's X11 plugin, recommends the
# metafile fonts and xdg-utils, holds a stripped binary that keeps its version block, and lintian,
# where it is installed, has nothing to say about it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${PIXANE_BUILD:-$root/build}
desktop=$root/resources/Pixane.desktop
metainfo=$build/generated/resources/com.example.pixane.metainfo.xml
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$desktop"
appstreamcli validate --pedantic --no-net "$metainfo" >/dev/null
! grep -q '^MimeType=' "$desktop" || fail "the desktop entry claims picture types"
grep -qx 'StartupNotify=true' "$desktop" || fail "the desktop entry does not ask for startup notification"
! grep -q '<mediatype>' "$metainfo" ||
  fail "the metainfo claims picture types"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
actual=$(cd "$stage/root" && find . -type f | sort)
expected=$(printf '%s\n' \
  ./usr/bin/pixane \
  ./usr/share/applications/Pixane.desktop \
  ./usr/share/doc/pixane/changelog.gz \
  ./usr/share/doc/pixane/copyright \
  ./usr/share/icons/hicolor/128x128/apps/pixane.png \
  ./usr/share/icons/hicolor/16x16/apps/pixane.png \
  ./usr/share/icons/hicolor/256x256/apps/pixane.png \
  ./usr/share/icons/hicolor/32x32/apps/pixane.png \
  ./usr/share/icons/hicolor/48x48/apps/pixane.png \
  ./usr/share/icons/hicolor/64x64/apps/pixane.png \
  ./usr/share/man/man1/pixane.1.gz \
  ./usr/share/metainfo/com.example.pixane.metainfo.xml | sort)
if [ "$actual" != "$expected" ]; then
  echo "installed files differ:"; diff <(echo "$expected") <(echo "$actual") || true; exit 1
fi
for size in 16 32 48 64 128 256; do
  got=$(identify -format '%wx%h' "$stage/root/usr/share/icons/hicolor/${size}x${size}/apps/pixane.png")
  [ "$got" = "${size}x${size}" ] || fail "icon ${size}: $got"
done
# The 64 pixel icon is the 32 pixel art doubled, pixel for pixel: sampled back down it is the 32.
icons=$stage/root/usr/share/icons/hicolor
convert "$icons/64x64/apps/pixane.png" -sample 50% PNG32:"$stage/64-halved.png"
[ "$(compare -metric AE "$icons/32x32/apps/pixane.png" "$stage/64-halved.png" null: 2>&1)" = 0 ] ||
  fail "the 64 pixel icon is not the 32 pixel art enlarged by 2"
# What a file manager reads to offer handlers for a type: Pixane is in it for none.
update-desktop-database "$stage/root/usr/share/applications"
! grep -q Pixane "$stage/root/usr/share/applications/mimeinfo.cache" 2>/dev/null ||
  fail "a file manager would offer Pixane: $(cat "$stage/root/usr/share/applications/mimeinfo.cache")"
man --warnings -l "$stage/root/usr/share/man/man1/pixane.1.gz" 2>&1 >/dev/null | grep . &&
  fail "the manual page has formatting faults"

(cd "$build" && cpack -G DEB -B "$stage/deb") >"$stage/cpack.log" 2>&1 ||
  { cat "$stage/cpack.log" >&2; fail "cpack failed"; }
deb=$(echo "$stage"/deb/pixane_*.deb)
[ -f "$deb" ] || fail "cpack made no package"
field() { dpkg-deb -f "$deb" "$1"; }
for want in fonts-liberation2 fonts-urw-base35 qt6-qpa-plugins libqt6widgets6 libjpeg62-turbo; do
  [[ ", $(field Depends)," == *", $want"[\ ,]* ]] || fail "Depends lacks $want: $(field Depends)"
done
for want in fonts-crosextra-carlito xdg-utils; do
  [[ ", $(field Recommends)," == *", $want"[\ ,]* ]] || fail "Recommends lacks $want: $(field Recommends)"
done
[ "$(field Description | wc -l)" -gt 3 ] || fail "no extended description"
mkdir "$stage/unpacked"
dpkg-deb -x "$deb" "$stage/unpacked"
binary=$stage/unpacked/usr/bin/pixane
! readelf -S "$binary" | grep -qE '\.symtab|\.debug_' || fail "the packaged binary is not stripped"
readelf -S "$binary" | grep -q '\.versioninfo' || fail "stripping lost the version block"

if command -v lintian >/dev/null; then
  # lintian warns on standard error when run as root; what it finds goes to standard output.
  # lintian leaves a cache of its own in the temporary folder: the stage's, removed with it.
  said=$(TMPDIR="$stage" lintian --fail-on error,warning "$deb" 2>/dev/null) || fail "lintian: $said"
  [ -z "$said" ] || fail "lintian: $said"
else
  echo "install: lintian is not installed, the package was not checked with it"
fi
echo "install: ok"
