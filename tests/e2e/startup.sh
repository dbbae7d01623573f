#!/usr/bin/env bash
# The program starts with its one window, of the designed client size, and closing it exits 0.
# The window draws its own frame: a 3 px border and a 19 px caption bar around the 496 x 391
# client area, whose last row is the status bar's sunken panel. Its icon comes at 16 and 32 px.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_start_pixane
win=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 502 ] && [ "$HEIGHT" = 416 ] || fail "window size ${WIDTH}x${HEIGHT}, expected 502x416"

# The status bar panel runs from the client's left edge (x 3) to its right edge (x 498) and ends
# on the client's bottom row (y 3 + 19 + 390); the border lies outside it.
shot="$E2E_TMP/window.png"
import -window "$win" "$shot"
pixel() { convert "$shot" -format "%[pixel:p{$1,$2}]" info:; }
face="srgb(192,192,192)"
[ "$(pixel 3 396)" = "srgb(128,128,128)" ] || fail "status bar does not start at the client's left edge"
[ "$(pixel 498 412)" = "srgb(255,255,255)" ] || fail "status bar does not end at the client's corner"
[ "$(pixel 2 396)" = "$face" ] && [ "$(pixel 499 412)" = "$face" ] && [ "$(pixel 250 413)" = "$face" ] ||
  fail "client area wider or taller than 496x391"
# The window offers its icon at both sizes the program icon holds, so task bars need not enlarge.
icons=$(xprop -id "$win" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$icons" = "Icon (16 x 16) Icon (32 x 32) " ] || fail "window icon sizes: $icons"
# The caption bar above the client: not button face.
[ "$(pixel 250 10)" != "$face" ] || fail "no caption bar"

count=$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)
e2e_close_window "$win"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
echo "startup: ok (visible windows: $count)"
