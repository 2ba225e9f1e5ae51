#!/usr/bin/env bash
# Fails unless the man page's examples are what keldar prints for the bundled sample: the
# --show example every line but PATH, whose directory the example names as ~/fs4 of a user
# "me"; and each example of EXAMPLES, run as it is shown on ~/fs4 without a DOS emulator.
# Usage: scripts/check-man-example.sh KELDAR PAGE SAMPLE-DIR
set -euo pipefail
keldar=$(realpath "$1")
page=$2
sample=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The page with the escapes its examples use undone: \(rs, \-, \(aq and \(ti.
plain=$scratch/page
sed -e 's/\\(rs/\\/g' -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\(ti/~/g' "$page" >"$plain"
mkdir "$scratch/fs4"
cp -a "$sample/." "$scratch/fs4/"

failures=0
differs() {  # differs WHAT SHOWN PRINTED
  echo "$page shows for $1:" >&2
  echo "$2" >&2
  echo "keldar prints for the sample:" >&2
  echo "$3" >&2
  failures=$((failures + 1))
}

# The example: the lines of the display block that begins with the PATH line.
shown=$(awk '/^\.EX$/ { block = 1; n = 0; next }
  /^\.EE$/ { block = 0; next }
  block && /^PATH / { found = 1 }
  block && found { print; if (++n == 7) exit }' "$plain")
printed=$("$keldar" --show "$scratch/fs4")
if [ "$(sed 1d <<<"$shown")" != "$(sed 1d <<<"$printed")" ]; then
  differs "--show" "$shown" "$printed"
fi
if [ "$(head -n 1 <<<"$shown")" != 'PATH             Z:\home\me\fs4\' ]; then
  echo "$page: the example's PATH line is not that of ~/fs4: $(head -n 1 <<<"$shown")" >&2
  failures=$((failures + 1))
fi

# The display block that begins with "$ COMMAND", without that line.
example() {
  COMMAND="$ $1" awk '/^\.EX$/ { block = 1; first = 1; next }
    /^\.EE$/ { if (taken) exit; block = 0; next }
    block && first { first = 0; if ($0 == ENVIRON["COMMAND"]) { taken = 1; next } }
    block && taken { print }' "$plain"
}

# Each command of EXAMPLES, on ~/fs4 as the shell gives it (here the scratch copy), with
# its error output where the user's terminal shows it, before its output.
for command in 'keldar --list ~/fs4' 'keldar --check ~/fs4; echo status $?' \
  'keldar --load alps --dry-run ~/fs4'; do
  shown=$(example "$command")
  if [ -z "$shown" ]; then
    echo "$page: no example of $command in EXAMPLES" >&2
    failures=$((failures + 1))
    continue
  fi
  printed=$(cd "$scratch" && export HOME=$scratch KELDAR=$keldar && unset KELDAR_EMULATOR &&
    PATH=/nonexistent /bin/bash -c "keldar() { \"\$KELDAR\" \"\$@\" 2>&1; }; $command") || true
  [ "$shown" = "$printed" ] || differs "$command" "$shown" "$printed"
done

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "the man page's examples are the sample's"
