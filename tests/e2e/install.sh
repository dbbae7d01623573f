#!/usr/bin/env bash
# The desktop entry and the metainfo validate, and an install into a temporary prefix holds
# exactly the files a desktop program needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
desktop-file-validate "$root/resources/Pixane.desktop"
appstreamcli validate --no-net "$root/resources/com.example.Pixane.metainfo.xml" >/dev/null
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$root/build" --prefix /usr >/dev/null
actual=$(cd "$stage" && find . -type f | sort)
expected=$(printf '%s\n' \
  ./usr/bin/pixane \
  ./usr/share/applications/Pixane.desktop \
  ./usr/share/icons/hicolor/128x128/apps/pixane.png \
  ./usr/share/icons/hicolor/16x16/apps/pixane.png \
  ./usr/share/icons/hicolor/256x256/apps/pixane.png \
  ./usr/share/icons/hicolor/32x32/apps/pixane.png \
  ./usr/share/icons/hicolor/48x48/apps/pixane.png \
  ./usr/share/metainfo/com.example.Pixane.metainfo.xml | sort)
if [ "$actual" != "$expected" ]; then
  echo "installed files differ:"; diff <(echo "$expected") <(echo "$actual") || true; exit 1
fi
for size in 16 32 48 128 256; do
  got=$(identify -format '%wx%h' "$stage/usr/share/icons/hicolor/${size}x${size}/apps/pixane.png")
  [ "$got" = "${size}x${size}" ] || { echo "icon ${size}: $got"; exit 1; }
done
echo "install: ok"
