#!/usr/bin/env bash
# A show of three solid-colour pictures driven through the selection window's keys: Add All,
# Show; the first colour centred on black with the pointer hidden; Space shows the second; Esc
# brings the selection window back with the keyboard.
source "$(dirname "$0")/lib.sh"
e2e_start_display 1024x768

pics="$E2E_TMP/pictures"
mkdir -p "$pics"
convert -size 200x150 xc:'#ff0000' -type TrueColor "BMP3:$pics/a-red.bmp"
convert -size 200x150 xc:'#00ff00' -type TrueColor "BMP3:$pics/b-green.bmp"
convert -size 200x150 xc:'#0000ff' -type TrueColor "BMP3:$pics/c-blue.bmp"
cursor_tool="$E2E_TMP/show-cursor"
cc -O -o "$cursor_tool" "$E2E_ROOT/tests/e2e/show-cursor.c" -lXfixes -lX11

# The colour of one screen pixel, as RRGGBB.
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -nE '2s/.*#([0-9A-Fa-f]{6}).*/\1/p' | tr a-f A-F
}
# Waits until the pixel has the colour.
wait_pixel() {
  local got=""
  for _ in $(seq 50); do
    got=$(pixel "$1" "$2")
    [ "$got" = "$3" ] && return 0
    sleep 0.1
  done
  fail "pixel $1,$2 is $got, expected $3"
}

e2e_start_pixane "$pics"
selector=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
xdotool windowfocus --sync "$selector"
xdotool mousemove 512 384
xdotool key alt+l
# Show is enabled once Add All has filled the list; the projector then takes the keyboard.
projector=""
for _ in $(seq 20); do
  xdotool key alt+s
  sleep 0.3
  projector=$(xdotool search --onlyvisible --name '^frmProjector$' 2>/dev/null | head -1 || true)
  [ -n "$projector" ] && break
done
[ -n "$projector" ] || { cat "$E2E_TMP/pixane.log" >&2; fail "the projector did not appear"; }

eval "$(xdotool getwindowgeometry --shell "$projector")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1024,768" ] || fail "projector at $X,$Y ${WIDTH}x$HEIGHT"
# 200 x 150 centred on 1024 x 768: columns 412..611, rows 309..458.
wait_pixel 512 384 FF0000
for at in "412 309 FF0000" "611 458 FF0000" "411 309 000000" "612 458 000000" "412 308 000000" \
  "412 459 000000" "0 0 000000" "1023 767 000000"; do
  set -- $at
  [ "$(pixel "$1" "$2")" = "$3" ] || fail "pixel $1,$2 is $(pixel "$1" "$2"), expected $3"
done
[ "$("$cursor_tool")" = blank ] || fail "the pointer is visible over the show"
[ "$(xdotool getwindowfocus)" = "$projector" ] || fail "the projector does not have the keyboard"

xdotool key space
wait_pixel 512 384 00FF00

xdotool key Escape
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^frmProjector$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^frmProjector$' >/dev/null 2>&1 && fail "Esc left the projector up"
for _ in $(seq 50); do
  [ "$(xdotool getwindowfocus)" = "$selector" ] && break
  sleep 0.1
done
[ "$(xdotool getwindowfocus)" = "$selector" ] || fail "the selection window did not get the keyboard back"

e2e_close_window "$selector"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
echo "show: ok"
