#!/usr/bin/env bash
# The include check on small made-up trees: one file with one include each, and whether the check
# lets it stand. A refused include is named with its file and line.
set -euo pipefail
check=$(dirname "$0")/include-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# file | include line | pass or fail
cases='
pictures/TBitmap.cpp|#include "base/Exceptions.h"|pass
pictures/TBitmap.cpp|#include "platform/Form.h"|fail
pictures/TBitmap.cpp|#include <platform/Form.h>|fail
pictures/TBitmap.cpp|#include <QImage>|pass
pictures/TBitmap.cpp|#include "Exceptions.h"|fail
pictures/PictureWorker.cpp|#include "PictureWorker.moc"|pass
pictures/metafile/EmfRecords.cpp|#include "../TGraphic.h"|fail
pictures/metafile/EmfRecords.cpp|  #  include "pictures/TGraphic.h"|pass
base/Screen.cpp|#include "pictures/TGraphic.h"|fail
platform/Form.cpp|#include "selection/TfrmSelector.h"|fail
show/FitToScreen.cpp|#include "selection/TfrmSelector.h"|pass
show/FitToScreen.cpp|#include "selection/SlideList.h"|fail
show/FitToScreen.cpp|#include "about/TAboutBox.h"|fail
selection/TfrmSelector.cpp|#include "show/TfrmProjector.h"|pass
selection/TfrmSelector.cpp|#include "show/FitToScreen.h"|fail
selection/TfrmSelector.cpp|#include "about/TAboutBox.h"|pass
selection/TfrmSelector.cpp|#include "app/Startup.h"|fail
about/TAboutBox.cpp|#include "selection/TfrmSelector.h"|fail
app/Startup.cpp|#include "show/TfrmProjector.h"|pass
fuzz/bmp.cpp|#include "fuzz/emfPlayInto.h"|pass
fuzz/replay/ReplayMain.cpp|#include "tests/support/PrivateHome.h"|pass
fuzz/replay/ReplayMain.cpp|#include "tests/pictures/BmpFixtures.h"|fail
platform/Shell.cpp|#include "tests/support/Corpus.h"|fail
tests/pictures/TBitmapTest.cpp|#include "tests/support/Corpus.h"|pass
tests/pictures/TBitmapTest.cpp|#include "tests/pictures/BmpFixtures.h"|pass
tests/pictures/TBitmapTest.cpp|#include "show/FitToScreen.h"|fail
tests/pictures/metafile/PlayTest.cpp|#include "tests/platform/RegistryFixture.h"|fail
tests/platform/TImageTest.cpp|#include "tests/pictures/SolidGraphic.h"|pass
tests/platform/TImageTest.cpp|#include "tests/show/ShowWindows.h"|fail
tests/show/ProjectorTest.cpp|#include "selection/TfrmSelector.h"|pass
tests/e2e/wm-close.c|#include "platform/Form.h"|fail
'
while IFS='|' read -r file include expected; do
  [ -n "$file" ] || continue
  tree=$work/tree
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// one include\n%s\n' "$include" >"$tree/$file"
  if output=$(bash "$check" "$tree" 2>&1); then outcome=pass; else outcome=fail; fi
  if [ "$outcome" != "$expected" ]; then
    echo "FAIL: $file with $include: $outcome, expected $expected${output:+ ($output)}"
    failures=$((failures + 1))
  elif [ "$outcome" = fail ] && [[ $output != "$file:2: "* ]]; then
    echo "FAIL: $file with $include: refused without naming its place: $output"
    failures=$((failures + 1))
  fi
done <<<"$cases"
[ "$failures" -eq 0 ]
