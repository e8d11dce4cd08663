#!/bin/sh
# Runs the players tool against a fresh home: profiles and results reach the real files and
# are listed back. Usage: players_tool_test.sh PLAYERS_BINARY
set -eu
tool=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export KOVRA_DATA_HOME="$home"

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
echo "players tool: files written and read back"
