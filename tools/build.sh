#!/usr/bin/env bash
# Configures (once) and builds into build/ on every core. "--target NAME" (repeatable) builds only
# those targets and what they need; every other argument goes to cmake's configure step.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
build="${KOVRA_BUILD_DIR:-$top/build}"
targets=()
configure=()
while (($#)); do
  if [ "$1" = "--target" ] && [ $# -gt 1 ]; then
    targets+=(--target "$2")
    shift 2
  else
    configure+=("$1")
    shift
  fi
done
if [ ! -f "$build/CMakeCache.txt" ] || ((${#configure[@]})); then
  # -g1 keeps function names and line tables (enough for backtraces and sanitizer reports) and
  # builds about a quarter faster than full debug information.
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DKOVRA_TESTS=ON ${configure[@]+"${configure[@]}"} >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" ${targets[@]+"${targets[@]}"}
