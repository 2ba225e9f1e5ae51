#!/usr/bin/env bash
# Fails when a C or C++ file of the project is not formatted as .clang-format says, or when
# clang-format is not there to tell.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is not installed: the formatting cannot be checked" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h' -o -name '*.c')
clang-format --dry-run --Werror "${files[@]}"
echo "formatting checked: ${#files[@]} files"
