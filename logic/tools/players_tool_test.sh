#!/bin/sh
# Runs the players tool against a fresh home: profiles and results reach the real files and
# are listed back; a player plays through the demo campaign and a second run finds the state.
# Usage: players_tool_test.sh PLAYERS_BINARY [LEVELS_FOLDER]
set -eu
tool=$1
levels=${2:-}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export KOVRA_DATA_HOME="$home"
cd "$home"  # the tool's log file goes here

"$tool" add-profile Ann >/dev/null
"$tool" add-profile Bob >/dev/null
test "$("$tool" profiles)" = "$(printf 'Ann\nBob')"
test "$("$tool" add-result Ann 300)" = "place 1"
test "$("$tool" add-result Bob 500)" = "place 1"
test "$("$tool" add-result Cid 300)" = "place 2"
test "$("$tool" add-level-result Ann "0;1" 40)" = "rank 1"
test "$("$tool" results "0;1")" = "$(printf '1. Bob 500\n2. Ann 300\n3. Cid 300\nlevel 0;1: Ann 40')"
test -f "$home/kovra/saves/profiles.dat"
test -f "$home/kovra/saves/results.bin"
if "$tool" add-profile Ann 2>/dev/null; then exit 1; fi

if [ -n "$levels" ]; then
  play() { "$tool" --levels "$levels" "$@"; }
  play campaign Ann | grep -qx 'available 0;0'
  test "$(play play Ann | sed -n '1,3p')" = "$(printf 'play 0;0\n  action 0 dialog\n  action 1 scenario_action')"
  play campaign Ann | grep -qx 'available 0;1 0;2'
  play campaign Ann | grep -qx 'completed 0;0#0 0;0#1 0;0#2 0;0#3 0;0#4'
  id=$(play campaign Ann | sed -n 's|^autosave .*/||p')
  mkdir -p "$home/kovra/saves/autosave/$id" && echo game >"$home/kovra/saves/autosave/$id/level_0;2"
  play play-all Ann >"$home/all.txt"
  grep -qx 'campaign complete' "$home/all.txt"
  grep -qx 'available -' "$home/all.txt"
  grep -qx '  action 1 animation_a3d' "$home/all.txt"
  test ! -e "$home/kovra/saves/autosave/$id/level_0;2"  # a level's save goes when the level ends
  if play play Ann 2>/dev/null; then exit 1; fi
  play new-game Ann | grep -qx 'completed -'
  test "$(play campaign Ann | sed -n 's|^autosave .*/||p')" = "$id"
  if play campaign Nobody 2>/dev/null; then exit 1; fi
fi
# A damaged file is said on stderr with a failure, kept aside, and the next run goes on without it.
saves="$home/kovra/saves"
fails_saying() {  # fails_saying TEXT COMMAND...: the command fails at once and says TEXT on stderr
  text=$1; shift
  if timeout 10 "$tool" "$@" 2>"$home/err.txt"; then exit 1; fi
  grep -q "$text" "$home/err.txt" || { cat "$home/err.txt"; exit 1; }
}
cp "$saves/profiles.dat" "$home/good.dat"
head -c 30 "$home/good.dat" >"$saves/profiles.dat"
fails_saying "profiles.dat.*kept as" profiles
head -c 30 "$home/good.dat" | cmp -s - "$saves/profiles.dat.bad"
test "$("$tool" profiles)" = ""
echo "not a results file" >"$saves/results.bin"
fails_saying "results.bin.*kept as" results
test -f "$saves/results.bin.bad"
if [ -n "$levels" ]; then
  echo "not a results file" >"$saves/results.bin"
  "$tool" add-profile Ann >/dev/null
  fails_saying "results.bin.*kept as" --levels "$levels" campaign Ann
  test -f "$saves/results.bin.1.bad"
  # A campaign file cut inside a level is refused naming it, instead of a level never done.
  mkdir -p "$home/cut"
  printf '<k><campaign type="graph" num_fouls_for_level="1"><chapter0 background="b"><level0 level_button_id="l">' \
    >"$home/cut/campaign.xml"
  fails_saying "cut/campaign.xml" --levels "$home/cut" play-all Ann
fi
# Something that is not a file in a save's place: refused at once, left where it is.
rm -f "$saves/profiles.dat"
mkfifo "$saves/profiles.dat"
fails_saying "profiles.dat.*a named pipe" add-profile Cid
test -p "$saves/profiles.dat"
echo "players tool: files written and read back; damaged and odd files reported"
