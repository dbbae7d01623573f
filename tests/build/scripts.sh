#!/usr/bin/env bash
# The developer scripts on a fresh machine, with the system's tools stood in for: scripts/run
# builds only the program before it starts it, and scripts/setup, run by a user without sudo
# while packages are missing, says what to do instead of failing on a missing command.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work" "$work.builds"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A checkout of the scripts alone, and a folder of stand-ins: PATH holds only these.
mkdir -p "$work/scripts" "$work/bin"
cp "$source_dir"/scripts/{run,setup,build,packages} "$work/scripts/"
for tool in bash cat chmod dirname grep sed mkdir ln realpath env; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
stand_in() { printf '#!%s\n%s\n' "$(command -v bash)" "$2" >"$work/bin/$1"; chmod +x "$work/bin/$1"; }
# cmake records its calls; building makes a program that says it started.
stand_in cmake 'echo "cmake $*" >>"$LOG"
if [ "$1" = --build ]; then printf "#!%s\necho started\n" "$(command -v bash)" >"$2/pixane"; chmod +x "$2/pixane"; fi'

# scripts/run: everything installed; one configure, then a build of the program's target only.
stand_in dpkg-query 'echo "install ok installed"'
stand_in id 'echo 0'
out=$(cd "$work" && LOG="$work/cmake.log" PATH="$work/bin" scripts/run) || fail "scripts/run: $out"
[ "$out" = started ] || fail "scripts/run did not start the program: $out"
grep -q -- '--build build --target pixane$' "$work/cmake.log" ||
  fail "scripts/run built more than the program: $(cat "$work/cmake.log")"

# scripts/setup as a user without sudo, packages missing: a plain word on what to do.
stand_in dpkg-query 'exit 1'
stand_in id 'echo 1000'
stand_in apt-get 'echo "apt-get ran" >>"$LOG"; exit 1'
if said=$(cd "$work" && LOG="$work/apt.log" PATH="$work/bin" scripts/setup 2>&1); then
  fail "setup went on without root: $said"
fi
[[ $said == *"needs root, and sudo is not installed"* ]] || fail "setup said: $said"
[[ $said == *"su -c 'apt-get update && apt-get install"* ]] || fail "setup gave no command: $said"
[[ $said != *"command not found"* ]] || fail "setup said: $said"
[ ! -e "$work/apt.log" ] || fail "setup ran apt-get without root"
echo "scripts: ok"
