#!/usr/bin/env bash
# Remakes the README's pictures with the program's own headless run, each from a fresh user
# folder: docs/main_menu.png (a first start: the new player's name typed, two strokes on the
# paint board, the mouse on "Play") and docs/level.png (the demo level a few seconds in, with the
# tutorial's first tip).
# Uses the program in $KOVRA_BUILD_DIR (default build/); with --build it builds it first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${KOVRA_BUILD_DIR:-$top/build}"
if [[ "${1:-}" == "--build" ]]; then
  "$top/tools/build.sh" --target kovra
fi
program="$build/main/kovra"
if [[ ! -x "$program" ]]; then
  echo "docs_screenshots: no program at $program: build it (tools/build.sh --target kovra) or pass --build" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

cat > "$work/menu.script" <<'SCRIPT'
wait 7000
type Ann
key 13
wait 500
drag 640 340 930 520
drag 700 500 880 320
move 200 245
SCRIPT
KOVRA_DATA_HOME="$work/menu" "$program" --headless --frames 420 --script "$work/menu.script" \
  --shot-at 400 "$top/docs/main_menu.png"

KOVRA_DATA_HOME="$work/level" "$program" --headless --level forest --frames 700 \
  --shot-at 650 "$top/docs/level.png"
echo "docs_screenshots: wrote docs/main_menu.png and docs/level.png"
