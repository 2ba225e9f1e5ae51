#!/usr/bin/env bash
# Plants faults (mutants) in the scenery picker, the line-input field editor and the
# record's number rules, one at a time, in a scratch copy of the tree, and runs the test
# programs that cover each one. A mutant that every test program passes SURVIVED: the
# tests miss that fault. It is not part of make test; run it after changing those parts or
# their tests. It needs what make test-plain needs (make deps).
#
#   scripts/mutants.sh           every mutant
#   scripts/mutants.sh 3 12      mutants 3 and 12
#   scripts/mutants.sh --list    the list, without building or running anything
#
# The copy and its build stay in $KELDAR_MUTANTS_DIR (default /tmp/keldar-mutants-UID),
# so that the next run builds only what changed. The working tree is never touched.
# KELDAR_MUTANTS_JOBS sets how many build jobs and test shards run at once (default: the
# number of CPUs).
#
# Exit status: 0 when every mutant run is KILLED; 1 when one SURVIVED, is STALE (its
# original text is not found exactly once in its file) or does not build (NOBUILD); 2 when
# the tree without a mutant fails its tests or cannot be built.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

files=() originals=() replacements=() programs=() descriptions=()

# mutant FILE ORIGINAL REPLACEMENT PROGRAMS DESCRIPTION
# ORIGINAL is text of one line of FILE that must occur there exactly once; PROGRAMS are the
# test programs that cover it (scenery, winkit, record, app), run in that order until one
# fails.
mutant() {
  files+=("$1") originals+=("$2") replacements+=("$3") programs+=("$4") descriptions+=("$5")
}

# The scenery picker.
mutant src/scenery/picker.cpp \
  'first_ = first_ + 2 * rows - 1 < count' 'first_ = first_ + 2 * rows < count' 'scenery app' \
  'page down wants one name more below two pages: 27 names of 13 rows go to 15, not 14'
mutant src/scenery/picker.cpp \
  'first_ = first_ > rows ? first_ - rows : 1' 'first_ = first_ >= rows ? first_ - rows : 1' \
  'scenery app' 'page up with row R first (T = 13) goes to T = 0, before the first name'
mutant src/scenery/picker.cpp \
  '} else if (first_ > 1) {' '} else if (first_ > 2) {' 'scenery app' \
  'Up on the first row stops scrolling with the second name on top'
mutant src/scenery/picker.cpp \
  'first_ + highlight_ - 1 < count) {' 'first_ + highlight_ < count) {' 'scenery app' \
  'Down in a short list stops one before the last name'
mutant src/scenery/picker.cpp \
  'catalogue_.Count() - first_ + 1);' 'catalogue_.Count() - first_);' 'scenery app' \
  'a pointer on a blank row below a short list highlights the last name but one'
mutant src/scenery/picker.cpp \
  'if (*now != shown_) ShowDetails(*now);' 'if (*now == shown_) ShowDetails(*now);' \
  'scenery record app' 'a choice keeps the sizes shown when the files changed since'
mutant src/scenery/picker_input.h \
  'return row >= top_ && row <= bottom_;' 'return row > top_ && row <= bottom_;' 'scenery app' \
  'the first row of the list counts as a row above it'
mutant src/scenery/picker_input.cpp \
  'pointer_row_ = report.row;' '' 'scenery app' \
  'a press does not note its row, so the next motion is measured from an older one'
mutant src/scenery/scenery_catalogue.cpp \
  'found.name != "."' 'found.name != ".."' 'scenery app' \
  'the catalogue leaves out ".." instead of "."'

# The line-input field editor.
mutant src/winkit/field_editor.cpp \
  'for (int k = pos_ - 1; k >= 2; --k) {' 'for (int k = pos_ - 1; k >= 1; --k) {' \
  'winkit record app' 'word left stops at a word that starts at position 1'
mutant src/winkit/field_editor.cpp \
  'for (int k = pos_ - 1; k >= 2; --k) {' 'for (int k = pos_ - 2; k >= 2; --k) {' \
  'winkit record app' 'word left from inside a word passes over the start of that word'
mutant src/winkit/field_editor.cpp \
  'if (must_fill_ && used_ < width_) {' 'if (must_fill_ && used_ < width_ - 1) {' \
  'winkit record app' 'must fill lets a field one character short end the edit'
mutant src/winkit/field_editor.cpp \
  '} else if (pos_ >= used_) {' '} else if (pos_ > used_) {' 'winkit record app' \
  'typing over at the end of the text does not lengthen it'
mutant src/winkit/field_editor.cpp \
  'field_.Char(used_ - 1) = kBlank;' '' 'winkit record app' \
  'Del leaves the last character standing twice behind the used length'
mutant src/winkit/field_editor.cpp \
  'pos_ = std::min(pos_ + 1, used_);' 'pos_ = std::min(pos_ + 1, width_);' \
  'winkit record app' 'Right goes past the used length into the free cells'
mutant src/winkit/field_editor.cpp \
  'action.key.scan == kScanTab && opt_.tab_ends_edit' \
  'action.key.scan == kScanTab || opt_.tab_ends_edit' 'winkit record app' \
  'Shift-Tab ends the edit without the Tab option, every extended key with it'
mutant src/winkit/edit_keys.cpp \
  '(ch >= 128 && ch <= 255)' '(ch > 128 && ch <= 255)' 'winkit record app' \
  'character 128 (C cedilla) is refused instead of typed'
mutant src/winkit/edit_keys.cpp \
  "key.ch >= 'a' && key.ch <= 'z'" "key.ch >= 'a' && key.ch < 'z'" 'winkit record app' \
  'the upper-case option leaves z in lower case'
mutant src/winkit/edit_template.cpp \
  'field.InputCellsBefore(start - 1)' 'field.InputCellsBefore(start)' 'winkit' \
  'a template field takes its 1-based start position as 0-based'

# The record's number rules.
mutant src/record/record_format.cpp \
  'return word > 0 ? long{word}' 'return word >= 0 ? long{word}' 'record app' \
  'a word of 0x0000 reads as 0, not 65,536'
mutant src/record/record_format.cpp \
  'static_cast<unsigned char>(two_bytes[0])' 'static_cast<signed char>(two_bytes[0])' \
  'record app' 'the low byte is read as a signed char: one of 0x80 or more fills the high byte'
mutant src/record/record_format.cpp \
  'std::clamp(value, kSmallestWordValue, kLargestWordValue)' \
  'std::clamp(value, 0L, kLargestWordValue)' 'record app' \
  'a value of 0 or less is written as 0x0000, which reads as 65,536, instead of as 1'
mutant src/record/record_format.cpp \
  'write(kStaticPosition, static_memory);' 'write(kStaticPosition, dynamic_memory);' \
  'record app' 'STATIC is written with the DYNAMIC value'
mutant src/record/record_format.cpp \
  "if (c < '0' || c > '9')" "if (c < '0' || c >= '9')" 'record app' \
  'typed digits with a 9 in them are refused'
mutant src/record/record_format.cpp \
  'return std::lrint(value);' 'return std::lround(value);' 'record scenery app' \
  'a raised size of an exact half rounds away from zero instead of to the even neighbour'
mutant src/record/record_format.cpp \
  'constexpr double kTenth = static_cast<double>(0.1f);' 'constexpr double kTenth = 0.1;' \
  'record scenery app' 'the raise adds a true tenth, so a size of 15 gives 16, not 17'
mutant src/record/record_format.cpp \
  "kept.resize(static_cast<std::size_t>(kBetweenSpan.length), '\\0');" \
  "kept.resize(static_cast<std::size_t>(kBetweenSpan.length), ' ');" 'record app' \
  'a short record'"'"'s hole before byte 23 is filled with blanks, not zero bytes'
mutant src/record/number_text.cpp \
  'std::snprintf(buf, sizeof buf, "%.7G"' 'std::snprintf(buf, sizeof buf, "%.6G"' \
  'record app' 'numbers keep 6 significant digits, not 7: 1234567 shows as 1.23457E+06'

usage() {
  echo "usage: scripts/mutants.sh [--list] [NUMBER...]" >&2
  exit 2
}

list_only=false
chosen=()
for arg in "$@"; do
  case $arg in
    --list) list_only=true ;;
    -h | --help) usage ;;
    *)
      if [[ ! $arg =~ ^[0-9]+$ ]] || ((arg < 1 || arg > ${#files[@]})); then usage; fi
      chosen+=("$((arg - 1))")
      ;;
  esac
done
((${#chosen[@]} > 0)) || chosen=("${!files[@]}")

if $list_only; then
  for i in "${chosen[@]}"; do
    printf '%2d  %s: %s\n    %s\n    -> %s\n' "$((i + 1))" "${files[$i]}" "${descriptions[$i]}" \
      "${originals[$i]}" "${replacements[$i]}"
  done
  exit 0
fi

work=${KELDAR_MUTANTS_DIR:-${TMPDIR:-/tmp}/keldar-mutants-$(id -u)}
jobs=${KELDAR_MUTANTS_JOBS:-$(nproc)}
tree=$work/tree
build=$work/build
logs=$work/logs
mkdir -p "$tree" "$logs"
# One run at a time uses the scratch copy.
exec 9>"$work/lock"
flock -n 9 || { echo "mutants: another run holds $work" >&2; exit 2; }

# Makes the copy hold what the working tree holds, tracked or not (ignored files left out).
# Only files whose bytes differ are copied, and a copy gets a new time, so that the build
# redoes what a change, or a mutant undone since the last build, makes stale.
sync_tree() {
  local -A wanted=()
  local file
  while IFS= read -r -d '' file; do
    [[ -f $root/$file ]] || continue
    wanted[$file]=1
    if ! cmp -s "$root/$file" "$tree/$file"; then
      mkdir -p "$(dirname "$tree/$file")"
      cp "$root/$file" "$tree/$file"
    fi
  done < <(git -C "$root" ls-files -z --cached --others --exclude-standard)
  while IFS= read -r -d '' file; do
    file=${file#"$tree"/}
    [[ -n ${wanted[$file]:-} ]] || rm -f "$tree/$file"
  done < <(find "$tree" -type f -print0)
}

# Prints how often the original text occurs in the file and, when it occurs exactly once,
# writes the file with the replacement in its place.
apply_mutant() {
  MUTANT_ORIGINAL=$2 MUTANT_REPLACEMENT=$3 perl -e '
    my ($path) = @ARGV;
    my ($from, $to) = ($ENV{MUTANT_ORIGINAL}, $ENV{MUTANT_REPLACEMENT});
    if ($from eq "" || $from =~ /\n/) { print "not one line\n"; exit 0; }
    open(my $in, "<", $path) or die "$path: $!\n";
    my $text = do { local $/; <$in> };
    close $in;
    my ($count, $found, $at) = (0, -1, 0);
    while (($at = index($text, $from, $at)) >= 0) {
      $found = $at if $count++ == 0;
      $at += 1;
    }
    print "$count\n";
    exit 0 if $count != 1;
    substr($text, $found, length $from) = $to;
    open(my $out, ">", $path) or die "$path: $!\n";
    print $out $text;
    close $out or die "$path: $!\n";
  ' "$1"
}

build_programs() {
  local targets=() program
  for program in "$@"; do targets+=("${program}_tests"); done
  cmake --build "$build" -j "$jobs" --target "${targets[@]}" >"$logs/build.log" 2>&1
}

# Runs one test program in shards side by side, each stopping at its first failure. Fails
# when a shard fails, and then sets failure to what failed: the first failed test, or how
# the shard ended.
failure=
run_program() {
  local program=$1 shard status=0 rc
  local pids=()
  rm -f "$logs/$program".*
  for ((shard = 0; shard < jobs; shard++)); do
    (
      cd "$build/tests"
      GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard exec timeout 300 "./${program}_tests" \
        --gtest_brief=1 --gtest_fail_fast </dev/null
    ) >"$logs/$program.$shard" 2>&1 &
    pids+=($!)
  done
  failure=
  for shard in "${!pids[@]}"; do
    rc=0
    wait "${pids[$shard]}" || rc=$?
    ((rc == 0)) && continue
    status=1
    [[ -z $failure ]] || continue
    failure=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\).*/\1/p' "$logs/$program.$shard" | head -n 1)
    if [[ -z $failure ]]; then
      if ((rc == 124)); then failure="timed out after 300 s"; else failure="ended with status $rc"; fi
    fi
    failure="${program}_tests: $failure"
  done
  return "$status"
}

# The programs the chosen mutants need, each once.
needed=()
for i in "${chosen[@]}"; do
  for program in ${programs[$i]}; do
    [[ " ${needed[*]} " == *" $program "* ]] || needed+=("$program")
  done
done

sync_tree
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    >"$logs/configure.log" 2>&1 || { cat "$logs/configure.log" >&2; exit 2; }
fi

# The tests must pass without a mutant, or a failure under one says nothing.
echo "mutants: building and running ${needed[*]} without a mutant, in $work"
if ! build_programs "${needed[@]}"; then
  tail -n 40 "$logs/build.log" >&2
  echo "mutants: the tree does not build" >&2
  exit 2
fi
for program in "${needed[@]}"; do
  if ! run_program "$program"; then
    echo "mutants: the tree fails without a mutant: $failure" >&2
    exit 2
  fi
done

# Whatever ends the run, the file that holds a mutant is put back as it was. The copy back
# gets a new time, so that the next build redoes what the mutant built.
mutated=
restore() {
  [[ -z $mutated ]] || cp "$work/unmutated" "$tree/$mutated"
  mutated=
}
trap restore EXIT

killed=0 survived=0 stale=0 unbuilt=0
for i in "${chosen[@]}"; do
  file=${files[$i]}
  label=$(printf '%2d %-28s %s' "$((i + 1))" "${file#src/}" "${descriptions[$i]}")
  count="no file"
  if [[ -f $tree/$file ]]; then
    cp "$tree/$file" "$work/unmutated"
    count=$(apply_mutant "$tree/$file" "${originals[$i]}" "${replacements[$i]}")
  fi
  if [[ $count != 1 ]]; then
    [[ ! $count =~ ^[0-9]+$ ]] || count="found $count times"
    printf 'STALE     %s (its original text: %s)\n' "$label" "$count"
    stale=$((stale + 1))
    continue
  fi
  mutated=$file
  read -ra covering <<<"${programs[$i]}"
  if ! build_programs "${covering[@]}"; then
    cp "$logs/build.log" "$logs/build-$((i + 1)).log"
    printf 'NOBUILD   %s (see %s)\n' "$label" "$logs/build-$((i + 1)).log"
    unbuilt=$((unbuilt + 1))
  else
    by=
    for program in "${covering[@]}"; do
      if ! run_program "$program"; then
        by=$failure
        break
      fi
    done
    if [[ -n $by ]]; then
      printf 'KILLED    %s\n          by %s\n' "$label" "$by"
      killed=$((killed + 1))
    else
      printf 'SURVIVED  %s\n' "$label"
      survived=$((survived + 1))
    fi
  fi
  restore
done

echo "mutants: ${#chosen[@]} run: $killed killed, $survived survived, $stale stale, $unbuilt not built"
((killed == ${#chosen[@]}))
