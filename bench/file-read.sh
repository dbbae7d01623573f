#!/usr/bin/env bash
# Reading picture files whole (a 36 MB 24-bit BMP, a 3 MB JPEG) against the same read into a
# buffer cleared first. PIXANE_BUILD picks the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIXANE_BUILD:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 4000x3000 plasma:fractal -attenuate 0.4 +noise Gaussian -quality 90 "$work/12mp.jpg"
convert "$work/12mp.jpg" -type TrueColor BMP3:"$work/12mp.bmp"
"$build/bench/fileRead" "${PIXANE_READ_ROUNDS:-31}" "$work/12mp.bmp" "$work/12mp.jpg" |
  sed "s|$work/||"
