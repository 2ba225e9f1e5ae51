#!/usr/bin/env bash
# Starts keldar in a fresh scratch copy of the sample simulator directory, so that the
# sample itself is never changed.
set -euo pipefail
keldar=$(realpath "${1:?usage: run-sample.sh path/to/keldar}")
sample=$(realpath "$(dirname "$0")/../sample")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/keldar-sample.XXXXXX")
cp -a "$sample/." "$scratch/"
echo "Sample copied to $scratch"
cd "$scratch"
exec "$keldar"
