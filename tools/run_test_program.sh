#!/usr/bin/env bash
# Runs one program for a test in a fresh temporary folder, removed afterwards: the program's
# current folder, its user folder (KOVRA_DATA_HOME) and the folder of its lock files
# (XDG_RUNTIME_DIR), so that nothing it writes meets another test's files.
#   tools/run_test_program.sh [--expect REGEX] [--game DATA] [--window] -- PROGRAM [ARGUMENTS]
# --game DATA: the program runs as a copy (a link where the file system allows) beside a link
#   to the data folder DATA and is given "--data <folder>/data", so that its settings beside the
#   program are its own (its logs go to the user folder's "state/").
# --window: the program runs in a window on a virtual X server (xvfb-run).
# Passes (status 0) when the program ends with status 0 and, with --expect, printed a line that
# matches REGEX (grep -E). Its output is shown either way.
set -uo pipefail

usage() {
  echo "usage: tools/run_test_program.sh [--expect REGEX] [--game DATA] [--window] -- PROGRAM [ARGUMENTS]" >&2
  exit 2
}
expect="" data="" window=0
while (($#)); do
  case $1 in
    --expect) (($# > 1)) || usage; expect=$2; shift ;;
    --game) (($# > 1)) || usage; data=$2; shift ;;
    --window) window=1 ;;
    --) shift; break ;;
    *) usage ;;
  esac
  shift
done
(($#)) || usage

folder=$(mktemp -d "${TMPDIR:-/tmp}/kovra-test-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/home" "$folder/runtime" && chmod 700 "$folder/runtime" || exit 1
export KOVRA_DATA_HOME="$folder/home" XDG_RUNTIME_DIR="$folder/runtime"

command=("$@")
if [ -n "$data" ]; then
  program=$1
  for file in "$program" "$(dirname "$program")"/*.so; do
    [ -f "$file" ] || continue
    ln "$file" "$folder/" 2>/dev/null || cp "$file" "$folder/" || exit 1
  done
  ln -s "$(cd "$data" && pwd)" "$folder/data" || exit 1
  command=("$folder/$(basename "$program")" --data "$folder/data" "${@:2}")
fi
if ((window)); then
  # A display number of this run's own to start from: -a alone races other runs starting now.
  command=(xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1024x768x24" "${command[@]}")
  # No leak check in a window (as random_play.sh): SDL2's D-Bus connection and the X11 libraries
  # it unloads leave memory behind that no suppression can name.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi

(cd "$folder" && "${command[@]}") >"$folder/output" 2>&1
status=$?
cat "$folder/output"
if ((status != 0)); then
  echo "run_test_program: $1 ended with status $status" >&2
  exit 1
fi
if [ -n "$expect" ] && ! grep -Eq -- "$expect" "$folder/output"; then
  echo "run_test_program: no line of the output matches \"$expect\"" >&2
  exit 1
fi
