#!/usr/bin/env bash
# The About box of the real program: opened with Alt+B, its version read from the program file;
# each link asks first, then starts xdg-open (a fake on PATH that records its arguments) with the
# link as its one argument; Esc on the question launches nothing; a refusing xdg-open brings the
# "Error" dialog; Esc leaves the box open, Enter and the close box close it.
source "$(dirname "$0")/lib.sh"
PIXANE=${E2E_PIXANE:-$PIXANE}
e2e_start_display 1024x768

# The fake writes each argument followed by a NUL and a newline, and exits with the code in
# $E2E_TMP/xdg-exit (0 when there is none).
mkdir -p "$E2E_TMP/bin"
cat >"$E2E_TMP/bin/xdg-open" <<EOF
#!/bin/sh
for a in "\$@"; do printf '%s\0\n' "\$a"; done >>"$E2E_TMP/launched"
code=0
[ -f "$E2E_TMP/xdg-exit" ] && read code <"$E2E_TMP/xdg-exit"
exit "\$code"
EOF
chmod +x "$E2E_TMP/bin/xdg-open"
: >"$E2E_TMP/launched"
export PATH="$E2E_TMP/bin:$PATH"

launched() { tr -d '\0' <"$E2E_TMP/launched"; }
# Waits until the record holds this many lines.
launches_at_least() { [ "$(launched | wc -l)" -ge "$1" ]; }
wait_launches() {
  e2e_until 50 launches_at_least "$1" ||
    fail "expected $1 launches, got: $(launched)"
}
# Waits until no visible window has this name.
wait_gone() { e2e_until 50 e2e_gone "$1" || fail "window '$1' is still open"; }
# Clicks at a point of the About box's client area, then answers the question with a key.
click_link() {
  xdotool mousemove --window "$about" "$1" "$2" click 1
  local confirm
  confirm=$(e2e_wait_window "Confirm") || fail "no confirmation after clicking $1,$2"
  xdotool windowfocus --sync "$confirm" key "$3"
  wait_gone "Confirm"
}
# The link labels' middles: the panel at 8,8, the labels at 88,42 and 88,144 within it.
FEEDBACK="100 56"
VERSION="110 158"

e2e_start_pixane
win=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
xdotool windowfocus --sync "$win" key alt+b
about=$(e2e_wait_window "About Pixane") || fail "Alt+B opened no About box"
eval "$(xdotool getwindowgeometry --shell "$about")"
[ "$WIDTH" = 255 ] && [ "$HEIGHT" = 211 ] || fail "About box ${WIDTH}x${HEIGHT}, expected 255x211"

click_link $FEEDBACK Return
wait_launches 1
expected="mailto:feedback@example.com?Subject=Pixane 2.1.0 (Build 60) Feedback + 1024X768"
[ "$(launched | sed -n 1p)" = "$expected" ] || fail "feedback link: $(launched | sed -n 1p)"

click_link $VERSION Escape
sleep 0.5
[ "$(launched | wc -l)" = 1 ] || fail "Esc on the question launched: $(launched)"

click_link $VERSION Return
wait_launches 2
expected="https://www.example.com/pixane/versions/2.1.0_(Build_60).html"
[ "$(launched | sed -n 2p)" = "$expected" ] || fail "version link: $(launched | sed -n 2p)"

echo 4 >"$E2E_TMP/xdg-exit"
click_link $VERSION Return
error=$(e2e_wait_window "Error") || fail "a refused link showed no Error dialog"
xdotool windowfocus --sync "$error" key Return
wait_gone "Error"

xdotool windowfocus --sync "$about" key Escape
sleep 0.5
xdotool search --onlyvisible --name "^About Pixane\$" >/dev/null || fail "Esc closed the About box"
xdotool windowfocus --sync "$about" key Return
wait_gone "About Pixane"

# The close box: on the question it launches nothing; on the box it closes it.
xdotool windowfocus --sync "$win" key alt+b
about=$(e2e_wait_window "About Pixane") || fail "Alt+B opened no second About box"
xdotool mousemove --window "$about" $VERSION click 1
confirm=$(e2e_wait_window "Confirm") || fail "no confirmation for the close box"
e2e_close_window "$confirm"
wait_gone "Confirm"
sleep 0.5
[ "$(launched | wc -l)" = 3 ] || fail "closing the question launched: $(launched)"
e2e_close_window "$about"
wait_gone "About Pixane"

e2e_close_window "$win"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
echo "about: ok"
