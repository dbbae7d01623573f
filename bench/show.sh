#!/usr/bin/env bash
# The show's speed, timing and memory, with pictures prepared ahead (the program as it is) and
# without (the worker off: every picture's work at its first draw), side by side in one run:
# - one step, key to painted frame (PIXANE_SHOW_KEY_STEPS of each kind, default 9), for a 24 MP
#   baseline and a 24 MP progressive JPEG beside djpeg of the same file, a 12 MP (4000 x 3000)
#   and a 24 MP 24-bit BMP and a heavy metafile on a 1920 x 1080 screen beside djpeg of a 12 MP
#   JPEG;
# - 100 slides at 1 s (PIXANE_SHOW_TIMER_SLIDES), from the first slide on screen to the end, and
#   each slide's time on screen;
# - 1,000 steps (PIXANE_SHOW_STEPS) over 20 large JPEGs, 20 BMPs and the metafile with
#   auto-repeat: peak memory of the last 100 steps against the first 100, the steady peak (100
#   more steps at rest, one picture shown and one prepared) against the show's first second,
#   open files.
# PIXANE_BUILD picks the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIXANE_BUILD:-build}
steps=${PIXANE_SHOW_STEPS:-1000}
keySteps=${PIXANE_SHOW_KEY_STEPS:-9}
timerSlides=${PIXANE_SHOW_TIMER_SLIDES:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source=../shared/corpus/jpeg/libjpeg-turbo/testorig.jpg
[ -f "$source" ] || source=rose:  # ImageMagick's own built-in picture
metafile=../shared/corpus/metafile/generated-libreoffice/lo-native-drawing.wmf

# Photograph-like 24 MP pictures: a real one scaled up, with grain so that it is not flat.
convert "$source" -resize '6000x4000!' -attenuate 0.4 +noise Gaussian -quality 90 "$work/big.jpg"
convert "$work/big.jpg" -interlace Plane -quality 90 "$work/big-progressive.jpg"
convert "$work/big.jpg" -type TrueColor BMP3:"$work/big.bmp"
convert "$source" -resize '4000x3000!' -attenuate 0.4 +noise Gaussian -quality 90 "$work/12mp.jpg"
convert "$work/12mp.jpg" -type TrueColor BMP3:"$work/12mp.bmp"
for f in big.jpg big-progressive.jpg big.bmp 12mp.jpg 12mp.bmp; do
  echo "$f: $(stat -c %s "$work/$f") bytes"
done

echo "== one step (median of $keySteps a figure)"
for f in "$work/big.jpg" "$work/big-progressive.jpg"; do
  "$build/bench/showStep" "$f" "$keySteps" 1920x1080
done
for f in "$work/12mp.bmp" "$work/big.bmp" $([ -f "$metafile" ] && echo "$metafile"); do
  "$build/bench/showStep" "$f" "$keySteps" 1920x1080 1000 "$work/12mp.jpg"
done

# Twenty large pictures, each a little different.
for i in $(seq 1 20); do
  convert "$source" -resize '4000x3000!' -modulate 100,100,$((i * 9)) -attenuate 0.3 \
    +noise Gaussian -quality 88 "$work/slide$i.jpg"
  convert "$work/slide$i.jpg" -type TrueColor BMP3:"$work/slide$i.bmp"
done

echo "== slide timer"
for mode in --unprepared ""; do
  "$build/bench/showTimer" $mode "$timerSlides" "$work"/slide*.jpg
done

echo "== memory over $steps steps"
status=0
for set in jpg bmp; do
  for mode in --unprepared ""; do
    "$build/bench/showMemory" $mode "$steps" "$work"/slide*.$set || status=1
  done
done
if [ -f "$metafile" ]; then
  for mode in --unprepared ""; do
    "$build/bench/showMemory" $mode "$steps" $(for i in $(seq 1 20); do echo "$metafile"; done) ||
      status=1
  done
fi
exit $status
