#!/usr/bin/env bash
# Installs a build into a scratch DESTDIR and fails unless exactly keldar, its man page and
# its bash completion land there, under the prefix, with the modes a user needs; then
# fails unless make uninstall takes all three away again.
# Usage: scripts/check-install.sh BUILD-DIR
set -euo pipefail
build=$1
root=$(realpath "$(dirname "$0")/..")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR="$scratch/root" cmake --install "$build" --prefix /opt/keldar >/dev/null
found=$(cd "$scratch/root" && find . -type f -printf '%p %m\n' | sort)
expected="./opt/keldar/bin/keldar 755
./opt/keldar/share/bash-completion/completions/keldar 644
./opt/keldar/share/man/man1/keldar.1 644"
if [ "$found" != "$expected" ]; then
  echo "installed:" >&2
  echo "$found" >&2
  echo "expected:" >&2
  echo "$expected" >&2
  exit 1
fi
"$scratch/root/opt/keldar/bin/keldar" --version >/dev/null
bash -c 'source "$1" && complete -p keldar' _ \
  "$scratch/root/opt/keldar/share/bash-completion/completions/keldar" >/dev/null

make --no-print-directory -C "$root" uninstall DESTDIR="$scratch/root" PREFIX=/opt/keldar >/dev/null
left=$(cd "$scratch/root" && find . -type f)
if [ -n "$left" ]; then
  echo "make uninstall left:" >&2
  echo "$left" >&2
  exit 1
fi
echo "installed exactly: bin/keldar, share/man/man1/keldar.1," \
  "share/bash-completion/completions/keldar; make uninstall removed them"
