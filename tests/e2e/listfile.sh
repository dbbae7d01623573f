#!/usr/bin/env bash
# Open list and Save list through the real dialogs: a list file with LF and CR line ends and a
# missing picture opens, a cancelled Open list keeps the list, and Save list writes it with CR LF
# to the typed name with ".txt" added, replacing an earlier file without a question.
source "$(dirname "$0")/lib.sh"
e2e_start_display
pics="$E2E_TMP/pics"
mkdir -p "$pics"
: >"$pics/a.jpg"
: >"$pics/b.jpg"
printf '%s\n%s\r%s\r\n' "$pics/a.jpg" "$pics/gone.jpg" "$pics/b.jpg" >"$E2E_TMP/list.txt"
printf 'an older list\r\n' >"$E2E_TMP/saved.txt"

e2e_start_pixane "$pics"
win=$(e2e_wait_window "Pixane 2.1 Win9x/NT")

# Presses the button's accelerator until its dialog opens (the first keys after start-up can
# arrive before the window takes them; once the modal dialog is open, repeats do nothing), then
# types a name into it and accepts it; ESCAPE cancels it instead.
dialog_opened() { xdotool windowfocus --sync "$win" key "$1" && e2e_until 10 e2e_shown "$2"; }
answer_dialog() {
  local accelerator=$1 caption=$2 name=$3
  e2e_until 20 dialog_opened "$accelerator" "$caption" || fail "'$caption' did not open"
  xdotool windowfocus --sync "$(e2e_visible "$caption")"
  if [ "$name" = "ESCAPE" ]; then
    xdotool key Escape
  else
    xdotool key ctrl+a
    xdotool type --delay 5 "$name"
    xdotool key Return
  fi
  e2e_until 100 e2e_gone "$caption" || fail "'$caption' stayed open"
}

open_title="Select TXT file containing presaved slide show."
answer_dialog alt+o "$open_title" "$E2E_TMP/list.txt"
answer_dialog alt+o "$open_title" ESCAPE
answer_dialog alt+v "Save As" "$E2E_TMP/saved"

expected=$(printf '%s\r\n%s\r\n' "$pics/a.jpg" "$pics/b.jpg" | od -c)
saved_as_expected() { [ "$(od -c <"$E2E_TMP/saved.txt")" = "$expected" ]; }
e2e_until 50 saved_as_expected || {
  od -c "$E2E_TMP/saved.txt" >&2
  fail "saved list differs"
}
[ -z "$(find "$E2E_TMP" -maxdepth 1 -name '.pixane-*')" ] || fail "temporary file left behind"

e2e_close_window "$win"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
echo "listfile: ok"
