#!/usr/bin/env bash
# Fails unless the man page's example of --show is what keldar prints for the bundled
# sample: every line but PATH, whose directory the example names as ~/fs4 of a user "me".
# Usage: scripts/check-man-example.sh KELDAR PAGE SAMPLE-DIR
set -euo pipefail
keldar=$1
page=$2
sample=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The example: the lines of the display block that begins with the PATH line, the
# backslashes of the page's \(rs put back.
shown=$(awk '/^\.EX$/ { block = 1; n = 0; next }
  /^\.EE$/ { block = 0; next }
  block && /^PATH / { found = 1 }
  block && found { print; if (++n == 7) exit }' "$page" | sed 's/\\(rs/\\/g')
cp -a "$sample/." "$scratch/"
printed=$("$keldar" --show "$scratch")

if [ "$(sed 1d <<<"$shown")" != "$(sed 1d <<<"$printed")" ]; then
  echo "$page shows for --show:" >&2
  echo "$shown" >&2
  echo "keldar --show prints for the sample:" >&2
  echo "$printed" >&2
  exit 1
fi
if [ "$(head -n 1 <<<"$shown")" != 'PATH             Z:\home\me\fs4\' ]; then
  echo "$page: the example's PATH line is not that of ~/fs4: $(head -n 1 <<<"$shown")" >&2
  exit 1
fi
echo "the man page's --show example is the sample's"
