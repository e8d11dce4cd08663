#!/usr/bin/env bash
# Configures (once) and builds into build/ on every core. Extra arguments go to cmake's configure step.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
build="${KOVRA_BUILD_DIR:-$top/build}"
if [ ! -f "$build/CMakeCache.txt" ] || [ $# -gt 0 ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVRA_TESTS=ON "$@" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
