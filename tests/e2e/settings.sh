#!/usr/bin/env bash
# The options and the folder survive a restart of the real program: the first start creates the
# key, the options are changed with the mouse and the keys, a folder is entered, Alt+X closes;
# the next start shows the same options and folder, and its close writes the same store again.
source "$(dirname "$0")/lib.sh"
PIXANE=${E2E_PIXANE:-$PIXANE}
e2e_start_display 1024x768

start="$E2E_TMP/start"
mkdir -p "$start/pics"
: >"$start/a.jpg"
: >"$start/pics/b.jpg"
store="$XDG_CONFIG_HOME/pixane/user.reg"

# The client area lies below the program's own caption bar: 3 px border, 19 px caption.
cx() { echo $(($1 + 3)); }
cy() { echo $(($1 + 22)); }
# A shot of the options group and of the status bar (which shows the folder).
shoot() {
  import -window "$win" "$E2E_TMP/$1.png"
  convert "$E2E_TMP/$1.png" -crop "155x111+$(cx 332)+$(cy 10)" +repage "$E2E_TMP/$1-options.png"
  convert "$E2E_TMP/$1.png" -crop "496x19+$(cx 0)+$(cy 372)" +repage "$E2E_TMP/$1-status.png"
}
differ() { compare -metric AE "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" null: 2>&1 || true; }
value() { grep "^\"$1\"=" "$store" || echo "(no $1)"; }

e2e_start_pixane "$start"
win=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
grep -qxF '[HKEY_CURRENT_USER\Software\Pixane\Settings]' "$store" ||
  fail "the first start left no key: $(cat "$store" 2>&1)"
shoot first

# Auto-repeat off with the mouse, shrink off with its accelerator, 10 -> 13 seconds with the
# arrow keys in the spin edit; then the folder list: last row (the sub-folder), Enter.
xdotool windowfocus --sync "$win"
xdotool mousemove --window "$win" "$(cx 360)" "$(cy 38)" click 1
xdotool key --delay 120 alt+n
xdotool mousemove --window "$win" "$(cx 360)" "$(cy 103)" click 1
xdotool key --delay 50 Up Up Up
xdotool mousemove --window "$win" "$(cx 40)" "$(cy 66)" click 1
xdotool key --delay 120 End Return
sleep 0.5
shoot changed
[ "$(differ first-options changed-options)" != 0 ] || fail "the options did not change on screen"
[ "$(differ first-status changed-status)" != 0 ] || fail "the folder did not change"

xdotool key --window "$win" alt+x
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE after Alt+X"
pics=$(cd "$start/pics" && pwd -P)
for expected in '"cbAR"=dword:00000000' '"cbSTS"=dword:00000000' '"cbET"=dword:00000001' \
  '"seRT"=dword:0000000d' "\"Dir\"=\"$pics\""; do
  grep -qxF "$expected" "$store" || fail "store lacks $expected:"$'\n'"$(cat "$store")"
done
cp "$store" "$E2E_TMP/after-first-close.reg"

# The second start, from the first folder again, comes back as it was closed.
e2e_start_pixane "$start"
win=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
sleep 0.5
shoot again
[ "$(differ changed-options again-options)" = 0 ] ||
  fail "the options came back different ($(differ changed-options again-options) pixels)"
[ "$(differ changed-status again-status)" = 0 ] || fail "the folder came back different"
xdotool windowfocus --sync "$win" key alt+x
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE after the second Alt+X"
cmp -s "$store" "$E2E_TMP/after-first-close.reg" ||
  fail "the second close wrote something else:"$'\n'"$(diff "$E2E_TMP/after-first-close.reg" "$store")"
[ -z "${E2E_SHOW_STORE:-}" ] || cat "$store"
echo "settings: ok"
