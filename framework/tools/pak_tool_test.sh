#!/bin/sh
# Runs the pak tool: a folder packed and listed back; a named pipe or a folder given as the pack
# is refused at once with a message, never waited on.
# Usage: pak_tool_test.sh PAK_BINARY
set -eu
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # the tool's log file goes here

mkdir -p data/images
printf 'abc' >data/images/a.png
printf 'hello' >data/readme.txt
"$tool" create data data.pak
test "$("$tool" list data.pak)" = "$(printf '         3  IMAGES\\A.PNG\n         5  README.TXT')"

mkfifo pipe.pak
for odd in pipe.pak data; do
  if timeout 10 "$tool" list "$odd" 2>err.txt; then exit 1; fi
  grep -q "\"$odd\" is not a readable pack file" err.txt
done
echo "pak tool: packed, listed, odd files refused"
