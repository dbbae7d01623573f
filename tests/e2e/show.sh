#!/usr/bin/env bash
# A show of three solid-colour pictures driven through the program's own keys: Add All, Show;
# the first colour centred on black in a full-screen, stay-on-top window with the pointer hidden;
# Space shows the second, Right arrow the third; Esc brings the selection window back with the
# keyboard. PIXANE_E2E_SHOTS, when set, keeps the screenshots in that folder.
source "$(dirname "$0")/lib.sh"
e2e_start_display 1024x768

pics="$E2E_TMP/pictures"
mkdir -p "$pics"
convert -size 200x150 xc:'#ff0000' -type TrueColor "BMP3:$pics/a-red.bmp"
convert -size 200x150 xc:'#00ff00' -type TrueColor "BMP3:$pics/b-green.bmp"
convert -size 200x150 xc:'#0000ff' -type TrueColor "BMP3:$pics/c-blue.bmp"
cursor_tool="$E2E_TMP/show-cursor"
cc -O -o "$cursor_tool" "$E2E_ROOT/tests/e2e/show-cursor.c" -lXfixes -lX11
shots=${PIXANE_E2E_SHOTS:-$E2E_TMP}
mkdir -p "$shots"

# Takes a screenshot of the whole screen as NAME.png.
shoot() { import -window root "$shots/$1.png"; }
# The colour of one pixel of a screenshot, as RRGGBB.
pixel() {
  convert "$shots/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -nE '2s/.*#([0-9A-Fa-f]{6}).*/\1/p' | tr a-f A-F
}
# Screenshots until the centre of the screen has the colour; NAME.png is the last one.
wait_centre() {
  for _ in $(seq 50); do
    shoot "$1"
    [ "$(pixel "$1" 512 384)" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$1: the centre of the screen is $(pixel "$1" 512 384), expected $2"
}
# The slide, 200 x 150 centred on 1024 x 768, covers columns 412..611 and rows 309..458: its
# corners have its colour, the pixels just outside them and the screen's corners are black.
expect_slide_on_black() {
  local at
  for at in "412 309 $2" "611 458 $2" "411 309 000000" "612 458 000000" "412 308 000000" \
    "611 459 000000" "0 0 000000" "1023 0 000000" "0 767 000000" "1023 767 000000"; do
    set -- "$1" $at
    [ "$(pixel "$1" "$2" "$3")" = "$4" ] || fail "$1: pixel $2,$3 is $(pixel "$1" "$2" "$3"), expected $4"
  done
}
projector_up() { xdotool search --onlyvisible --name '^frmProjector$' 2>/dev/null | head -1; }

# The slide timer off, so that only the keys move the show on however slow the machine.
mkdir -p "$XDG_CONFIG_HOME/pixane"
printf '%s\n' 'Windows Registry Editor Version 5.00' '' \
  '[HKEY_CURRENT_USER\Software\Pixane\Settings]' "\"Dir\"=\"$pics\"" \
  '"cbAR"=dword:00000001' '"cbSTS"=dword:00000001' '"cbET"=dword:00000000' \
  '"seRT"=dword:0000000a' >"$XDG_CONFIG_HOME/pixane/user.reg"

e2e_start_pixane "$pics"
selector=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
xdotool windowfocus --sync "$selector"
xdotool mousemove 512 384
sleep 0.2
# The pointer tool tells a visible pointer apart: the selection window has one.
[ "$("$cursor_tool")" = visible ] || fail "no visible pointer over the selection window"
xdotool key alt+l
# Show is enabled once Add All has filled the list; the projector then takes the keyboard.
projector=""
for _ in $(seq 20); do
  xdotool key alt+s
  sleep 0.3
  projector=$(projector_up || true)
  [ -n "$projector" ] && break
done
[ -n "$projector" ] || { cat "$E2E_TMP/pixane.log" >&2; fail "the projector did not appear"; }

eval "$(xdotool getwindowgeometry --shell "$projector")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1024,768" ] || fail "projector at $X,$Y ${WIDTH}x$HEIGHT"
# What a window manager reads to put the window above panels and docks.
state=$(xprop -id "$projector" _NET_WM_STATE)
for want in _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_ABOVE; do
  [[ $state == *$want* ]] || fail "projector state lacks $want: $state"
done

wait_centre first FF0000
expect_slide_on_black first FF0000
[ "$("$cursor_tool")" = blank ] || fail "the pointer is visible over the show"
[ "$(xdotool getwindowfocus)" = "$projector" ] || fail "the projector does not have the keyboard"

xdotool key space
wait_centre second 00FF00
expect_slide_on_black second 00FF00
xdotool key Right
wait_centre third 0000FF
expect_slide_on_black third 0000FF

xdotool key Escape
for _ in $(seq 50); do
  [ -z "$(projector_up || true)" ] && break
  sleep 0.1
done
[ -z "$(projector_up || true)" ] || fail "Esc left the projector up"
for _ in $(seq 50); do
  [ "$(xdotool getwindowfocus)" = "$selector" ] && break
  sleep 0.1
done
[ "$(xdotool getwindowfocus)" = "$selector" ] || fail "the selection window did not get the keyboard back"
shoot after-esc
[ "$(pixel after-esc 512 384)" != 0000FF ] || fail "the slide is still on screen after Esc"

e2e_close_window "$selector"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
echo "show: ok"
