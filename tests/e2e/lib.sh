# Helpers for the end-to-end tests: one Xvfb display per test, the real binary, xdotool.
set -euo pipefail
E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PIXANE="${PIXANE_BIN:-$E2E_ROOT/build/pixane}"

e2e_start_display() {
  local size=${1:-1024x768}
  E2E_TMP=$(mktemp -d)
  trap e2e_cleanup EXIT
  # The server picks a free display itself and writes its number once it is ready: tests that
  # start at the same moment never share one.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$E2E_TMP/display" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB=$!
  e2e_until 50 test -s "$E2E_TMP/display" || { cat "$E2E_TMP/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$E2E_TMP/display")"
  # A home of the test's own: the program, Qt and the session services it starts write there
  # and nowhere in the user's.
  export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/config" XDG_CACHE_HOME="$E2E_TMP/cache"
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # On a session bus of the test's own, the services it starts (the accessibility bus) get that
  # home too.
  if [ -n "${E2E_SESSION_BUS:-}" ]; then
    dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
  fi
}

e2e_cleanup() {
  [ -n "${E2E_APP:-}" ] && kill "$E2E_APP" 2>/dev/null || true
  [ -n "${E2E_XVFB:-}" ] && kill "$E2E_XVFB" 2>/dev/null || true
  rm -rf "$E2E_TMP"
}

# Starts the program in the given folder; sets E2E_APP.
e2e_start_pixane() {
  local dir=${1:-$E2E_TMP}
  (cd "$dir" && exec "$PIXANE") >"$E2E_TMP/pixane.log" 2>&1 &
  E2E_APP=$!
}

# Waits for a window with exactly this name; prints its id.
e2e_wait_window() {
  e2e_until 100 e2e_shown "$1" || {
    echo "window '$1' did not appear" >&2
    cat "$E2E_TMP/pixane.log" >&2
    return 1
  }
  e2e_visible "$1"
}

# Waits for the program to exit; sets E2E_CODE to its exit code.
e2e_exited() { ! kill -0 "$E2E_APP" 2>/dev/null; }
e2e_wait_exit() {
  e2e_until 100 e2e_exited || true
  E2E_CODE=0
  wait "$E2E_APP" || E2E_CODE=$?
  E2E_APP=""
}

# The close box: a WM_DELETE_WINDOW request to the window.
e2e_close_window() {
  local tool="$E2E_TMP/wm-close"
  [ -x "$tool" ] || cc -O -o "$tool" "$E2E_ROOT/tests/e2e/wm-close.c" -lX11
  "$tool" "$1"
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the command until it succeeds, at most TRIES times a tenth of a second apart; the status is
# that of the last run.
e2e_until() {
  local tries=$1
  shift
  for _ in $(seq $((tries - 1))); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
# The visible window with exactly this name, if any (status 0 either way).
e2e_visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true; }
e2e_shown() { [ -n "$(e2e_visible "$1")" ]; }
e2e_gone() { [ -z "$(e2e_visible "$1")" ]; }
# The show's window.
e2e_projector() { e2e_visible frmProjector; }

# Screenshots of the whole screen, into E2E_SHOTS (set it first): NAME.png.
e2e_shoot() { import -window root "$E2E_SHOTS/$1.png"; }
# The colour of one pixel of a screenshot, as RRGGBB.
e2e_pixel() {
  convert "$E2E_SHOTS/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -nE '2s/.*#([0-9A-Fa-f]{6}).*/\1/p' | tr a-f A-F
}
# Screenshots until the centre of a 1024 x 768 screen has the colour; NAME.png is the last one.
e2e_centre_is() {
  e2e_shoot "$1"
  [ "$(e2e_pixel "$1" 512 384)" = "$2" ]
}
e2e_wait_centre() {
  e2e_until 50 e2e_centre_is "$1" "$2" ||
    fail "$1: the centre of the screen is $(e2e_pixel "$1" 512 384), expected $2"
}
