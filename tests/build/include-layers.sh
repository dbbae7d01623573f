#!/usr/bin/env bash
# Every include of the program's own headers in the tree at ROOT (default: this checkout) points
# down the layers of docs/ARCHITECTURE.md, or stays within its own folder:
#   app -> selection, show, about -> platform -> pictures -> base
# The selection window opens the About box; selection/ and show/ meet only through the window
# references (selection/TfrmSelector.h, show/TfrmProjector.h). A test folder sees what its layer
# sees, the tests of those layers and tests/support/; fuzz/, tools/ and bench/ sit on top and may
# use tests/support/ too.
# Prints each include that breaks this, and fails when there is one.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

# Not followed: links to builds beside the checkout, which hold copies and generated files.
find . -path ./.git -prune -o -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.in' \) -print |
  sed 's|^\./||' | sort |
  xargs -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' |
  awk '
    BEGIN {
      below["base"] = ""
      below["pictures"] = "base"
      below["platform"] = "base pictures"
      below["about"] = "base pictures platform"
      below["selection"] = "base pictures platform about"
      below["show"] = "base pictures platform"
      below["app"] = "base pictures platform about selection show"
      below["fuzz"] = below["tools"] = below["bench"] = below["app"] " app"
      # The only headers one window folder may take from the other.
      window["selection"] = "show/TfrmProjector.h"
      window["show"] = "selection/TfrmSelector.h"
      # Test folders that are not a layer of their own.
      testLayer["support"] = "platform"
      testLayer["tools"] = "pictures"
      testLayer["build"] = testLayer["e2e"] = ""
      bad = 0
    }
    function folderOf(path) { return substr(path, 1, index(path, "/") - 1) }
    # May code of layer take the header at path (the path as written, from the root)?
    function allowed(layer, path,   top, n, i, names) {
      top = folderOf(path)
      if (top == layer) return 1
      n = split(below[layer], names, " ")
      for (i = 1; i <= n; ++i) if (names[i] == top) return 1
      return path == window[layer]
    }
    {
      file = $0; sub(/:.*/, "", file)
      line = $0; sub(/^[^:]*:/, "", line); number = line; sub(/:.*/, "", number)
      sub(/^[^:]*:/, "", line)
      if (!match(line, /["<][^">]*[">]/)) next
      path = substr(line, RSTART + 1, RLENGTH - 2)
      top = folderOf(path)
      # System and library headers, in angle brackets and of no folder of the tree. The tree
      # writes its own from the root, in quotes.
      if (substr(line, RSTART, 1) == "<" && !(top in below) && top != "tests") next
      # What moc makes of a source file that declares a Q_OBJECT class, beside its object.
      if (path ~ /^[A-Za-z0-9_]+\.moc$/ || path ~ /^moc_[A-Za-z0-9_]+\.cpp$/) next
      layer = folderOf(file)
      if (layer == "tests") {
        rest = substr(file, 7); sub_ = folderOf(rest)
        layer = (sub_ in testLayer) ? testLayer[sub_] : sub_
        if (top == "tests") {
          path = substr(path, 7)
          top = folderOf(path)
          if (top == "support") next
        }
      } else if (top == "tests") {
        # The tools on top may borrow from the support of the tests (the home of the fuzz replays).
        if ((layer == "fuzz" || layer == "tools" || layer == "bench") && path ~ /^tests\/support\//) next
        layer = ""
      }
      if ((layer in below) && ((top in below) || top == "tests") && allowed(layer, path)) next
      printf "%s:%s: include of %s breaks the layers\n", file, number, substr(line, RSTART, RLENGTH)
      bad = 1
    }
    END { exit bad }
  '
