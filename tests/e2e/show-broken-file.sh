#!/usr/bin/env bash
# A show under a window manager (openbox) whose second picture was deleted after it was added,
# with the slide timer on at 2 s: one box reports it, with the whole caption "Pixane" in its
# title bar, however many ticks pass while it is up; then the slide goes black, Space shows the
# third picture and the next tick ends the show. The selection window's icon name is the
# application title. PIXANE_E2E_SHOTS, when set, keeps the screenshots in that folder.
source "$(dirname "$0")/lib.sh"
e2e_start_display 1024x768
openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; e2e_cleanup' EXIT
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
e2e_until 50 wm_ready || true

pics="$E2E_TMP/pictures"
mkdir -p "$pics"
convert -size 200x150 xc:'#ff0000' -type TrueColor "BMP3:$pics/a-red.bmp"
convert -size 200x150 xc:'#00ff00' -type TrueColor "BMP3:$pics/b-gone.bmp"
convert -size 200x150 xc:'#0000ff' -type TrueColor "BMP3:$pics/c-blue.bmp"
E2E_SHOTS=${PIXANE_E2E_SHOTS:-$E2E_TMP}
mkdir -p "$E2E_SHOTS"
boxes() { xdotool search --onlyvisible --name '^Pixane$' 2>/dev/null || true; }

# Timer on at 2 s, no repeat, natural size.
mkdir -p "$XDG_CONFIG_HOME/pixane"
printf '%s\n' 'Windows Registry Editor Version 5.00' '' \
  '[HKEY_CURRENT_USER\Software\Pixane\Settings]' "\"Dir\"=\"$pics\"" \
  '"cbAR"=dword:00000000' '"cbSTS"=dword:00000000' '"cbET"=dword:00000001' \
  '"seRT"=dword:00000002' >"$XDG_CONFIG_HOME/pixane/user.reg"

e2e_start_pixane "$pics"
selector=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
icon_name=$(xprop -id "$selector" _NET_WM_ICON_NAME)
[ "$icon_name" = '_NET_WM_ICON_NAME(UTF8_STRING) = "Pixane"' ] || fail "icon name: $icon_name"
xdotool windowactivate --sync "$selector" 2>/dev/null || xdotool windowfocus --sync "$selector"
xdotool key alt+l
sleep 0.5
rm "$pics/b-gone.bmp"
xdotool key alt+s

# The box comes up over the show, once the first slide's preload of the deleted file fails.
e2e_until 50 e2e_shown Pixane || { cat "$E2E_TMP/pixane.log" >&2; fail "no box for the deleted file"; }
box=$(boxes | head -1)
e2e_shown frmProjector || fail "the show did not start"
# Three intervals: still the one box.
sleep 6
e2e_shoot box
[ "$(boxes | wc -l)" = 1 ] || fail "$(boxes | wc -l) boxes after three intervals"
# Openbox's title bar needs 152 px beside its buttons to show "Pixane" whole.
eval "$(xdotool getwindowgeometry --shell "$box")"
[ "$WIDTH" -ge 152 ] || fail "box ${WIDTH} px wide: its caption is cut"

xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
e2e_until 50 e2e_gone Pixane || fail "the box did not close"
# The deleted picture's turn came while the box was up: black, waiting for a key.
e2e_wait_centre black 000000
projector=$(e2e_projector)
[ -n "$projector" ] || fail "the show ended with the box"
xdotool windowactivate --sync "$projector" 2>/dev/null || xdotool windowfocus --sync "$projector"
xdotool key space
e2e_wait_centre third 0000FF
# The last slide has its time; the next tick ends the show.
e2e_until 50 e2e_gone frmProjector || fail "the show did not end after the last slide"
[ -z "$(boxes)" ] || fail "another box came up"

e2e_close_window "$selector"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
echo "show-broken-file: ok"
