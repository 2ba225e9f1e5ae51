#!/usr/bin/env bash
# Fails when a C or C++ file of the project is not formatted as .clang-format says. Skipped
# (with a note) where clang-format is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format not found: formatting not checked"
  exit 0
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h' -o -name '*.c')
clang-format --dry-run --Werror "${files[@]}"
echo "formatting checked: ${#files[@]} files"
