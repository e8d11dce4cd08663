#!/usr/bin/env bash
# Configures (once) and builds into build/ on every core. Extra arguments go to cmake's configure step.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
build="${KOVRA_BUILD_DIR:-$top/build}"
if [ ! -f "$build/CMakeCache.txt" ] || [ $# -gt 0 ]; then
  # -g1 keeps function names and line tables (enough for backtraces and sanitizer reports) and
  # builds about a quarter faster than full debug information.
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DKOVRA_TESTS=ON "$@" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
