#!/usr/bin/env bash
# Hostile JPEG and icon files of each known class, made in the benchmark, loaded and drawn as the
# show does: time and memory beyond the picture against the promise for hostile files.
# PIXANE_BUILD picks the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIXANE_BUILD:-build}
QT_QPA_PLATFORM=offscreen "$build/bench/hostileRaster"
