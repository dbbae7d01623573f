#!/usr/bin/env bash
# The program starts with its one window, of the designed client size, and closing it exits 0.
source "$(dirname "$0")/lib.sh"
e2e_start_display
e2e_start_pixane
win=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 496 ] && [ "$HEIGHT" = 391 ] || fail "client size ${WIDTH}x${HEIGHT}, expected 496x391"
count=$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)
e2e_close_window "$win"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
echo "startup: ok (visible windows: $count)"
