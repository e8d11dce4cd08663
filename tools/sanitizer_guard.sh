#!/usr/bin/env bash
# A short guard against a fault only the sanitizers see (a null pointer handed to memcmp, a read
# past a block): the game built with AddressSanitizer and UndefinedBehaviorSanitizer (clang where
# it is installed, -O1, without its tests) into build-guard/, then played once headless through
# the logos, the loading screen, the main menu and the forest level. A report ends the program with status 66
# (cmake/sanitizer_options.cpp) and fails the guard. .ci/run runs it after the whole suite; the
# full sanitizer suite stays tools/test.sh -DSANITIZE=ON.
#   tools/sanitizer_guard.sh      KOVRA_JOBS limits the build's parallel jobs (default: every core)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVRA_GUARD_DIR:-$top/build-guard}
started=$SECONDS
if [ ! -f "$build/CMakeCache.txt" ]; then
  # clang builds the instrumented game in about half the time g++ takes; g++ where it is missing.
  compilers=()
  command -v clang++ >/dev/null && compilers=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    ${compilers[@]+"${compilers[@]}"} -DSANITIZE=ON -DKOVRA_TESTS=OFF >/dev/null
fi
cmake --build "$build" --parallel "${KOVRA_JOBS:-$(nproc)}" --target kovra
built=$SECONDS

folder=$(mktemp -d "${TMPDIR:-/tmp}/kovra-guard-XXXXXX")
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/home" "$folder/runtime" && chmod 700 "$folder/runtime"
status=0
(cd "$folder" && KOVRA_DATA_HOME="$folder/home" XDG_RUNTIME_DIR="$folder/runtime" SDL_AUDIODRIVER=dummy \
  timeout 600 "$build/main/kovra" --headless --data "$build/data" --level forest --frames 900) >"$folder/output" 2>&1 ||
  status=$?
minutes() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }
if ((status != 0)); then
  cat "$folder/output"
  echo "sanitizer_guard: the program ended with status $status$( ((status == 66)) && echo ': a sanitizer report')" >&2
  exit 1
fi
echo "sanitizer_guard: passed (build $(minutes $((built - started))), run $(minutes $((SECONDS - built))))"
