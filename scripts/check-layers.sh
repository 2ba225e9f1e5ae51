#!/usr/bin/env bash
# Fails when a file under src/ includes a file it may not. The layers, top to bottom: app,
# record, scenery, winkit, services; each may include only its own folder and the folders
# below it. Inside services the folders are ordered too: core/ includes only core/; dos/
# and sound/ include core/ and themselves; terminal/ includes core/, sound/ and itself; the
# files of services/ itself (the platform) include core/, dos/, sound/ and one another.
# So no include can close a cycle.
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

# The parts of services/ each part may include ("." is services/ itself).
allowed_in_services() {
  case "$1" in
    core) echo "core" ;;
    dos) echo "core dos" ;;
    sound) echo "core sound" ;;
    terminal) echo "core sound terminal" ;;
    .) echo "core dos sound ." ;;
    *) echo "" ;;
  esac
}

# The part of services/ a path inside it lies in: its first folder, or "." for a file.
services_part() {
  case "$1" in
    */*) echo "${1%%/*}" ;;
    *) echo "." ;;
  esac
}

status=0
for layer in "${layers[@]}"; do
  own=$(rank "$layer")
  [ -d "$src/$layer" ] || continue
  while IFS=: read -r file line text; do
    path=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
    target=${path%%/*}
    theirs=$(rank "$target")
    if [ "$theirs" -lt 0 ]; then
      echo "$file:$line: includes \"$target/...\", which is no layer" >&2
      status=1
    elif [ "$theirs" -lt "$own" ]; then
      echo "$file:$line: $layer includes the higher layer $target" >&2
      status=1
    elif [ "$layer" = services ] && [ "$target" = services ]; then
      from=$(services_part "${file#"$src/services/"}")
      to=$(services_part "${path#services/}")
      allowed=" $(allowed_in_services "$from") "
      if [[ "$allowed" != *" $to "* ]]; then
        echo "$file:$line: services/$from includes services/$to" >&2
        status=1
      fi
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$src/$layer" || true)
done
exit $status
