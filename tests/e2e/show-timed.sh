#!/usr/bin/env bash
# A show on the slide timer at 1 s of a large JPEG and a metafile, each prepared while the one
# before it is up: the JPEG fills the screen shrunk, the metafile follows by itself, and the tick
# after it ends the show. The metafile part needs the sample corpus beside the checkout.
source "$(dirname "$0")/lib.sh"
e2e_start_display 1024x768

pics="$E2E_TMP/pictures"
mkdir -p "$pics"
convert -size 3000x2250 xc:'#ff00ff' -quality 95 "$pics/a-magenta.jpg"
metafile="$E2E_ROOT/../shared/corpus/metafile/generated-libreoffice/lo-native-drawing.wmf"
[ -f "$metafile" ] && cp "$metafile" "$pics/b-drawing.wmf"
E2E_SHOTS=$E2E_TMP

mkdir -p "$XDG_CONFIG_HOME/pixane"
printf '%s\n' 'Windows Registry Editor Version 5.00' '' \
  '[HKEY_CURRENT_USER\Software\Pixane\Settings]' "\"Dir\"=\"$pics\"" \
  '"cbAR"=dword:00000000' '"cbSTS"=dword:00000001' '"cbET"=dword:00000001' \
  '"seRT"=dword:00000001' >"$XDG_CONFIG_HOME/pixane/user.reg"

e2e_start_pixane "$pics"
selector=$(e2e_wait_window "Pixane 2.1 Win9x/NT")
xdotool windowfocus --sync "$selector"
xdotool key alt+l
show_pressed() { xdotool key alt+s && sleep 0.1 && e2e_shown frmProjector; }
e2e_until 20 show_pressed || { cat "$E2E_TMP/pixane.log" >&2; fail "the projector did not appear"; }

# 3000 x 2250 shrunk to 1024 x 768 covers the whole screen (magenta, give or take the JPEG's
# rounding).
magenta() { [[ $(e2e_pixel "$1" "$2" "$3") =~ ^F[EF]0[01]F[EF]$ ]]; }
jpeg_up() { e2e_shoot jpeg && magenta jpeg 512 384; }
e2e_until 20 jpeg_up || true
for at in "512 384" "0 0" "1023 767"; do
  set -- $at
  magenta jpeg "$1" "$2" || fail "JPEG slide: pixel $1,$2 is $(e2e_pixel jpeg "$1" "$2")"
done

if [ -f "$pics/b-drawing.wmf" ]; then
  metafile_up() { e2e_shoot metafile && [ "$(e2e_pixel metafile 0 0)" = 000000 ] && ! magenta metafile 512 384; }
  e2e_until 40 metafile_up || fail "the timer did not bring the metafile slide"
fi

# The tick after the last slide's second ends the show.
e2e_until 50 e2e_gone frmProjector || fail "the show did not end on the timer"

e2e_close_window "$selector"
e2e_wait_exit
[ "$E2E_CODE" = 0 ] || fail "exit code $E2E_CODE"
echo "show-timed: ok"
