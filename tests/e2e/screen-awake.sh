#!/usr/bin/env bash
# A show keeps the desktop's screen saver from starting: on a session bus of the test's own, a
# stand-in screen saver is asked to inhibit when the show starts and let go of that same cookie at
# Esc, and again for the next show, which the timer then ends. Without a session bus the show
# runs as ever and the program says nothing.
source "$(dirname "$0")/lib.sh"
[ -n "${E2E_SESSION_BUS:-}" ] || exec env E2E_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@"
e2e_start_display 1024x768

record="$E2E_TMP/screensaver"
/usr/bin/python3 "$E2E_ROOT/tests/e2e/fake-screensaver.py" "$record" &
saver=$!
trap 'kill $saver 2>/dev/null || true; e2e_cleanup' EXIT
ready() { grep -qx ready "$record" 2>/dev/null; }
e2e_until 100 ready || fail "the stand-in screen saver did not start"
lines() { [ "$(grep -c . "$record")" -ge "$1" ]; }
wait_lines() { e2e_until 100 lines "$1" || fail "the screen saver heard: $(cat "$record")"; }

pics="$E2E_TMP/pics"
mkdir -p "$pics"
convert -size 40x30 xc:red "BMP3:$pics/a.bmp"
# One slide, shown for one second, not repeated.
mkdir -p "$XDG_CONFIG_HOME/pixane"
printf '%s\n' 'Windows Registry Editor Version 5.00' '' \
  '[HKEY_CURRENT_USER\Software\Pixane\Settings]' '"cbAR"=dword:00000000' \
  '"cbSTS"=dword:00000000' '"cbET"=dword:00000001' '"seRT"=dword:00000001' \
  >"$XDG_CONFIG_HOME/pixane/user.reg"

e2e_start_pixane "$pics"
selector=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
xdotool windowfocus --sync "$selector" key alt+l
sleep 0.3
xdotool key alt+s
projector=$(e2e_wait_window frmProjector)
wait_lines 2
xdotool windowfocus --sync "$projector" key Escape
wait_lines 3
expected=$(printf '%s\n' ready "Inhibit Pixane, Slide show -> 1 held [1]" "UnInhibit 1 held []")
[ "$(cat "$record")" = "$expected" ] || fail "at Esc the screen saver heard: $(cat "$record")"

# The next show ends by itself after its one slide: the hold goes with it.
xdotool windowfocus --sync "$selector" key alt+s
e2e_wait_window frmProjector >/dev/null
e2e_until 50 e2e_gone frmProjector || fail "the timed show did not end"
wait_lines 5
[ "$(tail -1 "$record")" = "UnInhibit 2 held []" ] || fail "at the end the screen saver heard: $(cat "$record")"
grep . "$E2E_TMP/pixane.log" && fail "the program said something"

e2e_close_window "$selector"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"

# No session bus at all.
bus=$DBUS_SESSION_BUS_ADDRESS
unset DBUS_SESSION_BUS_ADDRESS
e2e_start_pixane "$pics"
export DBUS_SESSION_BUS_ADDRESS=$bus
selector=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
xdotool windowfocus --sync "$selector" key alt+l
sleep 0.3
xdotool key alt+s
projector=$(e2e_wait_window frmProjector)
xdotool windowfocus --sync "$projector" key Escape
e2e_until 50 e2e_gone frmProjector || fail "Esc did not end the show without a bus"
e2e_close_window "$selector"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE without a bus"
[ ! -s "$E2E_TMP/pixane.log" ] || fail "without a bus the program said: $(cat "$E2E_TMP/pixane.log")"
[ "$(grep -c . "$record")" = 5 ] || fail "the screen saver heard from a program without a bus"
echo "screen-awake: ok"
