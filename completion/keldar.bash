# bash completion for keldar: its options, directories for DIR, and after --load the
# sceneries of the directory named on the line (else of the current directory), as the
# upper-case names that keldar's LOAD list shows (keldar --list tells them).

# Reads a word as the shell will pass it, without evaluating anything (a word that holds
# $(...) runs nothing): sets the caller's `unquoted` to the word with its quotes and
# backslashes taken away, and `open_quote_at` to where a quote mark that the word leaves
# open stands (from 0), or to -1.
_keldar_unquote() {
  local word=$1 quote="" c i
  unquoted="" open_quote_at=-1
  for ((i = 0; i < ${#word}; i++)); do
    c=${word:i:1}
    if [[ -n $quote ]]; then
      if [[ $c == "$quote" ]]; then
        quote=""
      elif [[ $quote == '"' && $c == '\' && $i -lt $((${#word} - 1)) ]]; then
        i=$((i + 1))
        unquoted+=${word:i:1}
      else
        unquoted+=$c
      fi
    elif [[ $c == "'" || $c == '"' ]]; then
      quote=$c open_quote_at=$i
    elif [[ $c == '\' ]]; then
      i=$((i + 1))
      unquoted+=${word:i:1}
    else
      unquoted+=$c
    fi
  done
  [[ -n $quote ]] || open_quote_at=-1
}

# The path a word names: the word as the shell passes it, a leading ~ or ~/ expanded.
_keldar_path() {
  local unquoted open_quote_at
  _keldar_unquote "$1"
  if [[ $unquoted == "~" || $unquoted == "~/"* ]]; then
    unquoted=$HOME${unquoted:1}
  fi
  printf '%s' "$unquoted"
}

# Sets the caller's `quoted` to a name written so that the shell reads it back as that one
# word: after an open quote mark QUOTE (' or "), as the rest of that quoted text, which
# readline then closes; else with a backslash before each character that the shell would
# otherwise take for something else (blanks, ( ) ' " \ & ; | < > $ and back-quotes).
_keldar_quote() {
  local quote=$1 name=$2
  local single="'\\''" bang='"'\''!'\''"'
  case $quote in
    "'") quoted=${name//"'"/"$single"} ;;
    '"')
      # Inside double quotes \ " $ and ` keep their meaning unless a backslash goes first,
      # and ! would expand the history: it is quoted on its own, outside them.
      quoted=${name//'\'/'\\'}
      quoted=${quoted//'"'/'\"'}
      quoted=${quoted//'$'/'\$'}
      quoted=${quoted//'`'/'\`'}
      quoted=${quoted//'!'/"$bang"}
      ;;
    *) printf -v quoted '%q' "$name" ;;
  esac
  # readline closes the quote only where the offer does not end in that mark already.
  if [[ -n $quote && ( -z $quoted || $quoted == *"$quote" ) ]]; then
    quoted+=$quote
  fi
}

# The scenery names of a directory, one a line, as keldar --list lists them: the DOS name
# of each scenery LOAD offers, without .SC1. This is the one place that finds the names
# offered after --load. In the C locale --list shows "?" for what ASCII lacks, so there the
# names are listed in UTF-8, in which keldar reads a name given to --load in that locale.
_keldar_sceneries() {
  local dir=${1:-.} line name locale=${LC_ALL:-${LC_CTYPE:-$LANG}}
  local -a utf8=()
  [[ -z $locale || $locale == C || $locale == POSIX ]] && utf8=(LC_ALL=C.UTF-8)
  # The list's lines run from the one after its heading to the first empty one, each with
  # two marks and a blank before the name; env runs the program keldar, never a function or
  # an alias of that name.
  env "${utf8[@]}" keldar --list -- "$dir" 2>/dev/null | {
    read -r _
    while IFS= read -r line && [[ -n $line ]]; do
      read -r name _ <<<"${line:3}"
      printf '%s\n' "${name%.SC1}"
    done
  }
}

_keldar() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local options="--show --list --check --load --set --dry-run --json --help --version -h -V"
  local i word dir="" pending=0 pending_kind="" wants="" ended=0 ended_here=0

  # Reads the line as keldar does: the value of --load is taken as it comes, those of --set
  # are the words after it written as whole numbers (up to three), "--" ends the options,
  # and the first other word is the directory.
  for ((i = 1; i < ${#COMP_WORDS[@]}; i++)); do
    word=${COMP_WORDS[i]}
    ((i == COMP_CWORD)) && ended_here=$ended
    # The shell splits --load=NAME at "=" (a word break): the "=" stands for nothing, and a
    # cursor on it completes the empty name after it.
    if [[ $word == "=" && $pending_kind == load && $pending -eq 1 && ${COMP_WORDS[i - 1]} == --load ]]; then
      ((i == COMP_CWORD)) && wants=load && cur=""
      continue
    fi
    if ((pending > 0)) && [[ $pending_kind == value && $i -ne $COMP_CWORD ]] &&
      ! [[ $word =~ ^[-+]?[0-9]+$ ]]; then
      pending=0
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
      dir=$(_keldar_path "$word")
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
    # The names are offered quoted as the shell must read them. Where the word leaves a quote
    # mark open, readline puts the offer after the mark and closes it: the offer is then the
    # rest of the name after what the word holds before the mark, quoted as inside it.
    local name prefix quote="" quoted kept=0 unquoted open_quote_at
    _keldar_unquote "$cur"
    prefix=$(printf '%s' "$unquoted" | LC_ALL=C tr 'a-z' 'A-Z')
    if ((open_quote_at >= 0)); then
      quote=${cur:open_quote_at:1}
      _keldar_unquote "${cur:0:open_quote_at}"
      kept=${#unquoted} inline=""
    fi
    while IFS= read -r name; do
      [[ -n $name && $name == "$prefix"* ]] || continue
      _keldar_quote "$quote" "${name:kept}"
      COMPREPLY+=("$inline$quoted")
    done < <(_keldar_sceneries "$dir")
  elif ((ended_here == 0)) && [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  else
    # readline quotes file names itself, as the word it completes needs.
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -d -- "$(_keldar_path "$cur")")
  fi
  return 0
}

complete -F _keldar keldar
