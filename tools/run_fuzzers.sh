#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build, each for the seconds given on one core, at most
# JOBS at a time, and prints each target's run count and runs a second. Seeds are the committed
# corpus folders (*/fuzz/corpus/<target>) and the files of the plain build's assembled data that
# the target reads (pictures, sounds, marking files, ...); inputs stay small (see max_len), since
# a large one only makes every run slower. Every run works in a scratch folder of its own,
# removed afterwards unless the run found something: then the folder is kept, named, with the
# input that broke the reader (crash-*, leak-*, timeout-*, oom-*).
#   tools/run_fuzzers.sh FUZZ_BUILD SECONDS [JOBS] [TARGET...]
# FUZZ_BUILD is made with clang:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKOVRA_FUZZ=ON -DSANITIZE=ON -DKOVRA_TESTS=OFF
# KOVRA_BUILD_DIR names the plain build whose data folder gives seeds (default: build).
# The exit status is 0 only when no target found anything.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: tools/run_fuzzers.sh FUZZ_BUILD SECONDS [JOBS] [TARGET...]" >&2
  exit 2
}
(($# >= 2)) || usage
fuzz_build=$(cd "$1" && pwd) || usage
seconds=$2
shift 2
jobs=4
if (($# > 0)) && [[ $1 =~ ^[0-9]+$ ]]; then
  jobs=$1
  shift
fi
[[ $seconds =~ ^[0-9]+$ ]] && ((seconds > 0 && jobs > 0)) || usage
data=${KOVRA_BUILD_DIR:-$top/build}/data

if (($# > 0)); then
  targets=("$@")
else
  mapfile -t targets < <(find "$fuzz_build" -name '*_fuzz' -type f -perm -u+x -printf '%f\n' | sort)
fi
((${#targets[@]} > 0)) || { echo "no fuzz targets below $fuzz_build" >&2; exit 2; }

# The data files that seed a target, by their names.
seed_patterns() {
  case $1 in
    xml_parser_fuzz) echo '*.xml' ;;
    resource_manifest_fuzz) echo 'resources*.xml' ;;
    font_descriptor_fuzz) echo '*.txt' ;;
    png_fuzz) echo '*.png' ;;
    ogg_fuzz) echo '*.ogg' ;;
    wave_reader_fuzz) echo '*.wav' ;;
    a3d_reader_fuzz) echo '*.a3d' ;;
    particle_fuzz) echo '*.psi' ;;
    playlist_fuzz) echo 'playlist*.txt' ;;
    marking_file_fuzz) echo '*.dat' ;;
    brush_data_fuzz) echo 'brush_data*.dat' ;;
    walk_data_fuzz) echo 'obstacles.dat enemies.dat' ;;
  esac
}

# The largest input a target is given: pictures and sounds need room for their data (a sound is
# decoded whole in every run, so a few seconds of it are enough); the other files are small, and
# a large input only makes every run slower.
max_len() {
  case $1 in
    png_fuzz | jpeg_fuzz | jpeg2000_fuzz | gif_fuzz | tga_fuzz | wave_reader_fuzz | a3d_reader_fuzz) echo 65536 ;;
    ogg_fuzz | mp3_fuzz) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

run_target() {
  local target=$1 binary scratch
  binary=$(find "$fuzz_build" -name "$target" -type f -perm -u+x | head -n 1)
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/kovra-fuzz-$target-XXXXXX")
  mkdir -p "$scratch/corpus" "$scratch/seeds"
  for corpus in "$top"/*/fuzz/corpus/"${target%_fuzz}" "$top"/*/*/fuzz/corpus/"${target%_fuzz}"; do
    [[ -d $corpus ]] && cp "$corpus"/* "$scratch/seeds/" 2>/dev/null
  done
  for pattern in $(seed_patterns "$target"); do
    [[ -d $data ]] || break
    find "$data" -name "$pattern" -type f -size -64k -print0 | head -z -n 200 |
      while IFS= read -r -d '' file; do cp "$file" "$scratch/seeds/$(echo "$file" | md5sum | cut -c1-12)"; done
  done
  # The processor time the run took, besides the wall time: on a shared machine the runs a
  # second of processor time are what one core of its own would do.
  (cd "$scratch" && /usr/bin/time -f '%U %S' -o cpu.txt timeout $((seconds + 300)) "$binary" \
    -max_total_time="$seconds" -max_len="$(max_len "$target")" -print_final_stats=1 -rss_limit_mb=2048 -timeout=25 \
    corpus seeds > run.log 2>&1)
  local status=$?
  local runs cpu per_cpu
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/run.log" | tail -n 1)
  runs=${runs:-0}
  cpu=$(awk 'END { printf "%.1f", $1 + $2 }' "$scratch/cpu.txt" 2>/dev/null)
  per_cpu=$(awk -v r="$runs" -v c="${cpu:-0}" 'BEGIN { printf("%d", (c > 0) ? r / c : 0) }')
  local line
  line=$(printf '%-26s %11s runs %7s runs/s wall %8s runs/s of %7ss processor' "$target" "$runs" \
    "$((runs / seconds))" "$per_cpu" "${cpu:-?}")
  if ((status == 0)) && ! ls "$scratch" | grep -qE '^(crash|leak|timeout|oom|slow-unit)-'; then
    echo "$line  ok"
    rm -rf "$scratch"
  else
    echo "$line  FOUND SOMETHING (exit $status): $scratch"
    touch "$findings/$target"
  fi
}

findings=$(mktemp -d "${TMPDIR:-/tmp}/kovra-fuzz-findings-XXXXXX")
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do
    wait -n
  done
  run_target "$target" &
done
wait
found=$(ls "$findings" | wc -l)
rm -rf "$findings"
((found == 0))
