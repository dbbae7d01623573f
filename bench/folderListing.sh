#!/usr/bin/env bash
# The selection window on folders of 1,000, 10,000 and 100,000 picture files: folder set to the
# file list filled and painted, Add All of 100,000 entries, and scroll steps of both full lists,
# each program run beside `ls -f` of the same folder in the same run.
# PIXANE_BUILD picks the build folder (default build); PIXANE_LISTING_RUNS the runs per figure.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIXANE_BUILD:-build}
runs=${PIXANE_LISTING_RUNS:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty"

# Empty files are enough: the window lists names and never opens them. Mixed case and all five
# kinds, so that the mask and the sort do their real work.
make_folder() {
  local count=$1 folder="$work/pictures-$1"
  mkdir "$folder"
  (cd "$folder" && seq 1 "$count" | awk '
    BEGIN { split("jpg JPG bmp emf wmf jpeg", kinds, " ") }
    { printf "Photo %06d.%s\n", $1, kinds[1 + $1 % 6] }' | xargs -d '\n' touch)
  echo "$folder"
}
folders=()
for n in 1000 10000 100000; do folders+=("$(make_folder $n)"); done
"$build/bench/folderListing" "$work/empty" "$runs" "${folders[@]}"
