/*
 * Builds centred tutorial tooltips in answer to what the player does in a mini-game or on entering
 * the trophy room. Handlers subscribed in on_attach() record an event, move a deadline or end a
 * lesson; teach() reads that state and returns either nothing or one new tooltip, holding back
 * while an item is visible. Closing a tooltip reports back through its callback: a per-game lesson
 * only waits for its next reminder, while the other lessons are marked learned.
 */
#include "gui/tutor/mini_game_lessons.h"

#include "base/log/report.h"
#include "corvel/skins/skin.h"
#include "gui/tutor/tutor.h"
#include "gui/tutor/tutor_config.h"
#include "gui/tutor/tutor_tooltip.h"

namespace kovra::game {

namespace {

using Id = logic::GameActionId;

// The index is the lesson id minus 6, so id 6 gives "gears", 9 "pipe" and 19 "puzzle_rotation".
// Reordering the entries would hand lessons to other games, and the count must match the id range,
// because the lookup checks the id and not the index.
constexpr std::array<const char*, 14> mini_game_types{
    "gears", "quorbix", "puzzle", "pipe", "combination_lock", "board_recovery", "walk",
    "painter", "pipe_move", "radio", "associations", "carving", "pick_lock", "puzzle_rotation"};

std::shared_ptr<gui::TutorTooltip> centred_tooltip(const Tutor& tutor, const std::string& key)
{
    const corvel::Skin* skin = corvel::Skin::instance();
    // With no skin installed the key itself is shown, each char widened to one char16_t, which
    // suits ASCII keys.
    return gui::make_tutor_tooltip(skin ? skin->text(key) : std::u16string(key.begin(), key.end()), tutor.host_rect(),
                                   tutor.app_host());
}

}  // namespace

std::string mini_game_type_of_lesson(int id)
{
    if (id < tutor_lesson_id_first_mini_game || id > tutor_lesson_id_last_mini_game) {
        report_expectation("tutor_lesson_id_first_mini_game <= lesson_id && lesson_id <= tutor_lesson_id_last_mini_game");
        return {};
    }
    return mini_game_types[static_cast<std::size_t>(id - tutor_lesson_id_first_mini_game)];
}

// Each mini-game.

TutorLesson_MiniGame::TutorLesson_MiniGame(int id) : TutorLesson(id), m_type(mini_game_type_of_lesson(id)) {}

void TutorLesson_MiniGame::on_attach()
{
    const auto on = [this](Id id, void (TutorLesson_MiniGame::*what)()) {
        client().subscribe(id, [this, what](logic::GameAction&) { (this->*what)(); });
    };
    on(Id::mini_game_complete, &TutorLesson_MiniGame::done);
    on(Id::mini_game_event_1, &TutorLesson_MiniGame::remind);
    on(Id::mini_game_event_2, &TutorLesson_MiniGame::done);
    on(Id::gears_event_1, &TutorLesson_MiniGame::remind);
    on(Id::gears_event_2, &TutorLesson_MiniGame::done);
    on(Id::gears_event_3, &TutorLesson_MiniGame::remind);
    on(Id::gears_event_4, &TutorLesson_MiniGame::done);
}

// Subscriptions go by action alone, so a lesson also hears actions meant for another game's
// lesson; the type check lets only the lesson of the game being played be learned.
void TutorLesson_MiniGame::done()
{
    if (tutor() && tutor()->mini_game_type() == m_type)
        hide_items_and_mark_learned();
}

void TutorLesson_MiniGame::remind()
{
    // A game that reports as it sets itself up (the pick lock shows its first hint) has seen no
    // move of the player yet: that is no reason to keep the lesson back.
    if (time() <= 0.0f)
        return;
    // Each call replaces the earlier deadline, so steady progress keeps pushing the tooltip back:
    // with an interval of 30, a report at 12 sets 42 and one at 40 sets 70.
    m_next = time() + tutor_config::remind_interval.value();
}

TutorItems TutorLesson_MiniGame::teach()
{
    const TutorMiniGame* game = tutor() ? tutor()->mini_game() : nullptr;
    // The order matters: a null tutor leaves `game` null, which ends the test before tutor() is
    // dereferenced. m_next starts at 0, so the first tooltip has no deadline to wait for.
    if (!game || m_type.empty() || tutor()->mini_game_type() != m_type || time() < m_next ||
        game->left_button_held() || game->right_button_held() || any_item_visible())
        return {};
    auto tooltip = centred_tooltip(*tutor(), "menu/tutor/" + m_type);
    // Closing does not finish this lesson; it comes back after the interval until done() runs.
    tooltip->set_on_close([this] { remind(); });
    return {tooltip};
}

// The pipe-moving game's test.

void TutorLesson_PipeTest::on_attach()
{
    client().subscribe(Id::mini_game_screen_event, [this](logic::GameAction&) { m_tested = true; });
}

TutorItems TutorLesson_PipeTest::teach()
{
    if (!tutor() || tutor()->mini_game_type() != "pipe_move" || !m_tested || any_item_visible())
        return {};
    auto tooltip = centred_tooltip(*tutor(), "menu/tutor/TutorLesson_PipeTest");
    tooltip->set_on_close([this] { mark_learned(); });
    return {tooltip};
}

// The radio game's transmitting.

TutorItems TutorLesson_RadioTransmitting::teach()
{
    if (!tutor() || tutor()->mini_game_type() != "radio")
        return {};
    const TutorMiniGame* game = tutor()->mini_game();
    int state = 0;
    if (!game || !game->radio_state(state)) {
        report_expectation("radio");
        return {};
    }
    // Latched before the visibility check, so a state 2 seen while another tooltip is up still
    // brings the lesson later, even if the state has moved on.
    if (state == 2)
        m_transmitting = true;
    if (!m_transmitting || any_item_visible())
        return {};
    auto tooltip = centred_tooltip(*tutor(), "menu/tutor/TutorLesson_RadioTransmitting");
    tooltip->set_on_close([this] { mark_learned(); });
    return {tooltip};
}

// The pick-lock game's events.

void TutorLessonByEvent::on_attach()
{
    client().subscribe(m_action, [this](logic::GameAction&) { m_happened = true; });
}

TutorItems TutorLessonByEvent::teach()
{
    // No game type is compared here; the recorded action is the whole condition.
    if (!tutor() || !m_happened || any_item_visible())
        return {};
    auto tooltip = centred_tooltip(*tutor(), m_text_key);
    tooltip->set_on_close([this] { mark_learned(); });
    return {tooltip};
}

// The trophy room.

std::u16string TutorLesson_TrophyRoom::text() const
{
    const corvel::Skin* skin = corvel::Skin::instance();
    const std::string key = "menu/tutor/TutorLesson_TrophyRoom";
    return skin ? skin->text(key) : std::u16string(key.begin(), key.end());
}

TutorItems TutorLesson_TrophyRoom::teach()
{
    if (!tutor() || any_item_visible())
        return {};
    auto tooltip = gui::make_tutor_tooltip(text(), tutor()->host_rect(), tutor()->app_host());
    tooltip->set_on_close([this] { mark_learned(); });
    // Holds a pause as every lesson tooltip of its kind; the trophy room has none to take.
    tooltip->hold_game_pause(*tutor());
    return {tooltip};
}

}  // namespace kovra::game
