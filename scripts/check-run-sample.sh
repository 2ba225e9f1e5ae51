#!/usr/bin/env bash
# Fails unless scripts/run-sample.sh runs keldar in a full copy of the sample, keeps the
# sample as it was, passes keldar's status on, and leaves no copy behind: when keldar ends,
# when it has replaced itself with another program, and when the script is told to end
# while keldar runs; and unless ./run ends with keldar's own status, make saying nothing
# after keldar. With a keldar binary given, that one is run too (without a terminal it
# ends at once with status 1).
# Usage: scripts/check-run-sample.sh [path/to/keldar]
set -uo pipefail
root=$(realpath "$(dirname "$0")/..")
run="$root/scripts/run-sample.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch/tmp"
mkdir "$TMPDIR"
sample_sum() { (cd "$root/sample" && find . -type f -exec sha256sum {} + | sort); }
before=$(sample_sum)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
left_behind() { ls -A "$TMPDIR"; }

# A stand-in for keldar: notes where it ran and what it found there, changes CONFIG.AD1
# as keldar may, then does what $1 says.
fake="$scratch/fake-keldar"
cat >"$fake" <<EOF
#!/usr/bin/env bash
pwd >"$scratch/ran-in"
ls -A >"$scratch/found"
printf 'changed' | dd of=CONFIG.AD1 bs=1 seek=0 conv=notrunc 2>/dev/null
case \$FAKE in
  end) exit 3 ;;
  status) exit "\$FAKE_STATUS" ;;
  replace) exec sh -c 'exit 5' ;;
  wait) until [ -e "$scratch/go" ]; do sleep 0.05; done; exit 0 ;;
esac
EOF
chmod +x "$fake"

FAKE=end "$run" "$fake" >/dev/null
status=$?
[ "$status" -eq 3 ] || fail "keldar's status 3 came back as $status"
case $(cat "$scratch/ran-in") in
  "$TMPDIR"/keldar-sample.*) ;;
  *) fail "keldar ran in $(cat "$scratch/ran-in"), not in a scratch copy" ;;
esac
[ "$(cat "$scratch/found")" = "$(ls -A "$root/sample")" ] || fail "the copy lacks files of the sample"
[ -z "$(left_behind)" ] || fail "left behind after keldar ended: $(left_behind)"
[ "$(sample_sum)" = "$before" ] || fail "the sample itself changed"

FAKE=replace "$run" "$fake" >/dev/null
status=$?
[ "$status" -eq 5 ] || fail "the status of the program keldar became was $status, not 5"
[ -z "$(left_behind)" ] || fail "left behind after keldar replaced itself: $(left_behind)"

rm -f "$scratch/ran-in"
FAKE=wait "$run" "$fake" >/dev/null &
script=$!
for _ in $(seq 200); do [ -s "$scratch/ran-in" ] && break; sleep 0.05; done
[ -s "$scratch/ran-in" ] || fail "keldar did not start"
kill -TERM "$script"
sleep 0.3
[ -n "$(left_behind)" ] || fail "the copy went while keldar still ran in it"
touch "$scratch/go"
wait "$script"
status=$?
[ "$status" -eq 143 ] || fail "told to end, the script ended with $status, not 143"
[ -z "$(left_behind)" ] || fail "left behind after the script was told to end: $(left_behind)"

# ./run in a copy of the tree whose build puts the stand-in where keldar is built, and
# which has all it needs installed.
tree=$scratch/tree
mkdir -p "$tree/scripts" "$scratch/bin"
cp "$root/run" "$root/Makefile" "$tree/"
cp "$run" "$tree/scripts/"
cp -a "$root/sample" "$tree/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps.sh"
cat >"$scratch/bin/cmake" <<EOF
#!/bin/sh
if [ "\$1" = --build ]; then mkdir -p "\$2" && cp "$fake" "\$2/keldar"; fi
EOF
chmod +x "$tree/scripts/install-deps.sh" "$scratch/bin/cmake"
for wanted in 0 1 3; do
  FAKE=status FAKE_STATUS=$wanted PATH="$scratch/bin:$PATH" "$tree/run" </dev/null \
    >"$scratch/run.out" 2>&1
  status=$?
  [ "$status" -eq "$wanted" ] || fail "./run ended with $status where keldar ended with $wanted"
  ! grep '^make' "$scratch/run.out" >&2 || fail "make had something to say after keldar ended with $wanted"
done
[ -z "$(left_behind)" ] || fail "left behind after ./run: $(left_behind)"

if [ $# -ge 1 ]; then
  "$run" "$1" </dev/null >/dev/null 2>"$scratch/keldar.err"
  status=$?
  [ "$status" -eq 1 ] || fail "keldar without a terminal ended with $status, not 1: $(cat "$scratch/keldar.err")"
  [ -z "$(left_behind)" ] || fail "left behind after keldar itself ran: $(left_behind)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures run-sample case(s) failed" >&2
  exit 1
fi
echo "run-sample.sh and ./run checked: a full copy, the sample unchanged, the status passed on," \
  "nothing left"
