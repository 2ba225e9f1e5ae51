#!/usr/bin/env bash
# Fails unless scripts/install-deps.sh installs what is missing the way the user can: root
# runs apt-get itself; a user whom sudoers lets in, by name as well as by a group, goes
# through sudo and is told what is installed before sudo asks for the password; anyone
# else gets the one apt-get line to run as root and status 1, from ./run and ./test too.
# id, sudo, dpkg-query and apt-get are stand-ins here, so that nothing is installed.
# Usage: scripts/check-install-deps.sh
set -uo pipefail
root=$(realpath "$(dirname "$0")/..")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The two commands and the script, as a clone holds them.
tree=$scratch/tree
mkdir -p "$tree/scripts"
cp "$root/run" "$root/test" "$root/Makefile" "$tree/"
cp "$root/scripts/install-deps.sh" "$tree/scripts/"
program=$(sed -nE 's/^program=\((.*)\)$/\1/p' "$root/scripts/install-deps.sh")
root_line="  apt-get update && apt-get install -y --no-install-recommends $program"

# The PATH of a run: the stand-ins and the few real tools the scripts use, and sudo only
# where a case puts it.
bin=$scratch/bin
sudo_bin=$scratch/sudo-bin
state=$scratch/state
mkdir "$bin" "$sudo_bin" "$state"
for tool in bash dirname grep tr cat true; do ln -s "$(type -P "$tool")" "$bin/$tool"; done
cat >"$bin/id" <<'EOF'
#!/bin/bash
if [ "$1" = -u ]; then echo "${FAKE_UID:-1000}"; else echo me; fi
EOF
printf '#!/bin/bash\nexit 1\n' >"$bin/dpkg-query"
cat >"$bin/apt-get" <<EOF
#!/bin/bash
[ "\$1" = --version ] && exit 0
[ "\$FAKE_UID" = 0 ] && who=root || who=me
echo "apt-get as \$who, frontend \${DEBIAN_FRONTEND:-unset}: \$*" >>"$state/apt-get"
EOF
# What FAKE_SUDO says sudoers holds for the user: nopasswd, anything without a password;
# password, anything after the password "secret"; apt-get, only apt-get without a
# password, and no variable set on the command line; denied, nothing, which sudo tells
# only once the password is typed; refused, not apt-get, which sudo tells at once. The
# command runs in an environment of its own, with the variables set on the command line.
cat >"$sudo_bin/sudo" <<EOF
#!/bin/bash
noninteractive=0 list=0 validate=0
while [[ \$1 == -* ]]; do
  case \$1 in -n) noninteractive=1 ;; -l) list=1 ;; -v) validate=1 ;; esac
  shift
done
variables=()
while [[ \$1 == *=* ]]; do variables+=("\$1"); shift; done
if [[ \$FAKE_SUDO == apt-get ]] && { ((\${#variables[@]} > 0)) ||
  [[ \$1 != apt-get && \$list -eq 0 && \$validate -eq 0 ]]; }; then
  echo "sudo: sorry, you may not do that" >&2
  exit 1
fi
if [[ \$FAKE_SUDO == refused ]]; then
  ((list)) && exit 1
  echo "Sorry, user me is not allowed to execute '\$*' as root." >&2
  exit 1
fi
if [[ \$FAKE_SUDO != nopasswd && \$FAKE_SUDO != apt-get && ! -e "$state/credentials" ]]; then
  ((noninteractive)) && { echo "sudo: a password is required" >&2; exit 1; }
  { : </dev/tty; } 2>/dev/null || { echo "sudo: a terminal is required to read the password" >&2; exit 1; }
  printf '[sudo] password for me: ' >/dev/tty
  read -r password </dev/tty
  [[ \$password == secret ]] || { echo "sudo: 1 incorrect password attempt" >&2; exit 1; }
  [[ \$FAKE_SUDO == denied ]] && { echo "me is not in the sudoers file." >&2; exit 1; }
  : >"$state/credentials"
fi
((list)) && { echo "/usr/bin/\$1"; exit 0; }
((validate)) && exit 0
exec /usr/bin/env -i "PATH=\$PATH" FAKE_UID=0 "\${variables[@]}" "\$@"
EOF
chmod +x "$bin"/* "$sudo_bin/sudo"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs a command of the copy with FAKE_SUDO=$1 (none: no sudo) as user $2 (a uid), without
# a terminal (setsid: no controlling one either) or, with $3 = terminal, on one where the
# password "secret" is typed; sets status and said (the output and error output as the
# terminal, or a reader of both, got them) and empties the record of apt-get runs first.
run_as() {
  local policy=$1 uid=$2 where=$3
  shift 3
  rm -f "$state/apt-get" "$state/credentials"
  local path=$bin
  [ "$policy" = none ] || path=$bin:$sudo_bin
  local command=(env "PATH=$path" "FAKE_SUDO=$policy" "FAKE_UID=$uid" "$@")
  if [ "$where" = terminal ]; then
    printf 'secret\n' | script -qefc "$(printf '%q ' "${command[@]}")" /dev/null >"$scratch/said"
    status=${PIPESTATUS[1]}
    said=$(tr -d '\r' <"$scratch/said")
  else
    said=$(cd "$tree" && setsid -w "${command[@]}" </dev/null 2>&1)
    status=$?
  fi
  installed=$(cat "$state/apt-get" 2>/dev/null)
}

# Checks a run that installed as root: status 0, apt-get run as root, with the
# noninteractive frontend unless $2 says otherwise.
expect_installed() {  # expect_installed CASE [FRONTEND]
  local frontend=${2:-noninteractive}
  [ "$status" -eq 0 ] || fail "$1: status $status, not 0: $said"
  [ "$installed" = "apt-get as root, frontend $frontend: update -qq
apt-get as root, frontend $frontend: install -y -qq --no-install-recommends $program" ] ||
    fail "$1: apt-get ran as: '$installed'"
}
# Checks a run that could not install: status 1, nothing installed, and among what it said
# one apt-get line, the one for root (for the program's packages unless $2 is "any"), and no
# word from make.
expect_line_for_root() {  # expect_line_for_root CASE [any]
  [ "$status" -eq 1 ] || fail "$1: status $status, not 1: $said"
  [ -z "$installed" ] || fail "$1: installed: $installed"
  local lines
  lines=$(grep 'apt-get install' <<<"$said")
  [ "$(grep -c . <<<"$lines")" -eq 1 ] || fail "$1: not one apt-get line: $said"
  if [ "${2:-}" = any ]; then
    [[ $lines == "  apt-get update && apt-get install -y --no-install-recommends "* ]] ||
      fail "$1: no apt-get line for root: $said"
  else
    [ "$lines" = "$root_line" ] || fail "$1: no line '$root_line': $said"
  fi
  ! grep -q '^make' <<<"$said" || fail "$1: make spoke: $said"
}

script=$tree/scripts/install-deps.sh

run_as none 0 pipe "$script" program
expect_installed "as root"
grep -qx "Installing: $program" <<<"$said" || fail "as root, it did not say what it installs: $said"

run_as none 1000 pipe "$script" program
expect_line_for_root "without root and without sudo"

run_as nopasswd 1000 pipe "$script" program
expect_installed "sudo without a password"

# sudo refuses the frontend on its command line: apt-get runs without it.
run_as apt-get 1000 pipe "$script" program
expect_installed "sudo for apt-get alone" unset

# sudoers names the user, who is in no group that sudo lets in.
run_as password 1000 terminal "$script" program
expect_installed "sudo that asks for the password"
told=$(grep -n -m1 "keldar needs these Debian packages: $program" <<<"$said" | cut -d: -f1)
asked=$(grep -n -m1 '\[sudo\] password for me' <<<"$said" | cut -d: -f1)
[ -n "$told" ] && [ -n "$asked" ] && [ "$told" -lt "$asked" ] ||
  fail "the packages were not named before sudo asked for the password: $said"

run_as password 1000 pipe "$script" program
expect_line_for_root "sudo that asks for the password, without a terminal"
! grep -q '\[sudo\] password' <<<"$said" || fail "sudo asked without a terminal: $said"

run_as denied 1000 terminal "$script" program
expect_line_for_root "sudo that lets the user in to nothing"

run_as refused 1000 terminal "$script" program
expect_line_for_root "sudo that does not let the user run apt-get"
! grep -q '\[sudo\] password' <<<"$said" || fail "sudo asked though it lets the user run nothing: $said"

# The two commands print the same line, and make has nothing to add.
run_as none 1000 pipe "$tree/run"
expect_line_for_root "./run without root and without sudo"
run_as none 1000 pipe "$tree/test"
expect_line_for_root "./test without root and without sudo" any

if [ "$failures" -gt 0 ]; then
  echo "$failures install-deps case(s) failed" >&2
  exit 1
fi
echo "install-deps.sh checked: root, sudo by name with and without a password, sudo for apt-get" \
  "alone, no sudo, sudo refusing; ./run and ./test without either"
