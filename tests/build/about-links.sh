#!/usr/bin/env bash
# The About box's link ends are build options: the placeholders by default, a distributor's
# values when given, and a value that cannot stand in the program is refused at configure time.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

configure() {
  local dir=$1
  shift
  cmake -S "$source_dir" -B "$work/$dir" -G Ninja -DPIXANE_TESTS=OFF "$@" >"$work/$dir.log" 2>&1
}
links() { grep -E '^#define PIXANE_' "$work/$1/generated/about/AboutLinks.h"; }

configure defaults || { cat "$work/defaults.log"; fail "configure with the defaults"; }
[ "$(links defaults)" = '#define PIXANE_FEEDBACK_ADDRESS "feedback@example.com"
#define PIXANE_VERSION_PAGE_URL "https://www.example.com/pixane/versions/"' ] ||
  fail "defaults: $(links defaults)"

configure set -DPIXANE_FEEDBACK_ADDRESS=pixane@example.org \
  -DPIXANE_VERSION_PAGE_URL=https://example.org/pixane/ || fail "configure with values"
[ "$(links set)" = '#define PIXANE_FEEDBACK_ADDRESS "pixane@example.org"
#define PIXANE_VERSION_PAGE_URL "https://example.org/pixane/"' ] || fail "values: $(links set)"

for bad in -DPIXANE_VERSION_PAGE_URL=https://example.org/pixane '-DPIXANE_FEEDBACK_ADDRESS=a"b' \
  -DPIXANE_FEEDBACK_ADDRESS=; do
  if configure bad "$bad"; then fail "accepted $bad"; fi
  grep -q 'PIXANE_' "$work/bad.log" || fail "no reason given for $bad"
  rm -rf "$work/bad"
done
echo "about links: ok"
