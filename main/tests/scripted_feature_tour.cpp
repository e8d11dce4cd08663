#include "main/tests/scripted_feature_tour.h"

#include "main/tests/scripted_game_player.h"

#include "corvel/controls/image_text_push_button.h"
#include "gui/campaign_map/campaign_screen.h"
#include "gui/campaign_map/trophy_screen.h"
#include "gui/desktop/game_desktop.h"
#include "gui/fouls/ghost.h"
#include "gui/fouls/ghost_renderer.h"
#include "gui/interface/interface.h"
#include "gui/interface/level_button.h"
#include "gui/menus/choice_screens.h"
#include "gui/menus/confirm_screens.h"
#include "gui/menus/level_complete_screen.h"
#include "gui/menus/main_menu_screen.h"
#include "gui/play/game_screen.h"
#include "gui/play/play_screen_wiring.h"
#include "gui/session/game_screen_system.h"
#include "gui/tutor/empty_screen.h"
#include "gui/tutor/tutor.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/tooltip_renderer.h"
#include "gui/view/trophy_appear_renderer.h"
#include "logic/game/game.h"
#include "logic/geometry/shape.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/hit_map.h"
#include "logic/objects/material_obj.h"
#include "platform/window_messages.h"

#include <functional>
#include <optional>
#include <string>

namespace kovra::game::testing {

namespace {

// Steps the mouse rests on a thing before its tooltip is looked at (the hover takes 400 ms, a
// step about 30 ms), and the steps a picture of a moment waits for it to be well under way.
constexpr std::uint64_t kTourRestSteps = 45;
constexpr std::uint64_t kTourFadeSteps = 12;
constexpr std::uint64_t kTourFishSteps = 22;
constexpr std::uint64_t kTourWheelSteps = 26;
// Presses at nothing come this many steps apart, faster than the bad-click meter sinks.
constexpr std::uint64_t kTourMissSteps = 12;

// A point of the object's own pixels, found on the screen as drawn now, that no object in front
// covers: the object is the first of the level whose renderer the test accepts.
std::optional<math::Point2i> tour_point_of(gui::GameDesktop& desktop,
                                           const std::function<bool(const logic::MaterialObj&)>& wanted)
{
    logic::Game* game = desktop.game();
    if (!game)
        return std::nullopt;
    for (const auto& entry : desktop.renderers()) {
        auto* renderer = dynamic_cast<gui::ObjRenderer*>(entry.get());
        const auto obj = renderer ? renderer->rendered_obj().lock() : nullptr;
        auto* material = dynamic_cast<logic::MaterialObj*>(obj.get());
        const auto shape = material && wanted(*material) ? renderer->shape() : nullptr;
        if (!shape)
            continue;
        const math::Rect2f box = shape->bounding_box();
        const float cx = (box.left() + box.right()) / 2, cy = (box.top() + box.bottom()) / 2;
        // From the middle outwards, so that the press lands well inside the thing.
        for (float r = 0; r < box.width() + box.height(); r += 2.0f)
            for (const math::Point2f p : {math::Point2f{cx, cy + r}, math::Point2f{cx, cy - r}, math::Point2f{cx + r, cy},
                                          math::Point2f{cx - r, cy}}) {
                if (!shape->contains(p))
                    continue;
                const auto top = game->hash_rangers_map()
                                     .top_obj_at_point(game->windows(), game->planes(), game->objs_data_manager().get(), p)
                                     .lock();
                if (top.get() == material)
                    return math::Point2i{static_cast<int>(p.x()), static_cast<int>(p.y())};
            }
    }
    return std::nullopt;
}

std::optional<math::Point2i> tour_point_of_named(gui::GameDesktop& desktop, const std::string& name)
{
    return tour_point_of(desktop, [&name](const logic::MaterialObj& obj) { return obj.name.str() == name; });
}

gui::GhostRenderer* tour_ghost(gui::GameDesktop& desktop)
{
    for (const auto& entry : desktop.renderers())
        if (auto* ghost = dynamic_cast<gui::GhostRenderer*>(entry.get()); ghost && !ghost->is_finished())
            return ghost;
    return nullptr;
}

std::string tour_level(gui::GameDesktop& desktop) { return desktop.level_files().id(); }

}  // namespace

bool FeatureTour::answer(ScriptedGamePlayer& player, screens::Screen& top)
{
    if (auto* map = dynamic_cast<gui::CampaignScreen*>(&top)) {
        for (const auto& button : map->level_buttons()) {
            if (!button->is_available() || !button->is_visible())
                continue;
            // The first time: the mouse rests on the first open level's button.
            if (!m_map_tooltip) {
                m_map_tooltip = true;
                const math::Point2i at = button->global_position();
                player.mouse_input(Tulo::InputKind::mouse_move, 0, at.x() + button->dimensions().width() / 2,
                                     at.y() + button->dimensions().height() / 2);
                player.mark_at("map tooltip", player.step_count() + kTourRestSteps);
                player.wait(kTourRestSteps + 10);
                return true;
            }
            // The cave won, its chapter goes on with the lake: its trophy room is looked into first.
            if (button->level_key() == "lake" && m_trophy_visit == TrophyVisit::not_yet) {
                m_trophy_visit = TrophyVisit::to_menu;
                player.key(platform::vk_escape);  // the map leaves for the main menu
                return true;
            }
        }
        return false;
    }
    if (auto* menu = dynamic_cast<gui::MainMenuScreen*>(&top)) {
        if (m_trophy_visit == TrophyVisit::to_menu) {
            m_trophy_visit = TrophyVisit::in_room;
            player.click_control(menu->button(gui::MainMenuScreen::trophy_room));
            return true;
        }
        if (m_trophy_visit == TrophyVisit::leaving) {
            m_trophy_visit = TrophyVisit::done;
            player.click_control(menu->button(gui::MainMenuScreen::play));
            return true;
        }
        return false;
    }
    // Play again after the room: the campaign goes on where it stood.
    if (auto* mode = dynamic_cast<gui::SelectGameModeScreen*>(&top); mode && m_trophy_visit == TrophyVisit::done) {
        if (corvel::ImageTextPushButton* campaign = mode->button("/campaign"))
            player.click_control(*campaign);
        return true;
    }
    if (auto* saved = dynamic_cast<gui::ContinueSavedGameScreen*>(&top); saved && m_trophy_visit == TrophyVisit::done) {
        if (corvel::ImageTextPushButton* go_on = saved->button("/load-saved-game"))
            player.click_control(*go_on);
        return true;
    }
    // The room once the campaign is played: the mouse rests on the crystal, which says its name.
    if (auto* room = dynamic_cast<gui::TrophyScreen*>(&top);
        room && m_trophy_visit == TrophyVisit::done && !m_end_trophy_named) {
        for (const auto& renderer : room->renderers()) {
            const auto* trophy = dynamic_cast<const gui::TrophyAppearRenderer*>(renderer.get());
            if (!trophy || trophy->trophy().fname != "crystal")
                continue;
            m_end_trophy_named = true;
            player.mouse_input(Tulo::InputKind::mouse_move, 0, trophy->trophy().pos.x() + 20, trophy->trophy().pos.y() + 20);
            player.mark_at("trophy name", player.step_count() + kTourRestSteps);
            player.wait(kTourRestSteps + 10);
            return true;
        }
        return false;
    }
    if (auto* room = dynamic_cast<gui::TrophyScreen*>(&top); room && m_trophy_visit == TrophyVisit::in_room) {
        if (!player.marks().contains("trophy room of the cave's chapter")) {
            player.mark("trophy room of the cave's chapter");
            player.wait(80);
        } else {
            m_trophy_visit = TrophyVisit::leaving;
            player.click_control(room->button("/back"));
        }
        return true;
    }
    if (auto* lesson = dynamic_cast<gui::EmptyScreen*>(&top); lesson && !m_cave_lesson && lesson->tutor() &&
                                                             lesson->tutor()->desktop() &&
                                                             tour_level(*lesson->tutor()->desktop()) == "cave") {
        // The hall's first lesson: the hall turning black and white under it, and then at rest.
        m_cave_lesson = true;
        player.mark_at("cave lesson fading", player.top_since() + kTourFadeSteps);
        player.mark_at("cave lesson", player.step_count());
        return false;
    }
    // The river won: its level complete box restarts it, once.
    if (auto* complete = dynamic_cast<gui::LevelCompleteScreen*>(&top);
        complete && m_on_river && m_river_restart == RiverRestart::not_yet) {
        corvel::ImageTextPushButton* restart = complete->button("/restart");
        if (!restart || !restart->is_visible() || !restart->is_enabled())
            return false;
        m_river_restart = RiverRestart::asked;
        player.mark("river complete");
        player.click_control(*restart);
        return true;
    }
    if (auto* confirm = dynamic_cast<gui::ConfirmLevelRestartScreen*>(&top);
        confirm && m_river_restart == RiverRestart::asked) {
        if (corvel::ImageTextPushButton* yes = confirm->button("/ok")) {
            m_river_restart = RiverRestart::confirmed;
            player.click_control(*yes);
        }
        return true;
    }
    if (dynamic_cast<gui::GameScreen*>(&top))
        return answer_level(player, top);
    return false;
}

bool FeatureTour::answer_level(ScriptedGamePlayer& player, screens::Screen& top)
{
    gui::GameDesktop& desktop = static_cast<gui::GameScreen&>(top).desktop();
    if (!desktop.level_started() || !desktop.is_enabled())
        return false;
    const std::string level = tour_level(desktop);
    m_on_river = level == "river";
    if (level == "river" && m_river_restart == RiverRestart::confirmed) {
        // The river's new play, left at once for the map ("Map" of the interface).
        auto* wiring = static_cast<gui::GameScreen&>(top).wiring();
        corvel::ImageTextPushButton* map = wiring ? wiring->interface().button(gui::Interface::campaign_button) : nullptr;
        if (!map || !map->is_visible() || !map->is_enabled())
            return false;
        m_river_restart = RiverRestart::done;
        player.mark("river restarted");
        player.click_control(*map);
        return true;
    }
    if (level == "river" && !m_chest_opened) {
        if (!m_note_read) {
            // The note by the chest: the mouse rests on it and its words show.
            const auto note = tour_point_of_named(desktop, "river_note");
            if (!note)
                return false;
            m_note_read = true;
            player.mouse_input(Tulo::InputKind::mouse_move, 0, note->x(), note->y());
            player.mark_at("lock clue", player.step_count() + kTourRestSteps);
            player.wait(kTourRestSteps + 10);
            return true;
        }
        // The chest, locked by the combination the note gave: the lock opens over the level (the
        // player solves it), and the chest stands open once it is solved.
        const auto is_chest = [](const logic::MaterialObj& obj) {
            const auto* dynamic = dynamic_cast<const logic::DynamicObj*>(&obj);
            return dynamic && dynamic->id() == "river_chest";
        };
        std::shared_ptr<logic::DynamicObj> chest_obj;
        for (const auto& obj : desktop.game()->objects())
            if (auto dynamic = std::dynamic_pointer_cast<logic::DynamicObj>(obj); dynamic && is_chest(*dynamic))
                chest_obj = dynamic;
        if (!chest_obj)
            return false;
        if (!chest_obj->state().locked) {
            m_chest_opened = true;
            player.mark("chest open");
            player.wait(60);
            return true;
        }
        // Once the note's words are gone, so that the press reaches the chest.
        if (gui::TooltipRenderer::living_count() > 0) {
            player.mouse_input(Tulo::InputKind::mouse_move, 0, 512, 300);
            player.wait(10);
            return true;
        }
        const auto chest = tour_point_of(desktop, is_chest);
        if (!chest)
            return false;
        player.click(chest->x(), chest->y());
        return true;
    }
    if (level != "cave")
        return false;
    if (!m_fish) {
        const auto fish = tour_point_of_named(desktop, "cave_fish");
        if (!fish)
            return false;
        m_fish = true;
        player.click(fish->x(), fish->y());
        player.mark_at("fish leaping", player.step_count() + kTourFishSteps);
        return true;
    }
    if (!m_wheel) {
        const auto wheel = tour_point_of_named(desktop, "cave_wheel");
        if (!wheel)
            return false;
        m_wheel = true;
        player.click(wheel->x(), wheel->y());
        player.mark_at("wheel flying", player.step_count() + kTourWheelSteps);
        return true;
    }
    if (m_ghost_gone)
        return false;
    if (gui::GhostRenderer* ghost = tour_ghost(desktop)) {
        // Chased off by presses on its middle once it has come in whole.
        if (!ghost->is_active()) {
            player.wait(5);
            return true;
        }
        if (!m_ghost_seen) {
            m_ghost_seen = true;
            player.mark_at("ghost", player.step_count());
        }
        const math::Vector2<float> at = ghost->ghost()->position();
        player.quick_click(static_cast<int>(at.x()), static_cast<int>(at.y()), kTourMissSteps);
        return true;
    }
    if (m_ghost_seen) {
        m_ghost_gone = true;
        return false;
    }
    // Presses at the bare rock of the hall's ceiling, faster than the bad-click meter sinks,
    // until a foul lets a ghost loose.
    player.quick_click(470, 150, kTourMissSteps);
    return true;
}

}  // namespace kovra::game::testing
