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
# Each layer's place from the top; a name not in it is no layer.
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'

status=0
for layer in "${layers[@]}"; do
  own=${rank[$layer]}
  [ -d "$src/$layer" ] || continue
  while IFS=: read -r file line text; do
    # An include with no closing quote is taken whole, and so names no layer.
    path=$text
    [[ $text =~ $include ]] && path=${BASH_REMATCH[1]}
    target=${path%%/*}
    theirs=${rank[$target]:--1}
    if [ "$theirs" -lt 0 ]; then
      echo "$file:$line: includes \"$target/...\", which is no layer" >&2
      status=1
    elif [ "$theirs" -lt "$own" ]; then
      echo "$file:$line: $layer includes the higher layer $target" >&2
      status=1
    elif [ "$layer" = services ] && [ "$target" = services ]; then
      # The part of services/ each side lies in: its first folder, or "." for a file of
      # services/ itself.
      from=${file#"$src/services/"}
      case $from in */*) from=${from%%/*} ;; *) from=. ;; esac
      to=${path#services/}
      case $to in */*) to=${to%%/*} ;; *) to=. ;; esac
      # The parts of services/ that part may include.
      case $from in
        core) allowed=" core " ;;
        dos) allowed=" core dos " ;;
        sound) allowed=" core sound " ;;
        terminal) allowed=" core sound terminal " ;;
        .) allowed=" core dos sound . " ;;
        *) allowed=" " ;;
      esac
      if [[ "$allowed" != *" $to "* ]]; then
        echo "$file:$line: services/$from includes services/$to" >&2
        status=1
      fi
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$src/$layer" || true)
done
exit $status
