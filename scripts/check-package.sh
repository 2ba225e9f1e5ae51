#!/usr/bin/env bash
# Builds the Debian source package and the binary package from a copy of the tree as a
# distribution would, without the tests (the suite has run by then; the nocheck profile
# must build without GoogleTest and libvterm), and fails unless lintian finds no error or
# warning in either, the binary package holds the program, its man page, its completion and
# what Debian asks for beside them, and the package's version is the program's.
# Usage: scripts/check-package.sh
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The tree as a clean clone holds it: no build directories, no earlier package build.
mkdir "$scratch/keldar"
tar -C "$root" --exclude-vcs --exclude='./build*' --exclude='./obj-*' \
  --exclude=./debian/.debhelper --exclude=./debian/keldar --exclude=./debian/files \
  --exclude='./debian/*.substvars' --exclude='./debian/*.log' \
  --exclude=./debian/debhelper-build-stamp -cf - . | tar -C "$scratch/keldar" -xf -

version=$(sed -nE 's/^project\(keldar VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")
packaged=$(cd "$scratch/keldar" && dpkg-parsechangelog -S Version)
if [ "$packaged" != "$version" ]; then
  echo "debian/changelog is at $packaged, the program at $version" >&2
  exit 1
fi

(cd "$scratch/keldar" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" \
  dpkg-buildpackage -us -uc -Pnocheck >"$scratch/build.log" 2>&1) || {
  tail -n 40 "$scratch/build.log" >&2
  echo "dpkg-buildpackage failed" >&2
  exit 1
}
deb="$scratch/keldar_${version}_$(dpkg --print-architecture).deb"
changes="$scratch/keldar_${version}_$(dpkg --print-architecture).changes"
if ! grep -q " keldar_${version}\.dsc\$" "$changes"; then
  echo "no source package was built: $(ls "$scratch")" >&2
  exit 1
fi

found=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $6 }' | sort)
expected="-rw-r--r-- ./usr/share/bash-completion/completions/keldar
-rw-r--r-- ./usr/share/doc/keldar/changelog.gz
-rw-r--r-- ./usr/share/doc/keldar/copyright
-rw-r--r-- ./usr/share/man/man1/keldar.1.gz
-rwxr-xr-x ./usr/bin/keldar"
if [ "$found" != "$expected" ]; then
  echo "the package holds:" >&2
  echo "$found" >&2
  echo "expected:" >&2
  echo "$expected" >&2
  exit 1
fi

# libasound is loaded at run time, so no shared library scan names it: the package must.
recommends=$(dpkg-deb -f "$deb" Recommends)
if ! grep -qw libasound2 <<<"$recommends"; then
  echo "the package does not recommend libasound2 (Recommends: $recommends)" >&2
  exit 1
fi

# lintian warns when run as root; that notice is no finding. The changes name both packages.
lintian --fail-on error,warning "$changes" \
  2> >(grep -v 'running with root privileges' >&2) || {
  echo "lintian found errors or warnings in the package" >&2
  exit 1
}
echo "source and binary package keldar $version built (nocheck) and lintian-clean:" \
  "bin/keldar, its man page, its completion"
