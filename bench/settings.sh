#!/usr/bin/env bash
# The settings store: time of a close's save and a start's load through the selection window, on
# a store of the program's own five values and on one that also holds 60,000 keys of others
# (15 MB, near the size limit), and writes per second of the store with one writer and with two
# running copies at once (each write a flushed replace under the lock). The store lives in a fresh
# folder on the disk of $TMPDIR.
# PIXANE_BUILD picks the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIXANE_BUILD:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
count=300

XDG_CONFIG_HOME="$work/save" "$build/bench/settingsSave" 51
mkdir -p "$work/large/pixane"
awk 'BEGIN {
  printf "Windows Registry Editor Version 5.00\n\n"
  v = sprintf("%200s", ""); gsub(/ /, "v", v)
  for (i = 0; i < 60000; i++) printf "[HKEY_CURRENT_USER\\Software\\Other\\Key%d]\n\"Value\"=\"%s\"\n\n", i, v
}' >"$work/large/pixane/user.reg"
echo "with 60,000 other keys ($(stat -c %s "$work/large/pixane/user.reg") bytes):"
XDG_CONFIG_HOME="$work/large" "$build/bench/settingsSave" 5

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
