#!/usr/bin/env bash
# JPEG pictures: load (header only), copy and first draw into the rectangle fitted to a
# 1920 x 1080 screen, for a 24 MP baseline, the same progressive and a 12 MP baseline, beside
# djpeg -outfile /dev/null of the same file in the same run; load beside reading the file; peak
# memory of one loaded-and-drawn picture beside file size + decoded bitmap.
# PIXANE_BUILD picks the build folder (default build); PIXANE_BENCH_REPEATS the repetitions.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIXANE_BUILD:-build}
repeats=${PIXANE_BENCH_REPEATS:-7}
data="$build/bench-data/jpeg"
mkdir -p "$data"

# Photograph-like pictures: plasma scaled up, with grain so that they are not flat. Made once.
make_picture() {  # name width height [extra convert options]
  local name=$1 width=$2 height=$3
  shift 3
  [ -s "$data/$name" ] && return
  convert -seed 7 -size "$((width / 4))x$((height / 4))" plasma:fractal -resize "${width}x${height}!" \
    -attenuate 0.3 +noise Gaussian -sampling-factor 2x2 -quality 90 "$@" "$data/$name"
}
make_picture baseline-24mp.jpg 6000 4000
make_picture progressive-24mp.jpg 6000 4000 -interlace JPEG
make_picture baseline-12mp.jpg 4240 2832

median() { sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] }'; }
whole_ms() {  # command...: median wall time of the whole process in ms
  for _ in $(seq "$repeats"); do
    local start
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    echo $(( ($(date +%s%N) - start) / 1000 ))
  done | awk '{ print $1 / 1000 }' | median
}

for name in baseline-24mp.jpg progressive-24mp.jpg baseline-12mp.jpg; do
  file="$data/$name"
  echo "== $name ($(stat -c %s "$file") bytes)"
  cat "$file" >/dev/null  # warm the page cache for both sides
  # In process, interleaved with djpeg runs: load + copy + first draw against djpeg.
  "$build/bench/jpegPicture" "$file" "$repeats" --screen 1920x1080 2>/dev/null
  # Whole processes, Qt's start-up included on our side.
  djpeg_ms=$(whole_ms djpeg -outfile /dev/null "$file")
  render_ms=$(whole_ms "$build/tools/picture-render" "$file" none --shrink --screen 1920x1080)
  awk -v d="$djpeg_ms" -v r="$render_ms" 'BEGIN {
    printf "whole process: djpeg %.1f ms, picture-render --shrink %.1f ms, ratio %.2f\n", d, r, r / d }'
done
echo "targets: pixane / djpeg <= 1.10; load_per_read and load_per_raw_read <= 1.10; peak_growth_kb <= budget_kb"
