#pragma once
// The configuration values the tutor and its lessons read, each bound to its key with its default
// (the foul level and the screen size are the desktop's, desktop_config).

#include "base/config/config_value.h"

namespace kovra::game::tutor_config {

extern const corvel::ConfigValueReadOnly<bool> tutor_disable;              // "debug/@tutor_disable"
extern const corvel::ConfigValueReadOnly<float> teach_interval_min;        // "tutor/@teach_time_interval_min"
extern const corvel::ConfigValueReadOnly<float> remind_interval;           // "tutor/@remind_interval"
extern const corvel::ConfigValueReadOnly<float> click_error;               // "bad_clicks/@click_error"
extern const corvel::ConfigValueReadOnly<float> dyn_obj_time_to_teach;     // "tutor_lesson_dyn_obj/@time_to_teach"
extern const corvel::ConfigValueReadOnly<float> tip_time_to_teach;         // "tutor_lesson_tip/@time_to_teach"
extern const corvel::ConfigValueReadOnly<float> tip_remind_interval;       // "tutor_lesson_tip/@remind_interval"
extern const corvel::ConfigValueReadOnly<unsigned> tip_teach_times;        // "tutor_lesson_tip/@teach_times"
extern const corvel::ConfigValueReadOnly<float> time_time_to_teach;        // "tutor_lesson_time/@time_to_teach"
extern const corvel::ConfigValueReadOnly<float> ghosts_time_to_teach;      // "tutor_lesson_ghosts/@time_to_teach"

}  // namespace kovra::game::tutor_config
