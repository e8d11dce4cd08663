#!/usr/bin/env bash
# Installs what is needed, builds everything (benchmarks included) and runs every test, the benchmarks
# once briefly (their times are not judged here; see benchmarks.txt in the build folder). Says at
# its end how long the build and the tests took. KOVRA_JOBS limits the parallel jobs of both.
# Its arguments go to tools/build.sh (so -DSANITIZE=ON builds and tests build-asan/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/build_folder.sh"
export KOVRA_BUILD_DIR
KOVRA_BUILD_DIR=$(kovra_build_folder "$top" "$@")
build=$KOVRA_BUILD_DIR
started=$SECONDS
"$top/tools/build.sh" -DKOVRA_BENCH=ON "$@"
built=$SECONDS
cd "$build"
# The levels in play in a window each start the game and play it for seconds: one of them shows the
# row works; tools/bench_table.sh measures them all. In a sanitizer build they run without the leak
# check: their SDL peers load the system's D-Bus and GL libraries, whose blocks still held when SDL
# unloads them at exit are no fault of ours; the tests' own runs keep the check.
bench=("$build/bench/kovra_bench")
[ "$(kovra_build_sanitizer "$build")" = off ] ||
  bench=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "${bench[@]}")
"${bench[@]}" --benchmark_min_time=0.01 --benchmark_filter='-BM_WindowLevelInPlay' >benchmarks.txt 2>&1 &&
  "${bench[@]}" --benchmark_filter='^BM_WindowLevelInPlay/0/1/0/' >>benchmarks.txt 2>&1 ||
  { cat benchmarks.txt; exit 1; }
benched=$SECONDS
# The tests that run the game for thousands of steps have time limits of their own; this is the
# limit of all others, longer in a sanitizer build, where a test runs several times slower.
limit=120
[ "$(kovra_build_sanitizer "$build")" = off ] || limit=600
status=0
jobs=${KOVRA_JOBS:-$(nproc)}
ctest --output-on-failure --parallel "$jobs" --timeout "$limit" || status=$?
minutes() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }
echo "test.sh: build $(minutes $((built - started))), benchmarks $(minutes $((benched - built))), tests $(minutes $((SECONDS - benched))) on $jobs processors"
exit $status
