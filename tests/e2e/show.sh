#!/usr/bin/env bash
# Two shows of the real program on a 1024 x 768 screen. PIXANE_E2E_SHOTS, when set, keeps the
# screenshots in that folder.
#
# By key: three solid-colour bitmaps at natural size, Add All, Show; the first colour centred on
# black in a full-screen, stay-on-top window with the pointer hidden; Space shows the second,
# Right arrow the third; Esc brings the selection window back with the keyboard.
#
# By timer, shrunk to the screen: an enhanced metafile, a placeable metafile, an icon and a JPEG
# from a slide list file, each larger picture shrunk into the screen and the icon centred; then
# the next entry, a metafile cut short, brings the error box, above the show.
source "$(dirname "$0")/lib.sh"
e2e_start_display 1024x768

pics="$E2E_TMP/pictures"
mkdir -p "$pics"
cursor_tool="$E2E_TMP/show-cursor"
cc -O -o "$cursor_tool" "$E2E_ROOT/tests/e2e/show-cursor.c" -lXfixes -lX11
E2E_SHOTS=${PIXANE_E2E_SHOTS:-$E2E_TMP}
mkdir -p "$E2E_SHOTS"

# Whether two RRGGBB colours differ by at most 8 in each channel (JPEG's colours are near ones).
near() {
  local a=$((16#$1)) b=$((16#$2)) shift d
  for shift in 16 8 0; do
    d=$(((a >> shift & 255) - (b >> shift & 255)))
    [ "${d#-}" -le 8 ] || return 1
  done
}
# Screenshots until the pixel X,Y has the colour; NAME.png is the last one.
pixel_near() { e2e_shoot "$1" && near "$(e2e_pixel "$1" "$2" "$3")" "$4"; }
wait_pixel() {
  e2e_until 50 pixel_near "$@" ||
    fail "$1: pixel $2,$3 is $(e2e_pixel "$1" "$2" "$3"), expected $4"
}
# Each "X Y RRGGBB" that follows the screenshot's name holds in it.
expect_pixels() {
  local name=$1 at
  shift
  for at in "$@"; do
    set -- $at
    near "$(e2e_pixel "$name" "$1" "$2")" "$3" ||
      fail "$name: pixel $1,$2 is $(e2e_pixel "$name" "$1" "$2"), expected $3"
  done
}
# A slide of the colour on black, its corners given as LEFT TOP RIGHT BOTTOM (inclusive): the
# pixels two inside each corner have its colour, those two outside it and the screen's corners are
# black.
expect_slide() {
  local name=$1 colour=$2 l=$3 t=$4 r=$5 b=$6 outside=()
  [ "$l" -ge 2 ] && outside+=("$((l - 2)) $((t + 2)) 000000")
  [ "$t" -ge 2 ] && outside+=("$((l + 2)) $((t - 2)) 000000")
  [ "$r" -le 1021 ] && outside+=("$((r + 2)) $((b - 2)) 000000")
  [ "$b" -le 765 ] && outside+=("$((r - 2)) $((b + 2)) 000000")
  expect_pixels "$name" "$((l + 2)) $((t + 2)) $colour" "$((r - 2)) $((b - 2)) $colour" \
    "${outside[@]}" "0 0 000000" "1023 767 000000"
}
# Writes the options: the folder, auto-repeat, shrink, the timer and its seconds.
write_settings() {
  mkdir -p "$XDG_CONFIG_HOME/pixane"
  printf '%s\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Pixane\Settings]' "\"Dir\"=\"$pics\"" \
    "\"cbAR\"=dword:0000000$1" "\"cbSTS\"=dword:0000000$2" "\"cbET\"=dword:0000000$3" \
    "\"seRT\"=dword:0000000$4" >"$XDG_CONFIG_HOME/pixane/user.reg"
}
# Presses Alt+S until the projector is up (Show is enabled once the list is filled); prints it.
show_pressed() { xdotool key alt+s && sleep 0.2 && e2e_shown frmProjector; }
start_show() {
  e2e_until 20 show_pressed || { cat "$E2E_TMP/pixane.log" >&2; fail "the projector did not appear"; }
  e2e_projector
}

# ---- By key, at natural size.
convert -size 200x150 xc:'#ff0000' -type TrueColor "BMP3:$pics/a-red.bmp"
convert -size 200x150 xc:'#00ff00' -type TrueColor "BMP3:$pics/b-green.bmp"
convert -size 200x150 xc:'#0000ff' -type TrueColor "BMP3:$pics/c-blue.bmp"
# The slide timer off, so that only the keys move the show on however slow the machine.
write_settings 1 1 0 a

e2e_start_pixane "$pics"
selector=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
xdotool windowfocus --sync "$selector"
xdotool mousemove 512 384
sleep 0.2
# The pointer tool tells a visible pointer apart: the selection window has one.
[ "$("$cursor_tool")" = visible ] || fail "no visible pointer over the selection window"
xdotool key alt+l
projector=$(start_show)

eval "$(xdotool getwindowgeometry --shell "$projector")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1024,768" ] || fail "projector at $X,$Y ${WIDTH}x$HEIGHT"
# What a window manager reads to put the window above panels and docks.
state=$(xprop -id "$projector" _NET_WM_STATE)
for want in _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_ABOVE; do
  [[ $state == *$want* ]] || fail "projector state lacks $want: $state"
done

# The slide, 200 x 150 centred on 1024 x 768, covers columns 412..611 and rows 309..458.
wait_pixel first 512 384 FF0000
expect_slide first FF0000 412 309 611 458
[ "$("$cursor_tool")" = blank ] || fail "the pointer is visible over the show"
[ "$(xdotool getwindowfocus)" = "$projector" ] || fail "the projector does not have the keyboard"

xdotool key space
wait_pixel second 512 384 00FF00
expect_slide second 00FF00 412 309 611 458
xdotool key Right
wait_pixel third 512 384 0000FF
expect_slide third 0000FF 412 309 611 458

xdotool key Escape
e2e_until 50 e2e_gone frmProjector || fail "Esc left the projector up"
has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
e2e_until 50 has_focus "$selector" || fail "the selection window did not get the keyboard back"
e2e_shoot after-esc
[ "$(e2e_pixel after-esc 512 384)" != 0000FF ] || fail "the slide is still on screen after Esc"

e2e_close_window "$selector"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
echo "show: by key ok"

# ---- By timer, shrunk to the screen, from a slide list file.
metafile_tool="$E2E_TMP/solid-metafile"
cc -O -o "$metafile_tool" "$E2E_ROOT/tests/e2e/solid-metafile.c"
# Each larger picture is 2048 x 1024: shrunk to 1024 x 512, it covers rows 128..639.
"$metafile_tool" emf 2048 1024 00FF00 "$pics/green.emf"
"$metafile_tool" wmf 2048 1024 0000FF "$pics/blue.wmf"
convert -size 32x32 xc:'#ffff00' -type TrueColorAlpha "ICO:$pics/yellow.ico"
convert -size 2048x1024 xc:'#ff0000' -quality 90 "$pics/red.jpg"
"$metafile_tool" emf 2048 1024 FF00FF "$E2E_TMP/whole.emf"
head -c 150 "$E2E_TMP/whole.emf" >"$pics/cut-short.emf"
printf '%s\r\n' "$pics/green.emf" "$pics/blue.wmf" "$pics/yellow.ico" "$pics/red.jpg" \
  "$pics/cut-short.emf" >"$E2E_TMP/slides.txt"
# Three seconds a slide: long enough for the screenshots of a slow machine.
write_settings 0 1 1 3

e2e_start_pixane "$pics"
selector=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
open_title="Select TXT file containing presaved slide show."
open_pressed() { xdotool windowfocus --sync "$selector" key alt+o && sleep 0.2 && e2e_shown "$open_title"; }
e2e_until 20 open_pressed || fail "Open list did not open its dialog"
dialog=$(e2e_visible "$open_title")
xdotool windowfocus --sync "$dialog" key ctrl+a
xdotool type --delay 5 "$E2E_TMP/slides.txt"
xdotool key Return
e2e_until 50 e2e_gone "$open_title" || true
xdotool windowfocus --sync "$selector"
projector=$(start_show)

# The timer moves the show on: no key is pressed until the error box.
wait_pixel emf 512 384 00FF00
expect_slide emf 00FF00 0 128 1023 639
wait_pixel wmf 512 384 0000FF
expect_slide wmf 0000FF 0 128 1023 639
# The icon keeps its 32 x 32 pixels, centred: columns 496..527, rows 368..399.
wait_pixel ico 512 384 FFFF00
expect_slide ico FFFF00 496 368 527 399
# The box of the next entry opens over the JPEG's middle as soon as the JPEG is up: its corners
# tell it.
wait_pixel jpeg 4 132 FF0000
expect_slide jpeg FF0000 0 128 1023 639

box=$(e2e_wait_window Pixane) || fail "the picture cut short brought no error box"
e2e_shown frmProjector || fail "the show went away under the error box"
eval "$(xdotool getwindowgeometry --shell "$box")"
e2e_shoot box
# Above the show: the box's own face is on screen where it lies, not the JPEG under it.
near "$(e2e_pixel box $((X + 4)) $((Y + 4)))" FF0000 && fail "the error box is hidden behind the show"
expect_pixels box "4 132 FF0000" "1019 635 FF0000"
# Its text, read off the screen at four times its size.
convert "$E2E_SHOTS/box.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -resize 400% "$E2E_TMP/box-text.png"
text=$(tesseract "$E2E_TMP/box-text.png" - 2>/dev/null | tr -s ' \n' ' ')
[[ $text == *"Stream read error."* ]] || fail "the error box reads: $text"
xdotool windowfocus --sync "$box" key Return
box_closed() { [ "$(e2e_visible Pixane)" != "$box" ]; }
e2e_until 50 box_closed || fail "Enter left the error box open"
echo "show: by timer ok"
