#!/usr/bin/env bash
# Fails unless the sample's FS4.EXE is exactly what nasm makes of FS4.ASM beside it, so the
# program in the sample is the one its source shows.
# Usage: scripts/check-sample-program.sh [sample-dir]
set -euo pipefail
sample=${1:-$(dirname "$0")/../sample}
command -v nasm >/dev/null 2>&1 || { echo "nasm is not installed: FS4.EXE cannot be checked" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
nasm -f bin -o "$scratch/FS4.EXE" "$sample/FS4.ASM"
if ! cmp "$scratch/FS4.EXE" "$sample/FS4.EXE"; then
  echo "$sample/FS4.EXE is not what nasm makes of $sample/FS4.ASM:" >&2
  echo "  nasm -f bin -o $sample/FS4.EXE $sample/FS4.ASM" >&2
  exit 1
fi
echo "FS4.EXE is FS4.ASM assembled ($(stat -c %s "$sample/FS4.EXE") bytes)"
