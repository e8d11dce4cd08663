#pragma once
// The catalogue of game actions: every numbered event of the game, with the number that logs,
// demo files and lesson data use. The game data core posts some of them, so the ids live here;
// the game rules bind each id that carries data to its payload class
// (logic/actions/game_action_catalogue.h). Ids 0 to 3 are also object event codes.

#include <cstdint>
#include <optional>

namespace kovra::game::core {

enum class GameActionId : std::int32_t {
    obj_clicked = 0,                // object event only
    obj_pointed = 1,                // object event; on the bus: a loaded game's notice flag
    cursor_over_obj = 2,            // object event only
    animation = 3,                  // an animated object plays; object event "taken"
    light_source_change = 4,
    level_objs_created = 5,         // the level's objects exist (created or loaded)
    foul = 6,
    run_mini_game = 7,
    before_take_obj = 8,            // a listener may forbid the take
    take_obj = 9,
    take_obj_score_prize = 10,
    dyn_obj_unlock = 11,
    dyn_obj_new_state = 12,         // a dynamic object's separate-window event
    ghost_foul = 13,
    dyn_obj_enabled = 14,
    compound_obj_changed = 15,
    tip_used = 16,
    mission_complete = 17,
    mini_game_complete = 18,
    gears_event_1 = 19,
    gears_event_2 = 20,
    gears_event_3 = 21,
    gears_event_4 = 22,
    mini_game_event_1 = 23,
    mini_game_event_2 = 24,
    bad_click = 25,                 // listeners decide whether the miss counts
    on_click = 26,                  // a press on the field, before the game sees it
    fairy = 27,
    campaign_progress_moved = 28,   // the campaign progress moved on (also: nothing left to play)
    may_complete_mission = 29,      // listeners may hold the completion back
    bonus_task_complete = 30,
    bonus_task_failed = 31,
    confirm_take_obj = 32,          // taking needs the player's confirmation
    take_obj_confirmed = 33,        // the player's answer
    game_packet_sender_request = 34,  // the play screen fills in the registry
    erase_from_task = 35,
    bonus_good_clicks_due = 36,
    bonus_without_tips_due = 37,
    game_screen_closing = 38,
    score_changed = 39,             // the player's score changed (a level was left)
    trophy_appears = 40,
    trophy_shown = 41,
    profile_selected = 42,
    profile_changing = 43,          // the current profile is about to be left
    program_exits = 44,
    sender_destroyed = 45,          // the registry is being destroyed
    marking_changed = 46,           // the level editor changed the marking
    mini_game_screen_event = 47,
    mini_game_result_0 = 48,
    mini_game_result_1 = 49,
    mini_game_answer_1 = 50,
    mini_game_answer_0 = 51,
    mini_game_screen_event_2 = 52,
    mini_game_screen_event_3 = 53,
    tasks_list_set = 54,
    interface_value_1 = 55,
    interface_value_2 = 56,
    obj_pointer = 57,               // the object pointer points at an object
    create_tooltip = 58,
    skins_loaded = 59,
    level_prepared = 60,
    interface_flag = 61,
    set_compound_part = 62,
    editor_params_applied = 63,
    start_dialog = 64,
};

inline constexpr std::int32_t game_action_count = 65;

// The number that logs and files use.
[[nodiscard]] constexpr std::int32_t action_number(GameActionId id)
{
    return static_cast<std::int32_t>(id);
}

// The id of a number read from data; empty outside 0..64.
[[nodiscard]] constexpr std::optional<GameActionId> game_action_id(std::int32_t number)
{
    if (number < 0 || number >= game_action_count)
        return std::nullopt;
    return static_cast<GameActionId>(number);
}

}  // namespace kovra::game::core
