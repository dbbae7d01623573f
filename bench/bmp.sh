#!/usr/bin/env bash
# Bitmap decoding speed: 4000 x 3000 24-bit, 8-bit palette and RLE8 files made with ImageMagick,
# decoded by us, by Qt's BMP reader and by `convert FILE ppm:/dev/null` (a whole process) in the
# same run, with a memcpy of the decoded size. PIXANE_BUILD picks the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIXANE_BUILD:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# The distribution's ImageMagick itself, not a wrapper that may stand before it on PATH.
im=$(command -v /usr/bin/convert || command -v convert)

"$im" -seed 7 -size 1000x750 plasma:fractal -resize '4000x3000!' +noise Gaussian \
  -type truecolor BMP3:"$work/rgb24.bmp"
"$im" "$work/rgb24.bmp" +dither -colors 256 -type palette -compress none BMP3:"$work/pal8.bmp"
"$im" -seed 7 -size 1000x750 plasma:fractal -resize '4000x3000!' +dither -colors 64 \
  -type palette -compress RLE BMP3:"$work/rle8.bmp"
for f in rgb24 pal8 rle8; do file "$work/$f.bmp" | sed "s|$work/||"; done

median_ms() { sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] }'; }
lines=$("$build/bench/bmpDecode" 9 "$work/rgb24.bmp" "$work/pal8.bmp" "$work/rle8.bmp")
echo "$lines" | sed "s|$work/||"
for f in rgb24 pal8 rle8; do
  convert_ms=$(for _ in $(seq 5); do
    start=$(date +%s%N)
    "$im" "$work/$f.bmp" ppm:/dev/null
    echo $(( ($(date +%s%N) - start) / 1000 ))
  done | awk '{ print $1 / 1000 }' | median_ms)
  line=$(grep "/$f.bmp:" <<<"$lines")
  ours=$(sed -E 's/.*ours ([0-9.]+) ms.*/\1/' <<<"$line")
  qt=$(sed -E 's/.*Qt ([0-9.]+) ms.*/\1/' <<<"$line")
  copy=$(sed -E 's/.*memcpy ([0-9.]+) ms.*/\1/' <<<"$line")
  awk -v f="$f" -v o="$ours" -v q="$qt" -v c="$convert_ms" -v m="$copy" 'BEGIN {
    printf "%s: convert %.1f ms (whole process); ours/Qt %.2f, ours/convert %.3f, ours/memcpy %.2f\n",
      f, c, o / q, o / c, o / m }'
done
echo "targets: ours/Qt < 1 and ours/convert < 1 on each file; ours/memcpy <= 3 for rgb24"
