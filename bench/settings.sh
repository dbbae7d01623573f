#!/usr/bin/env bash
# The settings store: time of a close's save and a start's load through the selection window, and
# writes per second of the store with one writer and with two running copies at once (each write a
# flushed replace under the lock). The store lives in a fresh folder on the disk of $TMPDIR.
# PIXANE_BUILD picks the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIXANE_BUILD:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
count=300

XDG_CONFIG_HOME="$work/save" "$build/bench/settingsSave" 51

ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
start=$(date +%s%N)
XDG_CONFIG_HOME="$work/one" "$build/tools/registry-writer" names A "$count"
one=$(ms "$start")
start=$(date +%s%N)
XDG_CONFIG_HOME="$work/two" "$build/tools/registry-writer" names A "$count" &
XDG_CONFIG_HOME="$work/two" "$build/tools/registry-writer" names B "$count"
wait
two=$(ms "$start")
values=$(grep -c '^"[AB][0-9]*"=dword:' "$work/two/pixane/user.reg")
awk -v n="$count" -v a="$one" -v b="$two" -v v="$values" 'BEGIN {
  printf "one writer: %d writes in %d ms (%.0f/s); two at once: %d writes in %d ms (%.0f/s), %d of %d values in the file\n",
    n, a, n * 1000 / a, 2 * n, b, 2 * n * 1000 / b, v, 2 * n }'
