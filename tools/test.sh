#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh" "$@"
build="${KOVRA_BUILD_DIR:-$top/build}"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 120
