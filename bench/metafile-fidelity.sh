#!/usr/bin/env bash
# Fidelity of the metafile player: every corpus metafile rendered at the size of each of its
# reference renderings and scored with SSIM (tools/metafile-compare). Per file the best score
# over its references counts (the renderers disagree with one another); prints the table, the
# mean, the lowest and the worst five of the best scores, and the same figures for the Wine column
# alone (Windows' drawing rules as Wine implements them). The frame is mapped onto the
# reference's pixels as the reference renderers map it; PIXANE_FIDELITY_PROGRAM_RECT=1 draws into
# the rectangle less one pixel at the right and bottom instead, as the show does. Wine was handed
# that rectangle, so its column is always scored with it. PIXANE_BUILD picks the build folder
# (default build); PIXANE_FIDELITY_OUT keeps our renderings there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PIXANE_BUILD:-build}
corpus=../shared/corpus
refs=$corpus/metafile-reference
out=${PIXANE_FIDELITY_OUT:-}
[ -d "$refs" ] || { echo "corpus not found at $corpus: skipped"; exit 0; }
tool=$build/tools/metafile-compare
export QT_QPA_PLATFORM=offscreen

table=$(mktemp)
# Not scored: plain Windows metafiles, which the program refuses ("Metafile is not valid"), and
# the EMF+-only file, whose plain records draw nothing (a blank picture is right for it).
notes=$(mktemp)
trap 'rm -f "$table" "$notes"' EXIT
for file in $(cd "$corpus/metafile" && find . -name '*.emf' -o -name '*.wmf' | sort); do
  file=${file#./}
  if [ "$(head -c 4 "$corpus/metafile/$file" | od -An -tx1 | tr -d ' ')" = 01000900 ]; then
    [ -n "$(ls "$refs/$file".*.png 2>/dev/null)" ] && echo "  $file: plain Windows metafile, refused" >>"$notes"
    continue
  fi
  if [ "$file" = libemf2svg/emf/test-038.emf ]; then
    echo "  $file: EMF+ records only, drawn blank" >>"$notes"
    continue
  fi
  best=0; cols=""
  for renderer in libreoffice inkscape wmf2gd source windows wine; do
    ref=$refs/$file.$renderer.png
    # The drawing a producer wrote the metafile from, rendered from its own document, is the
    # truest reference of where things go (the README: LibreOffice's metafile readers misplace
    # parts of its own files). It keeps what the metafile cannot carry (Inkscape's gradients).
    # Inkscape's EMF frames the drawing with a few more pixels of height, so only its WMF
    # shares the drawing's size.
    if [ $renderer = source ]; then
      case $file in
        generated-libreoffice/*) ref=$refs/${file%.*}.fodg.libreoffice.png ;;
        generated-inkscape/*.wmf) ref=$refs/generated-inkscape/pixane-shapes.svg.inkscape.png ;;
      esac
    fi
    # Pillow's test pictures come with Windows' own rendering of them.
    [ $renderer = windows ] && ref=$corpus/metafile/${file%.*}_${file##*.}_ref.png
    if [ -f "$ref" ]; then
      opts=(${PIXANE_FIDELITY_PROGRAM_RECT:+--program-rect})
      [ $renderer = wine ] && opts=(--program-rect)
      [ -n "$out" ] && { mkdir -p "$out/$(dirname "$file")"; opts+=(--out "$out/$file.$renderer.png"); }
      score=$("$tool" "$corpus/metafile/$file" "$ref" "${opts[@]}" 2>/dev/null | tail -1)
      cols="$cols $score"
      best=$(awk -v a="$best" -v b="$score" 'BEGIN { print (b > a) ? b : a }')
    else
      cols="$cols -"
    fi
  done
  [ "$best" = 0 ] && continue
  printf '%s %s%s\n' "$best" "$file" "$cols" >>"$table"
done
printf '%-62s %7s %11s %8s %7s %7s %7s %7s\n' file best libreoffice inkscape wmf2gd source windows wine
sort -k2 "$table" | awk '{ printf "%-62s %7s %11s %8s %7s %7s %7s %7s\n", $2, $1, $3, $4, $5, $6, $7, $8 }'
# column: 1 the best score, 8 Wine's.
summary() {
  awk -v col="$1" -v name="$2" -v target="$3" '$col != "-" {
      s += $col; n++; if (min == "" || $col < min) min = $col; if ($col < floor) below++ }
    BEGIN { split(target, t, " "); floor = t[2] }
    END { printf "%s: files %d, mean SSIM %.4f, lowest %.4f, %d below %s (target: mean >= %s, none below %s)\n",
          name, n, s / n, min, below, floor, t[1], floor }' "$table"
}
echo
summary 1 "best of all references" "0.975 0.85"
summary 8 "Wine alone" "0.975 0.90"
echo "not scored:"
cat "$notes"
echo "worst five of the best:"
sort -n "$table" | head -5 | awk '{ printf "  %s %s\n", $1, $2 }'
echo "worst five against Wine:"
awk '$8 != "-" { print $8, $2 }' "$table" | sort -n | head -5 | awk '{ printf "  %s %s\n", $1, $2 }'
