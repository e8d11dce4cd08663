#!/usr/bin/env bash
# Installs what is needed, builds the game and its data only (not the tests or benchmarks:
# tools/test.sh builds those), and runs it in an SDL2 window: logos, the loading screen, then the
# main menu. Its arguments go to the program:
#   tools/play.sh [--headless] [--frames N] [--shot out.png] [--shot-at STEP out.png]
#                 [--script FILE] [--data FOLDER] [--play DEMOFILE] [--record DEMOFILE]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh" --target kovra
build="${KOVRA_BUILD_DIR:-$top/build}"
exec "$build/main/kovra" "$@"
