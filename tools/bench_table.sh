#!/usr/bin/env bash
# Prints every benchmark row beside its peer (the pairs in tools/bench_pairs.txt): three rounds,
# each running every pair once in turn (row and peer in one process, one after the other), pinned
# to one core; per row and peer the median and range of the rounds' times, and the ratio row / peer
# (the median of the rounds' ratios, with their range) against the row's goal.
#   tools/bench_table.sh [--no-build] [BUILD_FOLDER] [FILTER]
# BUILD_FOLDER: default build/ (KOVRA_BUILD_DIR). With neither --no-build nor a folder given,
# build/ is configured with the benchmarks and kovra_bench built in it first; otherwise the
# finished build is run as it is. FILTER: an extended regular expression; only pairs whose row
# matches are run. KOVRA_BENCH_CORE picks the core (default the last), KOVRA_BENCH_ROUNDS the
# rounds (3), KOVRA_BENCH_MIN_TIME each benchmark's minimum seconds (0.2). Every run's output
# goes to a folder of the table's own (KOVRA_BENCH_LOGS, default a new one under /tmp), which
# the benchmarks also run in; a benchmark that fails shows its error in the table.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
asked=("$@")  # the command as given, for the table's header
build_first=1
if [ "${1:-}" = "--no-build" ]; then
  build_first=0
  shift
fi
if [ -n "${1:-}" ]; then
  build_first=0
fi
build=${1:-${KOVRA_BUILD_DIR:-$top/build}}
build=$(cd "$build" 2>/dev/null && pwd || echo "$build")
filter=${2:-}
pairs_file=$top/tools/bench_pairs.txt
core=${KOVRA_BENCH_CORE:-$(($(nproc) - 1))}
rounds=${KOVRA_BENCH_ROUNDS:-3}
min_time=${KOVRA_BENCH_MIN_TIME:-0.2}

if ((build_first)); then
  if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q '^KOVRA_BENCH:BOOL=ON' "$build/CMakeCache.txt"; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DKOVRA_BENCH=ON >/dev/null
  fi
  cmake --build "$build" --target kovra_bench >&2  # with the program and the data it reads
fi
bench=$build/bench/kovra_bench
if [ ! -x "$bench" ]; then
  echo "bench_table: no $bench (build it, or leave out --no-build and the folder)" >&2
  exit 1
fi
logs=${KOVRA_BENCH_LOGS:-$(mktemp -d /tmp/bench_table.XXXXXX)}
mkdir -p "$logs"
if ! taskset -c "$core" true 2>/dev/null; then
  echo "bench_table: cannot pin to core $core" >&2
  exit 1
fi

# The pairs: row, peer, clock, goal, what; comments and blank lines left out.
mapfile -t pairs < <(grep -v '^[[:space:]]*\(#\|$\)' "$pairs_file" |
  awk -F'|' '{ for (i = 1; i <= NF; ++i) gsub(/^[ \t]+|[ \t]+$/, "", $i); print $1 "|" $2 "|" $3 "|" $4 "|" $5 }')
if [ -n "$filter" ]; then
  mapfile -t pairs < <(printf '%s\n' "${pairs[@]}" | awk -F'|' -v f="$filter" '$1 ~ f')
fi
if [ ${#pairs[@]} -eq 0 ]; then
  echo "bench_table: no pair in $pairs_file matches" >&2
  exit 1
fi

results=$logs/results.txt
: >"$results"
# One round: every pair once, in the table's order. Lines of results: round pair row|peer ns, or
# round pair row|peer "error" and the benchmark's message.
for ((round = 1; round <= rounds; ++round)); do
  for ((i = 0; i < ${#pairs[@]}; ++i)); do
    IFS='|' read -r row peer clock goal what <<<"${pairs[$i]}"
    log=$logs/round$round.pair$i.log
    # The console lines (CSV cannot hold rows with different counters): name, real time, its unit,
    # CPU time, its unit, iterations, counters; a failed one: name, "ERROR OCCURRED:", message.
    status=0
    (cd "$logs" && taskset -c "$core" "$bench" --benchmark_filter="^($row|$peer)\$" --benchmark_min_time="$min_time" \
      --benchmark_color=false) >"$log" 2>&1 || status=$?
    awk -v round="$round" -v pair="$i" -v row="$row" -v peer="$peer" -v clock="$clock" -v status="$status" -v logfile="$log" '
      function ns(value, unit) { return value * (unit == "s" ? 1e9 : unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1) }
      ($1 == row || $1 == peer) && $3 ~ /^(ns|us|ms|s)$/ && $5 ~ /^(ns|us|ms|s)$/ {
        print round, pair, ($1 == row ? "row" : "peer"), clock == "real" ? ns($2, $3) : ns($4, $5); seen[$1] = 1
      }
      ($1 == row || $1 == peer) && /ERROR OCCURRED/ {
        message = $0; sub(/^.*ERROR OCCURRED: */, "", message); gsub(/'\''/, "", message)
        print round, pair, ($1 == row ? "row" : "peer"), "error", message; seen[$1] = 1
      }
      END {
        if (!(row in seen)) print round, pair, "row", "error", "no result (exit " status "; see " logfile ")"
        if (!(peer in seen)) print round, pair, "peer", "error", "no result (exit " status "; see " logfile ")"
      }' "$log" >>"$results"
  done
done

# The table.
printf 'kovra_bench beside its peers: %d interleaved rounds pinned to core %d, median (min-max) per row\n' \
  "$rounds" "$core"
printf 'command: %s\n' "tools/bench_table.sh ${asked[*]}"
printf 'build: %s; logs: %s\n\n' "$build" "$logs"
printf '%-52s %-44s %-24s %-24s %-22s %s\n' row peer "row time" "peer time" "ratio row/peer" goal
for ((i = 0; i < ${#pairs[@]}; ++i)); do
  IFS='|' read -r row peer clock goal what <<<"${pairs[$i]}"
  awk -v pair="$i" -v row="$row" -v peer="$peer" -v goal="$goal" -v what="$what" '
    function sorted_median(a, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function time(ns) {
      return ns >= 1e6 ? sprintf("%.2f ms", ns / 1e6) : ns >= 1e3 ? sprintf("%.1f us", ns / 1e3) : sprintf("%.0f ns", ns)
    }
    function span(a, n, med) { return sprintf("%s (%s-%s)", time(med), time(a[1]), time(a[n])) }
    function failure(line) { sub(/^[^ ]+ [^ ]+ [^ ]+ error /, "", line); return "failed: " line }
    $2 == pair && $3 == "row" && $4 == "error" { rerr = failure($0); next }
    $2 == pair && $3 == "peer" && $4 == "error" { perr = failure($0); next }
    $2 == pair && $3 == "row" { r[$1] = $4 }
    $2 == pair && $3 == "peer" { p[$1] = $4 }
    END {
      nr = 0; np = 0; nq = 0
      for (k in r) { rs[++nr] = r[k]; if (k in p && p[k] > 0) q[++nq] = r[k] / p[k] }
      for (k in p) ps[++np] = p[k]
      rt = nr ? span(rs, nr, sorted_median(rs, nr)) : (rerr != "" ? rerr : "n/a")
      pt = np ? span(ps, np, sorted_median(ps, np)) : (perr != "" ? perr : "n/a")
      if (nq) {
        m = sorted_median(q, nq)
        ratio = sprintf("%.2f (%.2f-%.2f)", m, q[1], q[nq])
        verdict = goal == "-" ? "" : (m <= goal + 0 ? "<= " goal " met" : "<= " goal " NOT met")
      } else {
        ratio = "n/a"; verdict = goal == "-" ? "" : "<= " goal " not measured"
      }
      if (nr && rerr != "") verdict = verdict " (a round " rerr ")"
      if (np && perr != "") verdict = verdict " (a round of the peer " perr ")"
      printf "%-52s %-44s %-24s %-24s %-22s %s\n", row, peer, rt, pt, ratio, verdict
    }' "$results"
done
