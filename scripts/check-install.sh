#!/usr/bin/env bash
# Installs a build into a scratch DESTDIR and fails unless exactly keldar and its man page
# land there, under the prefix, with the modes a user needs.
# Usage: scripts/check-install.sh BUILD-DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR="$scratch/root" cmake --install "$build" --prefix /opt/keldar >/dev/null
found=$(cd "$scratch/root" && find . -type f -printf '%p %m\n' | sort)
expected="./opt/keldar/bin/keldar 755
./opt/keldar/share/man/man1/keldar.1 644"
if [ "$found" != "$expected" ]; then
  echo "installed:" >&2
  echo "$found" >&2
  echo "expected:" >&2
  echo "$expected" >&2
  exit 1
fi
"$scratch/root/opt/keldar/bin/keldar" --version >/dev/null
echo "installed exactly: bin/keldar, share/man/man1/keldar.1"
