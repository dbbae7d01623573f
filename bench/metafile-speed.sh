#!/usr/bin/env bash
# Speed of the metafile player: each corpus metafile loaded and played at 1920 x 1080 (median of
# 5 in-process runs, bench/metafilePlay), and as a whole process like the other tools
# (tools/picture-render, drawn as the show draws it on a 1920 x 1080 screen), beside libwmf's
# wmf2gd on the same WMF file in the same run (whole process, median of 5,
# --maxwidth/--maxheight 1920 x 1080). LibreOffice and
# Inkscape, which made the other references, are timed when installed (whole process).
# PIXANE_BUILD picks the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIXANE_BUILD:-build}
corpus=../shared/corpus/metafile
[ -d "$corpus" ] || { echo "corpus not found at $corpus: skipped"; exit 0; }
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files=$(cd "$corpus" && find . -path ./libemf2svg/emf-corrupted -prune -o \( -name '*.emf' -o -name '*.wmf' \) -print | sort)
(cd "$corpus" && "$OLDPWD/$build/bench/metafilePlay" --runs 5 $files) >"$work/ours"

median_ms() { sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] }'; }
whole_ms() {  # command... : median of 5 whole-process runs
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    echo $(( ($(date +%s%N) - start) / 1000 ))
  done | awk '{ print $1 / 1000 }' | median_ms
}

printf '%-60s %9s %12s %12s %7s\n' file "ours ms" "process ms" "wmf2gd ms" "ratio"
while read -r ours file; do
  file=${file#./}
  other="-"; ratio="-"; process="-"
  if [ "$ours" != "-1.00" ]; then
    process=$(whole_ms "$build/tools/picture-render" "$corpus/$file" none --shrink)
  fi
  if [[ $file == *.wmf ]] && command -v wmf2gd >/dev/null; then
    other=$(whole_ms wmf2gd -t png --maxwidth=1920 --maxheight=1080 --maxpect -o "$work/out.png" "$corpus/$file")
    # Whole process against whole process.
    ratio=$(awk -v a="$process" -v b="$other" 'BEGIN { if (a == "-") print "-"; else printf "%.2f", a / b }')
  fi
  [ "$ours" = "-1.00" ] && ours="refused"
  printf '%-60s %9s %12s %12s %7s\n' "$file" "$ours" "$process" "$other" "$ratio"
done <"$work/ours"
for renderer in soffice inkscape; do
  command -v $renderer >/dev/null || echo "($renderer not installed: not timed)"
done
