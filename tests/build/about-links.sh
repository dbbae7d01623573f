#!/usr/bin/env bash
# The program's addresses are build options set in one place: the About box's link ends, and the
# home page of the metainfo (its screenshots under it) and of the Debian package. The
# placeholders by default, a distributor's values when given, and a value that cannot stand
# where it goes is refused at configure time.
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
# The metainfo's addresses and the package's home page, one per line.
homepages() {
  grep -oE '(<url type="homepage">|<image [^>]*>)[^<]*' "$work/$1/generated/resources/com.example.pixane.metainfo.xml" |
    sed 's/.*>//'
  sed -n 's/^set(CPACK_PACKAGE_HOMEPAGE_URL "\(.*\)")$/package \1/p' "$work/$1/CPackConfig.cmake"
}

configure defaults || { cat "$work/defaults.log"; fail "configure with the defaults"; }
[ "$(links defaults)" = '#define PIXANE_FEEDBACK_ADDRESS "feedback@example.com"
#define PIXANE_VERSION_PAGE_URL "https://www.example.com/pixane/versions/"' ] ||
  fail "defaults: $(links defaults)"

[ "$(homepages defaults)" = 'https://www.example.com/pixane/
https://www.example.com/pixane/docs/selection.png
https://www.example.com/pixane/docs/show.jpg
package https://www.example.com/pixane/' ] || fail "default home pages: $(homepages defaults)"

configure set -DPIXANE_FEEDBACK_ADDRESS=pixane@example.org \
  -DPIXANE_VERSION_PAGE_URL=https://example.org/pixane/ -DPIXANE_HOMEPAGE_URL=https://pixane.example.org/ ||
  fail "configure with values"
[ "$(links set)" = '#define PIXANE_FEEDBACK_ADDRESS "pixane@example.org"
#define PIXANE_VERSION_PAGE_URL "https://example.org/pixane/"' ] || fail "values: $(links set)"
[ "$(homepages set)" = 'https://pixane.example.org/
https://pixane.example.org/docs/selection.png
https://pixane.example.org/docs/show.jpg
package https://pixane.example.org/' ] || fail "home pages: $(homepages set)"

for bad in -DPIXANE_VERSION_PAGE_URL=https://example.org/pixane '-DPIXANE_FEEDBACK_ADDRESS=a"b' \
  -DPIXANE_FEEDBACK_ADDRESS= -DPIXANE_HOMEPAGE_URL=https://example.org/pixane \
  '-DPIXANE_HOMEPAGE_URL=https://example.org/?a=1&b=2/'; do
  if configure bad "$bad"; then fail "accepted $bad"; fi
  grep -q 'PIXANE_' "$work/bad.log" || fail "no reason given for $bad"
  rm -rf "$work/bad"
done
echo "addresses: ok"
