#!/usr/bin/env bash
# Configures (once) and builds into build/ on every core. "--target NAME" (repeatable) builds only
# those targets and what they need; every other argument goes to cmake's configure step.
# -DSANITIZE=ON builds into build-asan/ and -DSANITIZE=thread into build-tsan/ unless
# KOVRA_BUILD_DIR names the folder. KOVRA_JOBS limits the parallel jobs (default: every core).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
source "$top/tools/build_folder.sh"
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
build=$(kovra_build_folder "$top" ${configure[@]+"${configure[@]}"})
if [ ! -f "$build/CMakeCache.txt" ] && [ "$(kovra_sanitizer ${configure[@]+"${configure[@]}"})" = address ] &&
  [ -z "${CXX:-}" ] && command -v clang++ >/dev/null && [[ " ${configure[*]-} " != *" -DCMAKE_CXX_COMPILER"* ]]; then
  # A new AddressSanitizer build is made with clang, as tools/random_play.sh makes it: the
  # instrumented tree builds in about half the time g++ takes.
  configure=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang "${configure[@]}")
fi
if [ ! -f "$build/CMakeCache.txt" ] || ((${#configure[@]})); then
  # -g1 keeps function names and line tables (enough for backtraces and sanitizer reports) and
  # builds about a quarter faster than full debug information.
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DKOVRA_TESTS=ON ${configure[@]+"${configure[@]}"} >/dev/null
fi
cmake --build "$build" --parallel "${KOVRA_JOBS:-$(nproc)}" ${targets[@]+"${targets[@]}"}
