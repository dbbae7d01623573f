#!/usr/bin/env bash
# Started where no display can be opened (none named, or a named one that is not there), the
# program says so in one plain line and exits with 1, instead of the toolkit's abort.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
pixane="${PIXANE_BIN:-$root/build/pixane}"
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

for display in "" ":9999"; do
  if [ -n "$display" ]; then where=(DISPLAY="$display"); else where=(-u DISPLAY); fi
  code=0
  (cd "$work" && env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "${where[@]}" "$pixane") \
    >"$work/out" 2>&1 || code=$?
  [ "$code" = 1 ] || fail "display '$display': exit code $code, output: $(cat "$work/out")"
  [ "$(wc -l <"$work/out")" = 1 ] || fail "display '$display': not one line: $(cat "$work/out")"
  grep -q '^Pixane: no display could be opened' "$work/out" || fail "display '$display': $(cat "$work/out")"
done
[ ! -e "$work/config/pixane" ] || fail "settings were written without a window"
echo "no-display: ok"
