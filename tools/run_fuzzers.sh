#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build, each for the seconds given on one core, at most
# JOBS at a time, and prints each target's run count and runs a second. Seeds are the committed
# corpus folders (*/fuzz/corpus/<target>), the files of the plain build's assembled data that
# the target reads (pictures, sounds, music modules, marking files, XML of every reader, ...)
# and what the plain build's programs make from that data once per call: the player's files of a
# headless level (profiles, statistics, results, the level save, the restart snapshot), a
# recorded demo and input scripts of the random player. Inputs stay small (see max_len), since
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
plain_build=${KOVRA_BUILD_DIR:-$top/build}
data=$plain_build/data

if (($# > 0)); then
  targets=("$@")
else
  mapfile -t targets < <(find "$fuzz_build" -name '*_fuzz' -type f -perm -u+x -printf '%f\n' | sort)
fi
((${#targets[@]} > 0)) || { echo "no fuzz targets below $fuzz_build" >&2; exit 2; }

# The data files that seed a target, by their names (a pattern with a "/" matches the path's end),
# in the build's data and in the files the build's programs made.
seed_patterns() {
  case $1 in
    xml_parser_fuzz) echo '*.xml' ;;
    campaign_fuzz) echo 'campaign*.xml' ;;
    level_description_fuzz) echo 'levels/forest*.xml levels/river*.xml levels/cave*.xml' ;;
    object_data_fuzz) echo '*_objs.xml *_shadows.xml *_light_sources.xml objects/*.xml' ;;
    quests_file_fuzz) echo 'dialogs*.xml en.xml ru.xml' ;;
    skin_fuzz) echo '*skin*.xml en.xml' ;;
    minigame_settings_fuzz) echo 'mini_games.xml' ;;
    module_loader_fuzz) echo '*.mod' ;;
    widget_script_fuzz) echo '*.script' ;;
    player_files_fuzz) echo 'profiles.dat stats.dat results.bin' ;;
    player_data_fuzz) echo 'player_data.dat' ;;
    level_save_fuzz) echo 'level_*' ;;
    demo_file_fuzz) echo '*.dmo' ;;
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
    # Whole files of the data: a cut one only tells the reader's first error.
    module_loader_fuzz | minigame_settings_fuzz | level_description_fuzz | object_data_fuzz | quests_file_fuzz | \
      campaign_fuzz | level_save_fuzz | player_data_fuzz | player_files_fuzz) echo 32768 ;;
    # A skin is read whole twice a run (its values and its tree): the first 8 KB of one read on
    # as far as they go, four times as fast as whole skins.
    skin_fuzz) echo 8192 ;;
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
    local match=(-name "$pattern")
    [[ $pattern == */* ]] && match=(-path "*/$pattern")
    for folder in "$data" "$made"; do
      [[ -d $folder ]] || continue
      find -L "$folder" "${match[@]}" -type f -size -64k -print0 | head -z -n 200 |
        while IFS= read -r -d '' file; do cp "$file" "$scratch/seeds/$(echo "$file" | md5sum | cut -c1-12)"; done
    done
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

# What the plain build's programs make from its data, once: a new player's files after a level
# left in the middle, its demo, and input scripts. The program runs from a folder of its own (its
# settings go beside it), on a user folder of its own.
made=$(mktemp -d "${TMPDIR:-/tmp}/kovra-fuzz-made-XXXXXX")
if [[ -x $plain_build/main/kovra && -d $data ]]; then
  mkdir -p "$made/game" "$made/home"
  cp "$plain_build/main/kovra" "$made/game/kovra"
  ln -s "$data" "$made/game/data"
  (cd "$made/game" && KOVRA_DATA_HOME="$made/home" XDG_RUNTIME_DIR="$made/game" SDL_AUDIODRIVER=dummy \
    timeout 300 ./kovra --headless --data "$made/game/data" --level forest --frames 900 \
    --record "$made/forest.dmo" > "$made/kovra.txt" 2>&1) ||
    echo "run_fuzzers: the program could not make the player's files (see $made/kovra.txt)" >&2
  rm -rf "$made/game"
fi
if [[ -x $plain_build/main/random_input && -f $data/skin_en.xml ]]; then
  for seed in 1 2 3; do
    "$plain_build/main/random_input" --seed "$seed" --seconds 20 --skin "$data/skin_en.xml" --out "$made/random-$seed.script" >/dev/null 2>&1
  done
fi
cp "$top"/main/tests/*.script "$made/" 2>/dev/null

findings=$(mktemp -d "${TMPDIR:-/tmp}/kovra-fuzz-findings-XXXXXX")
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do
    wait -n
  done
  run_target "$target" &
done
wait
found=$(ls "$findings" | wc -l)
rm -rf "$findings" "$made"
((found == 0))
