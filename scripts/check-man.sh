#!/usr/bin/env bash
# Fails when the man page draws a warning from groff, mandoc or man, when one of the three
# is not installed to read it, or when its title line names another version than the
# program's.
# Usage: scripts/check-man.sh PAGE VERSION
set -euo pipefail
page=$1
version=$2

grep -q "^\.TH KELDAR 1 .* \"keldar $version\" " "$page" || {
  echo "$page: the title line does not name keldar $version" >&2
  exit 1
}

for tool in groff mandoc man; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "$tool is not installed: the man page cannot be checked (groff-base, mandoc, man-db)" >&2
    exit 1
  }
done
quiet() {  # runs a checker; fails when it fails or says anything
  local said
  said=$("$@" 2>&1 >/dev/null) || { echo "$said" >&2; echo "failed: $*" >&2; exit 1; }
  [ -z "$said" ] || { echo "$said" >&2; echo "warned: $*" >&2; exit 1; }
}
quiet groff -ww -z -man -t "$page"
quiet mandoc -T lint -W style "$page"
MANWIDTH=80 quiet man --warnings -l "$page"
echo "man page checked with: groff mandoc man"
