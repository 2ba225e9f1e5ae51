#!/usr/bin/env bash
# Installs the Debian packages that building and testing keldar need, if any are missing.
# Usage: scripts/install-deps.sh [extra packages...]; "fuzz" stands for what the fuzz step
# needs besides: clang and its libFuzzer runtime, of the same version.
set -euo pipefail

packages=(cmake g++ make pkg-config dpkg-dev libgtest-dev libgmock-dev libasound2-dev libncurses-dev libvterm-dev locales)
for p in "$@"; do
  if [ "$p" = fuzz ]; then packages+=(clang libclang-rt-dev); else packages+=("$p"); fi
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo)
else
  echo "keldar needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
