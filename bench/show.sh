#!/usr/bin/env bash
# The show's speed and memory: one step of a 24-megapixel JPEG shrunk to 1920 x 1080 beside
# djpeg decoding the same file, interleaved in the same run, then 1,000 steps over 20 large JPEGs
# with auto-repeat (peak memory of the last 100 steps against the first 100, open files).
# PIXANE_BUILD picks the build folder (default build); PIXANE_SHOW_STEPS the long show's length.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIXANE_BUILD:-build}
steps=${PIXANE_SHOW_STEPS:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source=../shared/corpus/jpeg/libjpeg-turbo/testorig.jpg
[ -f "$source" ] || source=rose:  # ImageMagick's own built-in picture

# A photograph-like 24 MP picture: a real one scaled up, with grain so that it is not flat.
convert "$source" -resize '6000x4000!' -attenuate 0.4 +noise Gaussian -quality 90 "$work/big.jpg"
echo "24 MP file: $(stat -c %s "$work/big.jpg") bytes"

"$build/bench/showStep" "$work/big.jpg" 21 1920x1080

# Twenty large pictures, each a little different.
for i in $(seq 1 20); do
  convert "$source" -resize '4000x3000!' -modulate 100,100,$((i * 9)) -attenuate 0.3 \
    +noise Gaussian -quality 88 "$work/slide$i.jpg"
done
"$build/bench/showMemory" "$steps" "$work"/slide*.jpg
