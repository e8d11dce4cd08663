#include "gui/tutor/tutor_config.h"

namespace kovra::game::tutor_config {

const corvel::ConfigValueReadOnly<bool> tutor_disable("debug/@tutor_disable", false);
const corvel::ConfigValueReadOnly<float> teach_interval_min("tutor/@teach_time_interval_min", 10.0f);
// Seconds of game time without the thing a lesson teaches (without a move, in a mini-game) before
// it is shown again. A person reads a scene or thinks over a puzzle for half a minute to a minute
// between clicks; a lesson back after a few seconds covers the very thing they are looking at and
// takes the click meant for it. Two minutes without a move is when a reminder helps.
const corvel::ConfigValueReadOnly<float> remind_interval("tutor/@remind_interval", 120.0f);
const corvel::ConfigValueReadOnly<float> click_error("bad_clicks/@click_error", 2.0f);
const corvel::ConfigValueReadOnly<float> dyn_obj_time_to_teach("tutor_lesson_dyn_obj/@time_to_teach", 15.0f);
const corvel::ConfigValueReadOnly<float> tip_time_to_teach("tutor_lesson_tip/@time_to_teach", 10.0f);
const corvel::ConfigValueReadOnly<float> tip_remind_interval("tutor_lesson_tip/@remind_interval", 180.0f);
const corvel::ConfigValueReadOnly<unsigned> tip_teach_times("tutor_lesson_tip/@teach_times", 3u);
const corvel::ConfigValueReadOnly<float> time_time_to_teach("tutor_lesson_time/@time_to_teach", 30.0f);
const corvel::ConfigValueReadOnly<float> ghosts_time_to_teach("tutor_lesson_ghosts/@time_to_teach", 90.0f);

}  // namespace kovra::game::tutor_config
