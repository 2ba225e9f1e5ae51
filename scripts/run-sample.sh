#!/usr/bin/env bash
# Starts keldar in a fresh scratch copy of the sample simulator directory, so that the
# sample itself is never changed, and removes the copy when keldar (or the simulator it
# was replaced with) ends. keldar runs as a child, not by exec, so that the removal still
# happens after keldar has replaced itself with a DOS emulator. The status is keldar's.
# Usage: scripts/run-sample.sh path/to/keldar
set -euo pipefail
keldar=$(realpath "${1:?usage: run-sample.sh path/to/keldar}")
sample=$(realpath "$(dirname "$0")/../sample")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/keldar-sample.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# A signal that ends this script reaches keldar too (the same process group); the copy
# goes once keldar has ended.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
cp -a "$sample/." "$scratch/"
echo "Sample copied to $scratch (removed when keldar ends)"
cd "$scratch"
status=0
"$keldar" || status=$?
exit "$status"
