#!/usr/bin/env bash
# Fails when a file under src/ includes a file of a higher layer. The layers, top to
# bottom: app, record, scenery, winkit, services; each may include only its own folder and
# the folders below it.
# Usage: scripts/check-layers.sh [src-dir]
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
layers=(app record scenery winkit services)

rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

status=0
for layer in "${layers[@]}"; do
  own=$(rank "$layer")
  [ -d "$src/$layer" ] || continue
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    theirs=$(rank "$target")
    if [ "$theirs" -lt 0 ]; then
      echo "$file:$line: includes \"$target/...\", which is no layer" >&2
      status=1
    elif [ "$theirs" -lt "$own" ]; then
      echo "$file:$line: $layer includes the higher layer $target" >&2
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$src/$layer" || true)
done
exit $status
