#!/usr/bin/env bash
# Fails when the man page draws a warning from groff, mandoc or man, each where installed,
# or when its title line names another version than the program's. Exit status 77 (a skip
# under CTest) where none of them is installed.
# Usage: scripts/check-man.sh PAGE VERSION
set -euo pipefail
page=$1
version=$2

grep -q "^\.TH KELDAR 1 .* \"keldar $version\" " "$page" || {
  echo "$page: the title line does not name keldar $version" >&2
  exit 1
}

checked=()
quiet() {  # runs a checker; fails when it fails or says anything
  local said
  said=$("$@" 2>&1 >/dev/null) || { echo "$said" >&2; echo "failed: $*" >&2; exit 1; }
  [ -z "$said" ] || { echo "$said" >&2; echo "warned: $*" >&2; exit 1; }
}
if command -v groff >/dev/null 2>&1; then
  quiet groff -ww -z -man -t "$page"
  checked+=(groff)
fi
if command -v mandoc >/dev/null 2>&1; then
  quiet mandoc -T lint -W style "$page"
  checked+=(mandoc)
fi
if command -v man >/dev/null 2>&1; then
  MANWIDTH=80 quiet man --warnings -l "$page"
  checked+=(man)
fi
[ ${#checked[@]} -gt 0 ] || { echo "neither groff, mandoc nor man is installed"; exit 77; }
echo "man page checked with: ${checked[*]}"
