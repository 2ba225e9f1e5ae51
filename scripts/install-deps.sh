#!/usr/bin/env bash
# Installs the Debian packages that building and testing keldar need, if any are missing.
# Usage: scripts/install-deps.sh [program] [fuzz] [package] [extra packages...]
#   program  only what building the program itself needs (no tests, no check tools)
#   fuzz     besides, what the fuzz step needs: clang and its libFuzzer runtime
#   package  besides, what building the Debian package and checking it need
# Without root it uses sudo where sudoers may let the user run apt-get; elsewhere it prints
# the apt-get line to run as root and fails.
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

install_line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"

# Says what is missing, why it cannot be installed from here and how root installs it,
# and fails.
cannot_install() {
  echo "keldar needs these Debian packages: ${missing[*]}" >&2
  echo "$1; install them as root with:" >&2
  echo "  $install_line" >&2
  exit 1
}

# sudo reads a password on the terminal, where there is one.
has_terminal() { { : </dev/tty; } 2>/dev/null; }

# Root installs them itself. Anyone else goes through sudo, if sudoers lets that user run
# apt-get, by name or by a group: sudo -l says so, or says only that it needs the password
# first, and then the user may be let in once it is typed.
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif ! command -v sudo >/dev/null 2>&1; then
  cannot_install "You are not root, and sudo is not installed"
else
  if ! listed=$(LC_ALL=C sudo -n -l apt-get 2>&1); then
    [[ $listed == *"password is required"* ]] || cannot_install "sudo does not let $(id -un) run apt-get"
  fi
  # Where sudo runs apt-get without asking now, nothing is asked; elsewhere the packages
  # are named before sudo asks for the password.
  if ! sudo -n apt-get --version >/dev/null 2>&1; then
    has_terminal || cannot_install "sudo needs your password, and there is no terminal to type it on"
    echo "keldar needs these Debian packages: ${missing[*]}"
    echo "sudo asks for your password to install them."
    sudo -v || cannot_install "sudo did not let $(id -un) in"
  fi
  run=(sudo)
  # sudo starts apt-get in an environment of its own: the frontend goes on the command
  # line, where sudoers lets the user set variables (as a rule for ALL does).
  if sudo -n DEBIAN_FRONTEND=noninteractive apt-get --version >/dev/null 2>&1; then
    run+=(DEBIAN_FRONTEND=noninteractive)
  fi
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
