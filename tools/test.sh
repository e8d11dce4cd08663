#!/usr/bin/env bash
# Installs what is needed, builds everything (benchmarks included) and runs every test, the benchmarks
# once briefly (their times are not judged here; see benchmarks.txt in the build folder).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh" -DKOVRA_BENCH=ON "$@"
build="${KOVRA_BUILD_DIR:-$top/build}"
cd "$build"
"$build/bench/kovra_bench" --benchmark_min_time=0.01 >benchmarks.txt 2>&1 || { cat benchmarks.txt; exit 1; }
ctest --output-on-failure --parallel "$(nproc)" --timeout 120
