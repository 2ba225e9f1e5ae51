# bash completion for keldar: its options, directories for DIR, and after --load the
# sceneries of the directory named on the line (else of the current directory), as the
# upper-case names that keldar's LOAD list shows.

# The word as the shell will pass it: a leading ~ or ~/ expanded, quotes and backslashes
# taken away. Nothing is evaluated, so a word that holds $(...) runs nothing.
_keldar_dequote() {
  local word=$1 out="" quote="" c i
  for ((i = 0; i < ${#word}; i++)); do
    c=${word:i:1}
    if [[ -n $quote ]]; then
      if [[ $c == "$quote" ]]; then
        quote=""
      elif [[ $quote == '"' && $c == '\' && $i -lt $((${#word} - 1)) ]]; then
        i=$((i + 1))
        out+=${word:i:1}
      else
        out+=$c
      fi
    elif [[ $c == "'" || $c == '"' ]]; then
      quote=$c
    elif [[ $c == '\' ]]; then
      i=$((i + 1))
      out+=${word:i:1}
    else
      out+=$c
    fi
  done
  if [[ $out == "~" || $out == "~/"* ]]; then
    out=$HOME${out:1}
  fi
  printf '%s' "$out"
}

# The scenery names of a directory: each *.SC1 file (any case) whose name keldar lists,
# without .SC1, its ASCII letters upper-cased.
_keldar_sceneries() {
  local dir=${1:-.} file base rest restore
  restore=$(shopt -p nullglob nocaseglob)
  shopt -s nullglob nocaseglob
  local files=("$dir"/*.sc1)
  eval "$restore"
  for file in "${files[@]}"; do
    [[ -f $file ]] || continue
    base=${file##*/}
    base=${base%.*}
    # A DOS name: 1 to 8 letters, digits, the few marks DOS allows, or non-ASCII characters.
    rest=${base//[A-Za-z0-9\!#\$%&\'()@^_\`\{\}~-]/}
    [[ ${#base} -ge 1 && ${#base} -le 8 && $rest != *[[:ascii:]]* ]] || continue
    printf '%s\n' "$base"
  done | LC_ALL=C tr 'a-z' 'A-Z'
}

_keldar() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local options="--show --load --set --json --help --version -h -V"
  local i word dir="" pending=0 pending_kind="" wants="" ended=0 ended_here=0

  # Reads the line as keldar does: the value of --load and the three of --set are taken as
  # they come, "--" ends the options, and the first other word is the directory.
  for ((i = 1; i < ${#COMP_WORDS[@]}; i++)); do
    word=${COMP_WORDS[i]}
    ((i == COMP_CWORD)) && ended_here=$ended
    # The shell splits --load=NAME at "=" (a word break): the "=" stands for nothing, and a
    # cursor on it completes the empty name after it.
    if [[ $word == "=" && $pending_kind == load && $pending -eq 1 && ${COMP_WORDS[i - 1]} == --load ]]; then
      ((i == COMP_CWORD)) && wants=load && cur=""
      continue
    fi
    if ((pending > 0)); then
      ((i == COMP_CWORD)) && wants=$pending_kind
      pending=$((pending - 1))
      continue
    fi
    ((i == COMP_CWORD)) && continue
    if ((ended == 0)) && [[ $word == -- ]]; then
      ended=1
    elif ((ended == 0)) && [[ $word == -?* ]]; then
      case $word in
        --load) pending=1 pending_kind=load ;;
        --load=*) ;;
        --set) pending=3 pending_kind=value ;;
      esac
    elif [[ -z $dir ]]; then
      dir=$(_keldar_dequote "$word")
    fi
  done

  # --load=NAME as one word, where "=" is no word break.
  local inline=""
  if [[ -z $wants && $ended_here -eq 0 && $cur == --load=* ]]; then
    wants=load inline=--load= cur=${cur#--load=}
  fi

  COMPREPLY=()
  if [[ $wants == value ]]; then
    return 0
  elif [[ $wants == load ]]; then
    local name prefix
    prefix=$(printf '%s' "$(_keldar_dequote "$cur")" | LC_ALL=C tr 'a-z' 'A-Z')
    while IFS= read -r name; do
      [[ -n $name && $name == "$prefix"* ]] && COMPREPLY+=("$inline$name")
    done < <(_keldar_sceneries "$dir")
  elif ((ended_here == 0)) && [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  else
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -d -- "$(_keldar_dequote "$cur")")
  fi
  return 0
}

complete -F _keldar keldar
