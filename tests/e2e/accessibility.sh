#!/usr/bin/env bash
# A screen reader can follow the program: with the desktop's accessibility turned on, as a screen
# reader turns it on, the program's AT-SPI tree names its controls and reads their content (the
# checks are in accessibility.py): the caption bar's buttons, the drive box, folder and file
# lists, the seconds spin button with its value and range, the status bar's folder, the slide
# list's entries with their selected and focused states, the show's window and its picture's file
# name, and the About box's two links, whose action works as a click does.
source "$(dirname "$0")/lib.sh"
# A session bus of the test's own, which starts the accessibility bus when asked.
[ -n "${E2E_SESSION_BUS:-}" ] || exec env E2E_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@"
e2e_start_display 1024x768
check() { /usr/bin/python3 "$E2E_ROOT/tests/e2e/accessibility.py" "$@"; }

gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null
pics="$E2E_TMP/pics"
mkdir -p "$pics"
convert -size 40x30 xc:red "BMP3:$pics/a.bmp"
convert -size 40x30 xc:blue "BMP3:$pics/b.bmp"

e2e_start_pixane "$pics"
selector=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
check start "$pics" || fail "at start"

xdotool windowfocus --sync "$selector" key alt+l
row=$(check row "$pics" 1) || fail "after Add All"
read -r x y <<<"$row"
xdotool mousemove "$x" "$y" click 1
check clicked "$pics" || fail "after a click on the second entry"

xdotool key alt+s
projector=$(e2e_wait_window frmProjector)
check show a.bmp || fail "during the show"
xdotool windowfocus --sync "$projector" key Escape
e2e_until 50 e2e_gone frmProjector || fail "Esc did not end the show"

xdotool windowfocus --sync "$selector" key alt+b
about=$(e2e_wait_window "About Pixane")
check about || fail "in the About box"
confirm=$(e2e_wait_window "Confirm") || fail "the link's action asked nothing"
xdotool windowfocus --sync "$confirm" key Escape
e2e_until 50 e2e_gone "Confirm" || fail "the question stayed open"
xdotool windowfocus --sync "$about" key Return
e2e_until 50 e2e_gone "About Pixane" || fail "the About box stayed open"

e2e_close_window "$selector"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
echo "accessibility: ok"
