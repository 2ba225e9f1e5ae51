#!/usr/bin/env bash
# Installs the Debian packages that building and testing keldar need, if any are missing.
# Usage: scripts/install-deps.sh [program] [fuzz] [package] [extra packages...]
#   program  only what building the program itself needs (no tests, no check tools)
#   fuzz     besides, what the fuzz step needs: clang and its libFuzzer runtime
#   package  besides, what building the Debian package and checking it need
# Without root it uses sudo where that works; elsewhere it prints the apt-get line to run
# as root and fails.
set -euo pipefail

program=(cmake g++ make pkg-config libasound2-dev libncurses-dev)
# The tests, the check tools of the suite (formatting, the man page lint, the sample's
# assembler), the locales the terminal tests make and the distribution's build flags.
checks=(libgtest-dev libgmock-dev libvterm-dev locales dpkg-dev clang-format groff-base mandoc man-db nasm
  bash-completion)
packages=("${program[@]}")
with_checks=1
for p in "$@"; do
  case $p in
    program) with_checks=0 ;;
    fuzz) packages+=(clang libclang-rt-dev) ;;
    package) packages+=(build-essential debhelper lintian) ;;
    *) packages+=("$p") ;;
  esac
done
[ "$with_checks" -eq 0 ] || packages+=("${checks[@]}")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# sudo may ask for the password where someone can type it, and only of a user whose groups
# are those that sudo lets in on Debian and Ubuntu.
sudo_group() { id -nG | tr ' ' '\n' | grep -qxE 'sudo|admin|wheel'; }
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 &&
  { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo_group && sudo -v; }; }; then
  run=(sudo)
else
  echo "keldar needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
