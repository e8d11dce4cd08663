#!/usr/bin/env bash
# Breaks the game one small thing at a time, as a player would see it (a blank line of dialogue, a
# button without its label, a score off by one, an object that cannot be taken, a dead button, a
# mini-game that never completes, one solved early or on a wrong answer, guards that never see, a
# take, a wrong click, the hint or a solve without its sound, a setting lost over a restart, a
# bonus paid twice, a blank, misspelt or wrong text of either language, an answer leading to the
# other answer's line), and runs the program-level tests on each breakage, to show which test
# catches it. Works on a copy of the tree (never the working tree): the copy lives in
# build/mutation-check/tree (KOVRA_MUTATION_DIR names another folder) and is built there
# incrementally, through ccache when the build uses it.
#
#   tools/mutation_check.sh            each breakage against the tests that play what it breaks
#   tools/mutation_check.sh --all      each breakage against main_run_tests and main_tests whole
#   tools/mutation_check.sh NAME...    only the named breakages
#
# Prints a table of the breakages and the tests that failed on each; exits non-zero when a
# breakage failed no test (or could not be applied: the text it changes is gone).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=${KOVRA_MUTATION_DIR:-$top/build/mutation-check}
jobs=${KOVRA_MUTATION_JOBS:-3}
whole=0
only=()
for arg in "$@"; do
  case "$arg" in
  --all) whole=1 ;;
  -h | --help) sed -n '2,17p' "$0"; exit 0 ;;
  *) only+=("$arg") ;;
  esac
done

# name | file | text | its replacement | the tests that play what it breaks (a gtest filter)
# The filter is the set the default run uses: the tests whose program reaches the screen the
# breakage changes; --all runs both program-level test programs whole instead.
mutations=$(
  cat <<'EOF'
forest_intro_first_line|data/en.xml|<phrase_1 text="Welcome, traveller. The forest hides more than it shows."/>|<phrase_1 text=""/>|CampaignDemo.*
guide_name_blank|data/en.xml|<guide>Guide</guide>|<guide></guide>|CampaignDemo.*
miller_first_phrase|data/en.xml|<phrase_1 text="Good day! The river carried my things off the jetty this morning."/>|<phrase_1 text=""/>|RiverWiringRun.*
trophy_room_label|data/en.xml|<main_trophy_room>Trophy room</main_trophy_room>|<main_trophy_room></main_trophy_room>|CampaignDemo.*:Program.*
gallery_label|data/en.xml|<main_gallery>Gallery</main_gallery>|<main_gallery></main_gallery>|CampaignDemo.*:Program.*
duck_title_misspelt|data/en.xml|<t_duck>Duck</t_duck>|<t_duck>Duk</t_duck>|ProgramLevel.APress*
level_complete_figures_off_by_one|gui/menus/level_complete_screen.cpp|std::to_string(value)|std::to_string(value + 1)|ProgramLevel.AWonLevel*
results_figures_off_by_one|gui/menus/score_lines.cpp|std::to_string(value)|std::to_string(value + 1)|CampaignMouse.TheWholeCampaign*:RecordsRun.*
forest_prize_off_by_one|data/logic/levels/forest.xml|<level prize="100">|<level prize="101">|CampaignDemo.*
cave_prize_off_by_one|data/logic/levels/cave.xml|<level prize="140">|<level prize="141">|CampaignMouse.TheWholeCampaign*
river_duck_untakeable|data/logic/levels/river_objs.xml|file_name="river/duck.png" junction_point="0; 0"|file_name="river/duck.png" junction_point="0; 0" takeable="false"|ProgramLevel.APress*
dead_trophy_room_button|gui/menus/main_menu_screen.cpp|set_on_activate([this] { on_trophy_room(); })|set_on_activate([] {})|CampaignDemo.*
dead_band_map_button|gui/interface/interface.cpp|set_on_activate([this] { on_campaign_button(); })|set_on_activate([] {})|CampaignMouse.TheBandsMapButton*
gears_never_complete|minigames/gears/gears.cpp|return m->ready && reachable(|return false && reachable(|CampaignMouse.TheWholeCampaign*
puzzle_never_complete|minigames/puzzle/puzzle.cpp|return m->ready && std::all_of(m->pieces.begin()|return false && std::all_of(m->pieces.begin()|CampaignMouse.TheWholeCampaign*
carving_solved_after_one_hole|minigames/carving/carving.cpp|return m->settings && m->is_complete();|return m->settings && !m->stamps.empty() && m->stamps[0].size() > 0;|MiniGameWrongPlay.*
lock_opens_on_a_wrong_code|minigames/combination_lock/combination_lock.cpp|    const std::u16string wanted = combination();|    if (m->settings) return true; const std::u16string wanted = combination();|MiniGameWrongPlay.*
puzzle_solved_with_pieces_astray|minigames/puzzle/puzzle.cpp|return m->ready && std::all_of(m->pieces.begin()|return m->ready && std::any_of(m->pieces.begin()|MiniGameWrongPlay.*
walk_guards_blind|minigames/walk/walk_vision.cpp|    const float range_now = range();|    const float range_now = 0.0f * range();|MiniGameWrongPlay.*
silent_take|gui/desktop/desktop_actions.cpp|    host.play_sound(std::string(desktop_sound_folder) + (to_inventory ? "take_obj_to_inventory" : "take_obj"));|    (void)to_inventory;|SoundsStartedRun.*
silent_wrong_click|gui/desktop/desktop_actions.cpp|        host.play_sound(sounds + "bad_click");|        (void)sounds;|SoundsStartedRun.*
silent_hint|gui/desktop/desktop_actions.cpp|        play_sound(std::string(desktop_sound_folder) + "tip");|        (void)desktop_sound_folder;|SoundsStartedRun.*
silent_solved_mini_game|gui/minigame_host/minigame_screen.cpp|    (void)corvel::play_sound(sound_levels(), complete_sound, false);|    (void)complete_sound;|SoundsStartedRun.*
music_volume_not_kept|gui/app/game_options.cpp|    m.store.set(music_volume_key, m.music_volume);||OptionsKeptRun.*
full_screen_choice_not_kept|gui/app/game_options.cpp|    m.store.set(full_screen_key, m.full_screen);||OptionsKeptRun.*
bonus_task_paid_twice|gui/desktop/desktop_actions.cpp|player->progress()->inc_score(data->score_prize, 3);|player->progress()->inc_score(2 * data->score_prize, 3);|ProgramLevel.AWonLevel*:ProgramLevel.TheForester*
later_talk_line_blank_en|data/en.xml|<phrase_1 text="Then take this lantern: the path is dark."/>|<phrase_1 text=""/>|Language/DrawnTexts.*:RussianScreensRun.EveryEnglishTextHasItsRussian
later_talk_line_blank_ru|data/ru.xml|<phrase_1 text="Тогда возьми фонарь: тропа тёмная."/>|<phrase_1 text=""/>|Language/DrawnTexts.*:RussianScreensRun.EveryEnglishTextHasItsRussian
answer_leads_to_the_other_answers_line|corvel/quests/quests_file_reader.cpp|read_dialog_texts(reader, path, *nested);|read_dialog_texts(reader, dialog_text_path::answer(base, 0), *nested);|Language/DrawnTexts.EveryWay*
task_key_misspelt|data/logic/levels/forest_objs.xml|title_key="t_apple"|title_key="t_aple"|Language/DrawnTexts.TheTaskLists*
lesson_key_misspelt|gui/tutor/interface_lessons.cpp|{"menu/tutor/tip", {}, {}}|{"menu/tutor/tpi", {}, {}}|Language/DrawnTexts.TheRecordedCampaign*
comic_caption_blank|data/en.xml|text1="At night it shone like a road of glass."|text1=""|Language/DrawnTexts.*:RussianScreensRun.EveryEnglishTextHasItsRussian
menu_label_blank|data/en.xml|<main_play>Play</main_play>|<main_play></main_play>|Language/DrawnTexts.*:RussianScreensRun.EveryEnglishTextHasItsRussian
level_score_text_blank_ru|data/ru.xml|<level_score>Очки за уровень</level_score>|<level_score></level_score>|Language/DrawnTexts.*:RussianScreensRun.EveryEnglishTextHasItsRussian
talk_line_past_first_page_blank_ru|data/ru.xml|<phrase_2 text="Я поищу их на берегу."/>|<phrase_2 text=""/>|Language/DrawnTexts.TheRecordedCampaign*
task_name_misspelt_ru|data/ru.xml|<t_apple>Яблоко</t_apple>|<t_apple>Ябоко</t_apple>|Language/DrawnTexts.TheTaskLists*
lesson_misspelt_ru|data/ru.xml|Перетащите шестерни на свободные оси|Перетащите шестерин на свободные оси|Language/DrawnTexts.TheRecordedCampaign*
lesson_misspelt_en|data/en.xml|Drag gears onto the free axes|Drag gaers onto the free axes|Language/DrawnTexts.TheRecordedCampaign*
comic_caption_blank_ru|data/ru.xml|text1="Ночью она блестела, как стеклянная дорога."|text1=""|Language/DrawnTexts.*:RussianScreensRun.EveryEnglishTextHasItsRussian
menu_label_wrong_ru|data/ru.xml|<main_play>Играть</main_play>|<main_play>Выход</main_play>|Language/DrawnTexts.TheRecordedCampaign*
EOF
)

tree="$work/tree"
build="$tree/build"
mkdir -p "$tree"
# The copy: every file git knows or would add, as the working tree holds it now. A file is
# written only when its content differs, and then with a new time, so the copy's build redoes
# only what changed since the last run.
(cd "$top" && git ls-files -z --cached --others --exclude-standard) | python3 -c '
import os, sys
top, tree = sys.argv[1:]
for name in sys.stdin.buffer.read().decode().split("\0"):
    source = os.path.join(top, name)
    if not name or not os.path.isfile(source):
        continue
    target = os.path.join(tree, name)
    data = open(source, "rb").read()
    if os.path.isfile(target) and open(target, "rb").read() == data:
        continue
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as out:
        out.write(data)
    os.chmod(target, os.stat(source).st_mode)
' "$top" "$tree"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DKOVRA_TESTS=ON "${launcher[@]}" >/dev/null
fi
targets=(kovra editor property_wnd program_demo_data main_tests main_run_tests)
build_copy() { cmake --build "$build" --parallel "$jobs" --target "${targets[@]}" >"$work/build.log" 2>&1; }

# Replaces the one place of the text in the copy's file; fails when it is not there exactly once.
apply() {
  python3 - "$tree/$1" "$2" "$3" <<'PY'
import sys
path, old, new = sys.argv[1:]
text = open(path, encoding="utf-8").read()
if text.count(old) != 1:
    sys.exit(f"{path}: the text to break is there {text.count(old)} times")
open(path, "w", encoding="utf-8").write(text.replace(old, new))
PY
}

# Runs the filter's tests of both programs, three shards at a time, and prints the failed ones.
failed_tests() {
  local filter=$1 out="$work/runs" pids=()
  rm -rf "$out" && mkdir -p "$out"
  for program in main_tests main_run_tests; do
    for ((shard = 0; shard < jobs; ++shard)); do
      mkdir -p "$out/$program-$shard"
      (cd "$out/$program-$shard" && KOVRA_HEADLESS=1 GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard \
        "$build/main/$program" --gtest_filter="$filter" >output.txt 2>&1; echo $? >status) &
      pids+=($!)
    done
    wait "${pids[@]}"
    pids=()
  done
  { grep -h '^\[  FAILED  \] [A-Za-z]' "$out"/*/output.txt || true; } | sed 's/^\[  FAILED  \] //; s/ (.*//; s/,.*//' | sort -u |
    tr '\n' ' '
  # A test program that ended without its summary (a crash, an abort) fails too.
  for run in "$out"/*/; do
    if [ "$(cat "$run/status")" != 0 ] && ! grep -q '^\[==========\] .* ran\.' "$run/output.txt"; then
      echo -n "$(basename "$run")-ended-early "
    fi
  done
}

echo "mutation_check: building the copy in $build" >&2
build_copy || { tail -30 "$work/build.log" >&2; exit 1; }
# The unbroken copy first: a test that fails without a breakage catches nothing.
# Only the tests of the breakages asked for, when they are named.
all_filters=$(while IFS='|' read -r name file old new filter; do
  if ((${#only[@]} == 0)) || [[ " ${only[*]} " == *" $name "* ]]; then echo -n "$filter:"; fi
done <<<"$mutations")
((whole)) && all_filters='*'
echo "mutation_check: the unbroken copy" >&2
baseline=$(failed_tests "$all_filters")
if [ -n "$baseline" ]; then
  echo "mutation_check: these fail without a breakage and count for none: $baseline" >&2
fi
results=()
uncaught=0
pending=""
while IFS='|' read -r name file old new filter; do
  [ -n "$name" ] || continue
  if ((${#only[@]})) && [[ " ${only[*]} " != *" $name "* ]]; then
    continue
  fi
  ((whole)) && filter='*'
  # The last breakage goes back now, so that one build makes both changes (a unity build
  # recompiles a whole group of files for either).
  if [ -n "$pending" ]; then
    cat "$work/original" >"$tree/$pending"
    pending=""
  fi
  cp "$tree/$file" "$work/original"
  caught=""
  if ! apply "$file" "$old" "$new" 2>"$work/apply.log"; then
    caught="NOT APPLIED: $(cat "$work/apply.log")"
    uncaught=1
  else
    echo "mutation_check: $name ($file)" >&2
    if build_copy; then
      caught=""
      for test in $(failed_tests "$filter"); do
        [[ " $baseline " == *" $test "* ]] || caught+="$test "
      done
    else
      caught="BUILD FAILED (see $work/build.log)"
    fi
    [ -n "$caught" ] || { caught="NOT CAUGHT"; uncaught=1; }
  fi
  pending=$file  # back to the original text (with a new time, for the next build) before the next one
  results+=("$name|$file|$caught")
  # Told as it comes too: a long run read before its end.
  echo "mutation_check: $name: $caught" >&2
done <<<"$mutations"
if [ -n "$pending" ]; then
  cat "$work/original" >"$tree/$pending"
fi

printf '\n%-36s %-40s %s\n' "breakage" "file" "failed tests"
for row in "${results[@]}"; do
  IFS='|' read -r name file caught <<<"$row"
  printf '%-36s %-40s %s\n' "$name" "$file" "$caught"
done
exit "$uncaught"
