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

visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true; }

# Presses the button's accelerator until its dialog opens (the first keys after start-up can
# arrive before the window takes them; once the modal dialog is open, repeats do nothing), then
# types a name into it and accepts it; ESCAPE cancels it instead.
answer_dialog() {
  local accelerator=$1 caption=$2 name=$3 dialog=""
  for _ in $(seq 20); do
    xdotool windowfocus --sync "$win" key "$accelerator"
    for _ in $(seq 10); do
      dialog=$(visible "$caption")
      [ -n "$dialog" ] && break 2
      sleep 0.1
    done
  done
  [ -n "$dialog" ] || fail "'$caption' did not open"
  xdotool windowfocus --sync "$dialog"
  if [ "$name" = "ESCAPE" ]; then
    xdotool key Escape
  else
    xdotool key ctrl+a
    xdotool type --delay 5 "$name"
    xdotool key Return
  fi
  for _ in $(seq 100); do
    [ -z "$(visible "$caption")" ] && return 0
    sleep 0.1
  done
  fail "'$caption' stayed open"
}

open_title="Select TXT file containing presaved slide show."
answer_dialog alt+o "$open_title" "$E2E_TMP/list.txt"
answer_dialog alt+o "$open_title" ESCAPE
answer_dialog alt+v "Save As" "$E2E_TMP/saved"

expected=$(printf '%s\r\n%s\r\n' "$pics/a.jpg" "$pics/b.jpg" | od -c)
for _ in $(seq 50); do
  [ "$(od -c <"$E2E_TMP/saved.txt")" = "$expected" ] && break
  sleep 0.1
done
[ "$(od -c <"$E2E_TMP/saved.txt")" = "$expected" ] || {
  od -c "$E2E_TMP/saved.txt" >&2
  fail "saved list differs"
}
[ -z "$(find "$E2E_TMP" -maxdepth 1 -name '.pixane-*')" ] || fail "temporary file left behind"

e2e_close_window "$win"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
echo "listfile: ok"
