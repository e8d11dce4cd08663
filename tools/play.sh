#!/usr/bin/env bash
# Installs what is needed, builds the program and its data only (not the tests or benchmarks:
# tools/test.sh builds those), and runs it in a window. Its arguments go to the program:
#   tools/play.sh [--headless] [--frames N] [--shot out.png] [--data FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh" --target kovra
build="${KOVRA_BUILD_DIR:-$top/build}"
exec "$build/main/kovra" "$@"
