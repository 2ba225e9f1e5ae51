#!/usr/bin/env bash
# Fails unless the bash completion offers what each command line below expects: the
# options, directories for DIR, nothing for the values of --set, and for --load the
# sceneries of the directory on the line (else of the current one) as LOAD lists them,
# which the completion asks keldar --list for.
# Usage: scripts/check-completion.sh [completion-file [keldar]]
set -uo pipefail
completion=$(realpath "${1:-$(dirname "$0")/../completion/keldar.bash}")
keldar=$(realpath "${2:-$(dirname "$0")/../build/keldar}")
if [ ! -x "$keldar" ]; then
  echo "no keldar at $keldar: build it first (make build)" >&2
  exit 1
fi
# The completion runs keldar as the shell finds it.
bin=$(mktemp -d)
ln -s "$keldar" "$bin/keldar"
export PATH="$bin:$PATH"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "$bin"' EXIT

# A simulator directory with names of every kind, one with a space in its name, and one
# whose sceneries hold the marks that DOS allows and the shell does not take as letters.
mkdir -p "$scratch/fs4/SCENERY" "$scratch/fs4/DIR.SC1" "$scratch/my fs4" "$scratch/home/games" \
  "$scratch/-odd" "$scratch/marks"
cd "$scratch/fs4" || exit 1
touch ALPS.SC1 ALPS.DY1 alaska.sc1 Caribe.Sc1 'R&D.SC1' TOOLONGNM.SC1 'A B.SC1' X.SC1.BAK \
  EUROPE.DY1 README
touch "$scratch/my fs4/PARIS.SC1" "$scratch/home/games/HAWAII.SC1" "$scratch/fs4.SC1"
(cd "$scratch/marks" && touch 'PARIS(2).SC1' 'A`ID`.SC1' "O'HARE.SC1" 'R&D.SC1' 'WOW!.SC1' \
  '$HOME.SC1' "END'.SC1")
ln -s ALPS.SC1 LINKED.SC1
ln -s nowhere.SC1 DANGLING.SC1
# Twins that differ only in case, a name LOAD leaves out and one outside ASCII.
mkdir "$scratch/euro"
(cd "$scratch/euro" && touch ZURICH.SC1 zurich.sc1 'Grand Canyon.SC1' $'Z\xc3\x9cRICH.SC1')
cd "$scratch" || exit 1

# shellcheck source=/dev/null
source "$completion"

# Completes the words after the first, the cursor being in the word numbered $1 (keldar
# itself is 0), and prints the offers sorted, one line. The completion reads the words and
# the cursor's word only, not the line.
offers_at() {
  local at=$1
  shift
  COMP_WORDS=(keldar "$@")
  COMP_CWORD=$at
  COMPREPLY=()
  _keldar keldar "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' '
}

# The same with the cursor in the last word.
offers() { offers_at $# "$@"; }

failures=0
expect() {  # expect WHAT GOT WANTED
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1" >&2
    echo "  offered: '$2'" >&2
    echo "  wanted:  '$3'" >&2
    failures=$((failures + 1))
  fi
}

all_names="ALASKA ALPS CARIBE LINKED R\&D"
expect "every long option" "$(offers --)" \
  "--check --dry-run --help --json --list --load --set --show --version"
expect "every option" "$(offers -)" \
  "--check --dry-run --help --json --list --load --set --show --version -V -h"
expect "options by prefix" "$(offers --s)" "--set --show"
expect "the new options by prefix" "$(offers --l)" "--list --load"
expect "after a DIR, options still" "$(offers fs4 --j)" "--json"
expect "directories only for DIR" "$(offers '')" "-odd euro fs4 home marks my fs4"
expect "directories by prefix" "$(offers f)" "fs4"
expect "directories inside one" "$(offers fs4/)" "fs4/DIR.SC1 fs4/SCENERY"
expect "after --, a dash starts a directory" "$(offers -- -)" "-odd"
expect "sceneries of the directory after --load" "$(offers fs4 --load '')" "$all_names"
expect "sceneries of the directory given later" "$(offers_at 2 --load '' fs4)" "$all_names"
expect "sceneries by a lower-case prefix" "$(offers fs4 --load al)" "ALASKA ALPS"
expect "sceneries by a mixed-case prefix" "$(offers fs4 --load Ca)" "CARIBE"
expect "no scenery by that prefix" "$(offers fs4 --load EUR)" ""
expect "sceneries of the current directory" "$(cd fs4 && offers --load '')" "$all_names"
expect "sceneries of a quoted directory" "$(offers "'my fs4'" --load '')" "PARIS"
expect "sceneries of a directory with an escaped blank" "$(offers 'my\ fs4' --load '')" "PARIS"
expect "sceneries of a directory under ~" "$(HOME=$scratch/home offers_at 2 --load '' '~/games')" \
  "HAWAII"
expect "sceneries of the directory after --" "$(offers_at 2 --load '' -- fs4)" "$all_names"
expect "a value of --load is no directory: the current one's sceneries" \
  "$(offers --load fs4 --load '')" "FS4"
expect "sceneries after --load= split at the =" "$(offers fs4 --load =)" "$all_names"
expect "sceneries after --load= by a prefix" "$(offers fs4 --load = al)" "ALASKA ALPS"
expect "sceneries after --load= as one word" "$(offers fs4 --load=al)" "--load=ALASKA --load=ALPS"
expect "a name once for its twins, none LOAD leaves out, in UTF-8" \
  "$(export LC_ALL=C.UTF-8; offers euro --load '')" $'ZURICH Z\xc3\x9cRICH'
expect "the same names in the C locale, as UTF-8 quoted" \
  "$(export LC_ALL=C; offers euro --load '')" "\$'Z\\303\\234RICH' ZURICH"
expect "nothing for the first value of --set" "$(offers --set '')" ""
expect "nothing for the third value of --set" "$(offers --set 1 2 '')" ""
expect "a directory after the values of --set" "$(offers --set 1 2 3 f)" "fs4"
expect "a signed value of --set is a value" "$(offers --set -1 +2 3 f)" "fs4"
expect "a word that is no number is no value of --set" "$(offers --set 1 fs4 --load A)" "ALASKA ALPS"

# Each name is offered as the shell must read it back: with backslashes, or after a quote
# mark the word leaves open, as the rest of that quoted text (readline then closes it).
expect "marks with backslashes" "$(offers marks --load '')" \
  'A\`ID\` END\'"'"' O\'"'"'HARE PARIS\(2\) R\&D WOW\! \$HOME'
expect "after an open single quote" "$(offers marks --load "'o")" "O'\\''HARE"
expect "after an open double quote" "$(offers marks --load '"a')" 'A\`ID\`'
expect "! outside the double quotes" "$(offers marks --load '"w')" 'WOW"'"'"'!'"'"'""'
expect "a name that ends in the open mark" "$(offers marks --load "'e")" "END'\\'''"
expect "the rest after a quote mark inside the word" "$(offers marks --load "pa'r")" "RIS(2)"
expect "a backslash typed before a mark" "$(offers marks --load '\$')" '\$HOME'
expect "--load= as one word" "$(offers marks --load=r)" '--load=R\&D'
expect "--load= as one word, a quote open" "$(offers marks "--load='r")" "R&D"

# A word is never run as a command while the names are looked for.
offers '$(touch ran)' --load '' >/dev/null
offers '`touch ran`' --load '' >/dev/null
expect "a word is not evaluated" "$(ls ran 2>/dev/null)" ""

# The file installed as bash-completion loads it: it completes keldar.
expect "completes keldar" "$(complete -p keldar)" "complete -F _keldar keldar"

if [ "$failures" -gt 0 ]; then
  echo "$failures completion case(s) failed" >&2
  exit 1
fi
echo "completion offers checked"
