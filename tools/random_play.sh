#!/usr/bin/env bash
# The seeded random-input run: plays the game for the minutes given with a stream of random
# clicks, drags, wheel turns and keys (main/tools/random_input, most clicks on the skin's
# buttons), in an SDL2 window on a virtual X server (xvfb-run) or headless, from a fresh user
# folder. A watchdog in the program ends it when no frame is drawn for a while. Afterwards the
# saves it left must load cleanly (main/tools/save_check) and, with --asan, no sanitizer report
# may have been written. When the random player confirms the close question early, the game is
# started again on the same user folder with the next part of the input, until the time is used.
#   tools/random_play.sh SEED MINUTES [--asan] [--headless] [--no-build] [--watchdog SECONDS]
#                        [-- PROGRAM OPTIONS]
# Options after "--" go to every start of the program, e.g. "-- --level forest" or
# "-- --minigame gears:gears_demo" to aim the input at a level or a mini-game. Without them the
# rounds take turns: one from the main menu (its input opens as a player starts: a name for the
# new player box, Play, the first comic paged through), one at a level of the demo data, one at a
# mini-game, half of each round's aimed clicks on the screens that kind of round shows (the story,
# the level's band and the map, the mini-game's host),
# each round at most a quarter of the time (at least a minute), so that random input meets the
# levels and mini-games too; the summary says whether the run reached the map, a level and a
# mini-game (the program's "shown:" line of each round).
# --asan builds and runs build-asan (AddressSanitizer and UndefinedBehaviorSanitizer; only the
# program, its data and the tools of this run). KOVRA_BUILD_DIR names the plain build folder,
# KOVRA_RANDOM_PLAY_DIR where the runs are kept (default: <build>/random-play/seed-SEED; a relative
# folder is below the current one). It is emptied first.
# Prints the screens the run reached; the exit status is 0 only when nothing went wrong.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/build_folder.sh"

usage() {
  echo "usage: tools/random_play.sh SEED MINUTES [--asan] [--headless] [--no-build] [--watchdog SECONDS] [-- PROGRAM OPTIONS]" >&2
  exit 2
}
(($# >= 2)) || usage
seed=$1
minutes=$2
shift 2
[[ $seed =~ ^[0-9]+$ ]] && ((seed <= 4294967295)) || usage
[[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
asan=0 headless=0 build_it=1 watchdog=60
program_options=()
while (($#)); do
  case $1 in
    --) shift; program_options=("$@"); break ;;
    --asan) asan=1 ;;
    --headless) headless=1 ;;
    --no-build) build_it=0 ;;
    --watchdog) (($# > 1)) && [[ $2 =~ ^[0-9]+$ ]] || usage; watchdog=$2; shift ;;
    *) usage ;;
  esac
  shift
done

if ((asan)); then
  build="${KOVRA_ASAN_BUILD_DIR:-$top/build-asan}"
else
  build="${KOVRA_BUILD_DIR:-$top/build}"
fi
if ((build_it)); then
  if [ ! -f "$build/CMakeCache.txt" ]; then
    if ((asan)) && command -v clang++ >/dev/null; then
      # clang compiles the instrumented program in about half the time g++ takes; line tables
      # are enough for the reports' call stacks.
      configure=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DSANITIZE=ON
                 "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG")
    elif ((asan)); then
      configure=(-DSANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
    else
      configure=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
    fi
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVRA_TESTS=ON "${configure[@]}" >/dev/null ||
      exit 1
  fi
  # The data tools run during the build; a leak they make is not this run's concern.
  ASAN_OPTIONS=detect_leaks=0 nice cmake --build "$build" --parallel "${KOVRA_JOBS:-3}" \
    --target kovra random_input save_check || exit 1
fi
for program in "$build/main/kovra" "$build/main/random_input" "$build/main/save_check"; do
  [ -x "$program" ] || { echo "random_play: $program is not built" >&2; exit 1; }
done
if ((!headless)) && ! command -v xvfb-run >/dev/null; then
  echo "random_play: xvfb-run is missing (tools/setup.sh installs it)" >&2
  exit 1
fi

# A private folder: the program beside its own settings, the data, the user's folder, the
# single-instance lock (named in the runtime folder) and the logs.
run="${KOVRA_RANDOM_PLAY_DIR:-$build/random-play/seed-$seed}"
[[ $run == /* ]] || run="$PWD/$run"  # a relative folder is below where the script was started
rm -rf "$run"
mkdir -p "$run/home" "$run/runtime" "$run/sanitizer" || exit 1
chmod 700 "$run/runtime"
cp "$build/main/kovra" "$run/kovra" || exit 1
ln -s "$build/data" "$run/data"
export KOVRA_DATA_HOME="$run/home" XDG_RUNTIME_DIR="$run/runtime" SDL_AUDIODRIVER=dummy
# Leaks are looked for headless only: in a window, SDL2's D-Bus connection and the X11 libraries it
# loads and unloads itself leave memory behind at the end that no suppression can name.
leaks=1
((headless)) || leaks=0
export ASAN_OPTIONS="log_path=$run/sanitizer/asan:detect_leaks=$leaks:halt_on_error=1"
export UBSAN_OPTIONS="log_path=$run/sanitizer/ubsan:print_stacktrace=1:halt_on_error=1"

# Headless the time is the program's own clock (100 steps a second) and each round is given the
# steps left; in a window it is the wall clock, and the input ends with the close question
# answered yes (Enter), so that every round ends as a player would end it.
budget_seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
steps_left=$((budget_seconds * 100))
total_steps=0
failure=""
round=0
mode=window
((headless)) && mode=headless
started=$(date +%s)
deadline=$((started + budget_seconds))
# The rounds' aims when the caller names none: levels and mini-games of the demo data.
aim_levels=(forest river)
aim_mini_games=(pipe:pipe_demo combination_lock:lock_demo carving:carving_demo gears:gears_demo quorbix:quorbix_demo
                pipe_move:pipe_move_cellar board_recovery:board_recovery_circuit walk:walk_courtyard puzzle:puzzle_lake
                puzzle_rotation:puzzle_rotation_garden associations:associations_demo radio:radio_demo
                pick_lock:pick_lock_demo painter:painter_demo)
# The skin's screens each kind of round mostly shows: half of its aimed clicks go to their places.
story_screens=quest_dialog,scenario-action,comics,AnimationA3D_Screen
mini_game_screens=MiniGameScreen,LockScreen,CarvingScreen,PipeMoveScreen,RadioScreen,AssociationsScreen,MiniGameCompleteScreen
round_cap=$((budget_seconds / 4))
((round_cap >= 60)) || round_cap=60
while [ -z "$failure" ]; do
  if ((headless)); then
    ((steps_left > 200)) || break
    seconds=$((steps_left / 100))
  else
    seconds=$((deadline - $(date +%s)))
    ((seconds > 5)) || break
  fi
  round_seed=$(((seed + round * 7919) % 4294967296))
  round_options=(${program_options[@]+"${program_options[@]}"})
  opening=()
  if ((${#program_options[@]} == 0)); then
    ((seconds > round_cap)) && seconds=$round_cap
    case $((round % 3)) in
      0) opening=(--opening --prefer "continue-saved-game,$story_screens,game,campaign") ;;
      1) round_options=(--level "${aim_levels[$((round_seed % ${#aim_levels[@]}))]}")
         opening=(--prefer "game,game-break,campaign,$story_screens") ;;
      2) round_options=(--minigame "${aim_mini_games[$((round_seed % ${#aim_mini_games[@]}))]}")
         opening=(--prefer "$mini_game_screens") ;;
    esac
  fi
  script="$run/round-$round.script"
  "$build/main/random_input" --seed "$round_seed" --seconds "$seconds" ${opening[@]+"${opening[@]}"} \
    --skin "$top/data/skin_en.xml" --out "$script" || exit 1
  if ((!headless)); then
    for _ in 1 2 3; do printf 'close\nwait 1500\nkey 13\nwait 3000\n' >>"$script"; done
  fi
  command=("$run/kovra" --data "$run/data" --script "$script" --watchdog "$watchdog" ${round_options[@]+"${round_options[@]}"})
  if ((headless)); then
    limit=$((seconds * 4 + 300))  # wall time for the program's time: a slow build runs behind
    # A thread-sanitizer build runs five to fifteen times slower still.
    [ "$(kovra_build_sanitizer "$build")" = thread ] && limit=$((limit * 10))
    (cd "$run" && timeout -k 10 "$limit" "${command[@]}" --headless --frames "$((seconds * 100))" \
      >"$run/round-$round.out" 2>&1)
  else
    limit=$((seconds + 300))  # the watchdog judges a stalled loop; this ends one that never closes
    (cd "$run" && timeout -k 10 "$limit" xvfb-run -a -s "-screen 0 1024x768x24" "${command[@]}" \
      >"$run/round-$round.out" 2>&1)
  fi
  status=$?
  # The round's log, from the user folder's log folder (each round has its own home).
  [ -f "$run/home/state/kovra/kovra.log" ] && mv "$run/home/state/kovra/kovra.log" "$run/round-$round.log"
  ran=$(sed -n 's/^kovra: [a-z]* run of \([0-9]*\) steps ended.*/\1/p' "$run/round-$round.out" | tail -n 1)
  echo "random_play: round $round (input seed $round_seed, $seconds s${round_options[*]+, ${round_options[*]}}): $(grep '^kovra: .* run of' "$run/round-$round.out" | tail -n 1 || true)"
  if grep -q '^kovra: hang' "$run/round-$round.out"; then
    failure="hang in round $round: $(grep '^kovra: hang' "$run/round-$round.out")"
  elif ((status == 124 || status == 137)); then
    failure="round $round did not end within $limit s (killed)"
  elif ((status != 0)) || [ -z "$ran" ]; then
    failure="round $round ended with status $status"
  elif ls "$run/sanitizer"/* >/dev/null 2>&1; then
    failure="a sanitizer report was written in round $round"
  fi
  # The saves must load cleanly after every round, however it ended.
  saves=$(find "$run/home" -type d -name saves 2>/dev/null | head -n 1)
  if [ -n "$saves" ]; then
    if ! (cd "$run" && "$build/main/save_check" "$(dirname "$saves")" >"$run/round-$round.saves" 2>&1); then
      [ -z "$failure" ] && failure="the saves do not load cleanly after round $round"
    fi
  fi
  ls "$run/sanitizer"/* >/dev/null 2>&1 && [ -z "$failure" ] && failure="a sanitizer report was written by the save check"
  if [ -n "$ran" ]; then
    steps_left=$((steps_left - ran))
    total_steps=$((total_steps + ran))
  fi
  round=$((round + 1))
done

echo "random_play: seed $seed${program_options[*]+ (${program_options[*]})}, $mode$( ((asan)) && echo ', AddressSanitizer and UndefinedBehaviorSanitizer'), $minutes min: $total_steps steps in $round rounds, $(($(date +%s) - started)) s of wall time"
echo "random_play: screens reached (pushes):"
cat "$run"/round-*.log 2>/dev/null | sed -n 's/.*\] pushed \(modal \)\{0,1\}class //p' | sort | uniq -c | sort -rn |
  sed 's/^/  /'
shown=$(sed -n 's/.*(shown: \(.*\))$/\1/p' "$run"/round-*.out)
echo "random_play: screens shown: $(echo "$shown" | tr '\n' ';')"
reached() { echo "$shown" | tr ',' '\n' | sed 's/^ *//' | grep -Eq "^$1" && echo yes || echo no; }
echo "random_play: reached the map: $(reached 'map$'), a level: $(reached 'level( |$)'), a mini-game: $(reached 'mini-game [a-z]')"
[ -f "$run/round-$((round - 1)).saves" ] && sed 's/^/  /' "$run/round-$((round - 1)).saves"
if [ -n "$failure" ]; then
  echo "random_play: FAILED: $failure (files in $run)"
  tail -n 20 "$run/round-$((round - 1)).out" | sed 's/^/  | /'
  grep -h -A 40 -i 'call stack\|crash' "$run/round-$((round - 1)).log" 2>/dev/null | head -n 60 | sed 's/^/  | /'
  for report in "$run/sanitizer"/*; do
    [ -f "$report" ] && head -n 40 "$report" | sed 's/^/  | /'
  done
  exit 1
fi
echo "random_play: passed (files in $run)"
