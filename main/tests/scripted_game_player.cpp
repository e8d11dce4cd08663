#include "main/tests/scripted_game_player.h"

#include "corvel/controls/image_push_button.h"
#include "corvel/controls/image_text_push_button.h"
#include "gui/campaign_map/campaign_screen.h"
#include "gui/campaign_map/gallery_screen.h"
#include "gui/campaign_map/trophy_screen.h"
#include "gui/desktop/game_desktop.h"
#include "gui/interface/level_button.h"
#include "gui/lib/tooltip_text_button.h"
#include "gui/menus/confirm_screens.h"
#include "gui/menus/level_complete_screen.h"
#include "gui/menus/level_loading_screen.h"
#include "gui/menus/logo_screen.h"
#include "gui/menus/main_menu_screen.h"
#include "gui/menus/results_screens.h"
#include "gui/minigame_host/minigame_complete_screen.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/play/game_screen.h"
#include "main/tests/scripted_mini_game_solves.h"
#include "corvel/controls/basic_button.h"
#include "gui/menus/new_player_screen.h"
#include "gui/menus/purchase_screens.h"
#include "gui/campaign_map/trophy_buy_interface.h"
#include "gui/session/loading_screen.h"
#include "gui/session/game_screen_system.h"
#include "gui/story/animation_a3d_screen.h"
#include "gui/story/comics_screen.h"
#include "gui/story/quest_dialog_screen.h"
#include "gui/story/scaling_game_screen.h"
#include "gui/story/scenario_action_screen.h"
#include "gui/tools/level_play.h"
#include "gui/tutor/empty_screen.h"
#include "gui/tutor/tutor_tooltip.h"
#include "gui/view/person_renderer.h"
#include "logic/game/game.h"
#include "logic/objects/material_obj.h"
#include "logic/tasks/tasks_list.h"
#include "framework/image/memory_image.h"
#include "platform/headless/headless_window_system.h"
#include "platform/window_messages.h"

#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace kovra::game::testing {

namespace {

// Steps a screen that came to the top gets to come in (its push effect) before it is answered.
constexpr std::uint64_t kScriptedSettleSteps = 40;
// Steps left after each input, so that what it set off runs (a take's effects, a page's fade).
constexpr std::uint64_t kScriptedStepsBetweenInputs = 60;
// Steps the main menu and the map after the level are shown before their picture is due.
constexpr std::uint64_t kScriptedStepsBeforeMark = 60;
// Steps the campaign's end screen is shown before it is closed.
constexpr std::uint64_t kScriptedEndScreenSteps = 320;
constexpr std::uint32_t kScriptedEnter = platform::vk_return;
constexpr std::uint32_t kScriptedEscape = platform::vk_escape;
constexpr std::uint32_t kScriptedSpace = platform::vk_space;

bool scripted_usable(const corvel::Control& control) { return control.is_visible() && control.is_enabled(); }

std::string scripted_kind(const screens::Screen* top)
{
    if (!top)
        return "nothing";
    if (dynamic_cast<const gui::LogoScreen*>(top))
        return "logos";
    if (dynamic_cast<const gui::LoadingScreen*>(top))
        return "loading";
    if (dynamic_cast<const gui::NewPlayerScreen*>(top))
        return "new player";
    if (dynamic_cast<const gui::MainMenuScreen*>(top))
        return "main menu";
    if (dynamic_cast<const gui::ComicsScreen*>(top))
        return "comic";
    if (dynamic_cast<const gui::CampaignScreen*>(top))
        return "map";
    if (dynamic_cast<const dusk_grove::QuestDialogScreen*>(top))
        return "dialogue";
    if (dynamic_cast<const dusk_grove::ScenarioActionScreen*>(top))
        return "scenario";
    if (dynamic_cast<const gui::AnimationA3D_Screen*>(top))
        return "cut-scene";
    if (dynamic_cast<const gui::LevelLoadingScreen*>(top))
        return "level loading";
    if (dynamic_cast<const gui::EmptyScreen*>(top))
        return "lesson";
    if (dynamic_cast<const gui::GameScreen*>(top))
        return "level";
    if (dynamic_cast<const gui::LevelCompleteScreen*>(top))
        return "level complete";
    if (dynamic_cast<const gui::ScalingGameScreen*>(top))
        return "level end";
    if (dynamic_cast<const gui::TrophyScreen*>(top))
        return "trophy room";
    if (dynamic_cast<const gui::TrophyBuyScreen*>(top))
        return "trophy purchase";
    if (dynamic_cast<const gui::MiniGameScreen*>(top))
        return "mini-game";
    if (dynamic_cast<const gui::MiniGameCompleteScreen*>(top))
        return "mini-game complete";
    if (dynamic_cast<const gui::BestResultsScreen*>(top))
        return "best results";
    if (dynamic_cast<const gui::GalleriesManagerScreen*>(top))
        return "galleries";
    if (dynamic_cast<const gui::GalleryScreen*>(top))
        return "gallery";
    return "other";
}

// The centre of the button of a person's tooltip that waits for the player.
std::optional<math::Point2i> scripted_person_button(gui::GameDesktop& desktop)
{
    for (const auto& renderer : desktop.renderers())
        if (const auto* person = dynamic_cast<const gui::PersonRenderer*>(renderer.get()))
            if (const auto& tooltip = person->tooltip(); tooltip && tooltip->parent()) {
                const corvel::ImageTextPushButton& button = tooltip->button();
                return math::Point2i{tooltip->position().x() + button.position().x() + button.dimensions().width() / 2,
                                     tooltip->position().y() + button.position().y() + button.dimensions().height() / 2};
            }
    return std::nullopt;
}

// The running bonus task's next element is one the object satisfies: the bonus task is done by
// finding its entries in their order.
bool scripted_next_bonus_find(gui::GameDesktop& desktop, logic::MaterialObj& obj)
{
    logic::TasksList* list = desktop.game() ? desktop.game()->tasks_list().get() : nullptr;
    if (!list || list->output_group_1_cur().empty())
        return false;
    const logic::TasksList::Indices& src = list->output_group_1_src();
    const auto next = *std::next(src.begin(), static_cast<std::ptrdiff_t>(src.size() - list->output_group_1_cur().size()));
    std::vector<std::uint32_t> matching;
    list->matching_elements(obj, matching);
    return std::find(matching.begin(), matching.end(), next) != matching.end();
}

}  // namespace

ScriptedGamePlayer::ScriptedGamePlayer(platform::HeadlessServices& host, platform::DisplayServices* display,
                                       const GameAppOptions& options, ScriptedPlay play)
    : GameApp(host.services, display, options), m_host(host), m_play(std::move(play))
{
}

bool ScriptedGamePlayer::ProcessStep()
{
    const bool result = GameApp::ProcessStep();
    gui::ScreenSystem* system = screen_system();
    screens::Screen* top = system ? system->top_screen() : nullptr;
    if (top != m_top) {
        m_top = top;
        m_top_since = step_count();
        m_met.push_back(scripted_kind(top));
        // KOVRA_SCRIPTED_TRACE shows how far a recording has come while it runs.
        if (std::getenv("KOVRA_SCRIPTED_TRACE"))
            std::fprintf(stderr, "scripted player: step %llu: %s\n", static_cast<unsigned long long>(step_count()),
                         m_met.back().c_str());
        // The level's end screens may leave by themselves before they are answered.
        if (m_level_end_step == 0 && (m_met.back() == "level complete" || m_met.back() == "level end"))
            m_level_end_step = step_count();
        m_next_step = std::max(m_next_step, step_count() + kScriptedSettleSteps);
    }
    if (!top || system->has_pending_commands() || step_count() < m_next_step)
        return result;
    if (!m_play.answer_first || !m_play.answer_first(*this, *top))
        answer(*top);
    return result;
}

void ScriptedGamePlayer::answer(screens::Screen& top)
{
    if (dynamic_cast<gui::LogoScreen*>(&top)) {
        key(kScriptedSpace);  // a key skips the logos
    } else if (dynamic_cast<gui::NewPlayerScreen*>(&top)) {
        if (!m_name_typed) {
            m_name_typed = true;
            type(m_play.player_name);
        } else {
            key(kScriptedEnter);
        }
    } else if (auto* menu = dynamic_cast<gui::MainMenuScreen*>(&top)) {
        if (!m_marks.contains("main menu")) {
            mark("main menu");
            m_next_step = step_count() + kScriptedStepsBeforeMark;
        } else if (!m_play_pressed) {
            m_play_pressed = true;
            click_control(menu->button(gui::MainMenuScreen::play));
        } else if (m_left_map && !m_trophy_room_step) {
            click_control(menu->button(gui::MainMenuScreen::trophy_room));
        } else if (m_end_screen_step && !m_trophy_room_step) {
            m_left_map = true;
            click_control(menu->button(gui::MainMenuScreen::trophy_room));
        } else if (m_end_screen_step && !m_gallery_step &&
                   scripted_usable(menu->button(gui::MainMenuScreen::gallery))) {
            click_control(menu->button(gui::MainMenuScreen::gallery));
        }
    } else if (auto* comic = dynamic_cast<gui::ComicsScreen*>(&top)) {
        if (scripted_usable(comic->next_button()))
            click_control(comic->next_button());
    } else if (auto* map = dynamic_cast<gui::CampaignScreen*>(&top)) {
        answer_map(*map);
    } else if (auto* dialogue = dynamic_cast<dusk_grove::QuestDialogScreen*>(&top);
               dialogue && !m_marks.contains("dialogue")) {
        // The first page of the first dialogue, as a player reads it before answering.
        mark("dialogue");
        m_next_step = step_count() + kScriptedStepsBeforeMark;
    } else if (dialogue) {
        dusk_grove::QuestDialogScreen::DialogPage& page = dialogue->shown_page();
        std::vector<const corvel::Control*> offered;
        for (const auto& button : page.item_buttons())
            if (scripted_usable(*button))
                offered.push_back(button.get());
        // A question's first answer, its last one when the question comes back after a nested
        // dialogue; else the next phrase, else the last phrase's ok.
        if (offered.size() > 1) {
            const bool first_time = std::find(m_answered.begin(), m_answered.end(), dialogue->current_text_key()) ==
                                    m_answered.end();
            if (first_time)
                m_answered.push_back(dialogue->current_text_key());
            click_control(first_time ? *offered.front() : *offered.back());
        } else if (!offered.empty() && !scripted_usable(page.next_button())) {
            click_control(*offered.front());
        } else if (scripted_usable(page.next_button())) {
            click_control(page.next_button());
        }
    } else if (auto* scenario = dynamic_cast<dusk_grove::ScenarioActionScreen*>(&top)) {
        if (scripted_usable(scenario->page().next_button()))
            click_control(scenario->page().next_button());
    } else if (auto* lesson = dynamic_cast<gui::EmptyScreen*>(&top)) {
        // A lesson that breaks into a mini-game's solve: the held button is let go and the solve
        // starts again from what the board shows once the lesson is over.
        if (m_solving && m_solve_next > 0) {
            m_solving = nullptr;
            if (m_buttons & platform::kHeldLeft)
                mouse_input(Tulo::InputKind::button_up, Tulo::kClickLeft, m_mouse.x(), m_mouse.y());
        }
        // Read once it takes the input (until then a press still goes to the game below).
        for (const auto& item : lesson->items())
            if (lesson->takes_input() && scripted_usable(item->ok_button())) {
                click_control(item->ok_button());
                break;
            }
    } else if (auto* play = dynamic_cast<gui::GameScreen*>(&top)) {
        gui::GameDesktop& desktop = play->desktop();
        if (const auto waiting = scripted_person_button(desktop)) {
            click(waiting->x(), waiting->y());
            ++m_person_presses;
        } else if (desktop.level_started() && desktop.is_enabled()) {
            // Above the interface band, where presses reach the level.
            std::function<bool(logic::MaterialObj&)> first;
            if (m_play.bonus_tasks)
                first = [&desktop](logic::MaterialObj& obj) { return scripted_next_bonus_find(desktop, obj); };
            if (const auto wanted =
                    gui::demo::find_wanted_point(desktop, m_last, 1024, desktop.field_rect().bottom(), first)) {
                // While a bonus task runs only its next find is pressed; when it shows no free point
                // (the person walks in front of it) the player waits and looks again.
                logic::TasksList* list = desktop.game()->tasks_list().get();
                if (first && list && !list->output_group_1_cur().empty() &&
                    !first(const_cast<logic::MaterialObj&>(*wanted->obj))) {
                    // The last find tried last: its press may have gone to a lesson that came.
                    m_last = nullptr;
                    wait(10);
                    return;
                }
                click(wanted->point.x(), wanted->point.y());
                m_last = wanted->obj;
                ++m_clicks;
            }
        }
    } else if (auto* confirm = dynamic_cast<gui::ConfirmTakeObjScreen*>(&top)) {
        // An object of the task list taken while a person's bonus task runs: take it all the same
        // (the bonus task is lost), so the level goes on to its end.
        if (corvel::ImageTextPushButton* ok = confirm->button("/ok"); ok && scripted_usable(*ok)) {
            click_control(*ok);
            ++m_confirmed_takes;
        }
    } else if (auto* complete = dynamic_cast<gui::LevelCompleteScreen*>(&top)) {
        if (m_play.stop_after_level == 0)
            if (corvel::ImageTextPushButton* go_on = complete->button("/continue"); go_on && scripted_usable(*go_on))
                click_control(*go_on);
    } else if (auto* end = dynamic_cast<gui::ScalingGameScreen*>(&top)) {
        // Once the picture has shrunk into its box, a click leaves it.
        if (m_play.stop_after_level == 0 && end->state() == gui::ScalingGameScreen::state_complete)
            click(512, 384);
    } else if (auto* host = dynamic_cast<gui::MiniGameScreen*>(&top)) {
        answer_mini_game(*host);
    } else if (auto* box = dynamic_cast<gui::MiniGameCompleteScreen*>(&top)) {
        m_solving = nullptr;  // the next host may take the freed one's place
        if (corvel::ImageTextPushButton* go_on = box->button("/continue"); go_on && scripted_usable(*go_on))
            click_control(*go_on);
    } else if (auto* results = dynamic_cast<gui::BestResultsScreen*>(&top)) {
        // The campaign's end: looked at, then closed for the trophy room and the galleries.
        if (!m_play.campaign_levels.empty() && !m_end_screen_step) {
            // Looked at once its brush has drawn it whole.
            m_end_screen_step = step_count();
            m_marks["campaign end"] = step_count() + kScriptedEndScreenSteps - 20;
            m_next_step = step_count() + kScriptedEndScreenSteps;
        } else if (m_end_screen_step && scripted_usable(results->cancel_button())) {
            click_control(results->cancel_button());
        }
    } else if (auto* galleries = dynamic_cast<gui::GalleriesManagerScreen*>(&top)) {
        for (const auto& button : galleries->chapter_buttons())
            if (scripted_usable(*button)) {
                click_control(*button);
                break;
            }
    } else if (auto* gallery = dynamic_cast<gui::GalleryScreen*>(&top)) {
        // A click on the picture's box zooms it to the whole screen.
        if (!m_gallery_step && gallery->picture_state() == gui::GalleryScreen::by_box && !gallery->room_moving()) {
            const math::Rect2<int> box = gallery->box();
            click(box.left() + box.width() / 2, box.top() + box.height() / 2);
            m_gallery_step = step_count();
            mark("gallery");
        }
    } else if (auto* room = dynamic_cast<gui::TrophyScreen*>(&top); room && room->mode() == 1) {
        answer_shop(*room);
    } else if (auto* purchase = dynamic_cast<gui::TrophyBuyScreen*>(&top)) {
        // Bought when the coins cover it (its Yes is enabled only then), else declined.
        corvel::ImageTextPushButton* yes = purchase->button("/ok");
        corvel::ImageTextPushButton* no = purchase->button("/cancel");
        if (yes && scripted_usable(*yes)) {
            m_bought.push_back(purchase->trophy().fname);
            click_control(*yes);
        } else if (no && scripted_usable(*no)) {
            click_control(*no);
        }
    } else if (auto* room = dynamic_cast<gui::TrophyScreen*>(&top)) {
        if (!m_trophy_room_step) {
            m_trophy_room_step = step_count();
            mark("trophy room");
        } else if (m_end_screen_step && step_count() >= m_trophy_room_step + m_play.steps_in_trophy_room &&
                   scripted_usable(room->button("/back"))) {
            click_control(room->button("/back"));
        }
    }
    // Logos and loading screens, cut-scenes and the level's loading run by themselves.
}

bool ScriptedGamePlayer::is_finished()
{
    if (GameApp::is_finished() || step_count() >= m_play.most_steps)
        return true;
    if (m_play.done)
        return m_play.done(*this);
    if (!m_play.campaign_levels.empty())
        return m_gallery_step != 0 && step_count() >= m_gallery_step + m_play.steps_on_end_screen;
    if (m_play.stop_after_level != 0 && m_level_end_step != 0)
        return step_count() >= m_level_end_step + m_play.stop_after_level;
    return m_trophy_room_step != 0 && step_count() >= m_trophy_room_step + m_play.steps_in_trophy_room;
}

void ScriptedGamePlayer::answer_shop(gui::TrophyScreen& room)
{
    // The campaign's hub: a trophy on sale that the coins cover is clicked on the shown panel
    // (once each), else the next level is played.
    if (!m_marks.contains("shop"))
        mark("shop");
    gui::TrophyScreen::BuyInterface& panel = room.buy_interface();
    if (panel.state() == gui::TrophyScreen::BuyInterface::shown) {
        for (const auto& slot : panel.slots()) {
            const core::Trophy* offered = slot->offered();
            if (!offered || offered->price > room.money() ||
                std::find(m_offered.begin(), m_offered.end(), offered->fname) != m_offered.end())
                continue;
            m_offered.push_back(offered->fname);
            const math::Rect2<float>& rect = slot->rect();
            click(static_cast<int>(panel.position().x() + (rect.left() + rect.right()) / 2),
                  static_cast<int>(panel.position().y() + (rect.top() + rect.bottom()) / 2));
            return;
        }
    }
    if (scripted_usable(room.button("/play")))
        click_control(room.button("/play"));
    else if (scripted_usable(room.button("/done")))
        click_control(room.button("/done"));
}

void ScriptedGamePlayer::answer_map(gui::CampaignScreen& map)
{
    if (!m_play.campaign_levels.empty()) {
        // The map offers the levels still open: the first of them in the campaign's order is
        // opened (the chapter may start one by itself).
        for (const std::string& level : m_play.campaign_levels)
            for (const auto& button : map.level_buttons())
                if (button->level_key() == level && button->is_available() && scripted_usable(*button)) {
                    if (const std::string seen = "map before " + level; !m_marks.contains(seen)) {
                        mark(seen);
                        m_next_step = step_count() + kScriptedStepsBeforeMark;
                        return;
                    }
                    m_opened_levels.push_back(level);
                    click_control(*button);
                    return;
                }
        return;
    }
    // The chapter may start its own level by itself; else its button is clicked.
    if (m_level_end_step == 0) {
        for (const auto& button : map.level_buttons())
            if (button->level_key() == m_play.level_button && scripted_usable(*button)) {
                click_control(*button);
                break;
            }
    } else if (!m_marks.contains("map after the level")) {
        mark("map after the level");
        m_next_step = step_count() + kScriptedStepsBeforeMark;
    } else {
        m_left_map = true;
        key(kScriptedEscape);  // Escape leaves the map for the main menu
    }
}

void ScriptedGamePlayer::answer_mini_game(gui::MiniGameScreen& host)
{
    if (&host != m_solving) {
        m_solving = &host;
        m_solve_lines = mini_game_solve(host);
        m_solve_next = 0;
        if (m_solve_lines.empty())
            m_unsolvable.push_back(host.type());
    }
    if (m_solve_next == m_solve_lines.size() && !m_solve_lines.empty()) {
        const std::vector<std::string> more = mini_game_solve_more(host);
        m_solve_lines.insert(m_solve_lines.end(), more.begin(), more.end());
    }
    if (m_solve_next < m_solve_lines.size()) {
        // A panel button is pressed once the screen shows it (the radio's switch comes when the
        // waves match), as a player would wait for it.
        std::istringstream words(m_solve_lines[m_solve_next]);
        std::string word;
        std::string name;
        if (words >> word >> name && word == "panel")
            if (const corvel::BasicButton* button = host.panel_button(name); button && !scripted_usable(*button)) {
                wait(5);
                return;
            }
        if (std::getenv("KOVRA_SCRIPTED_TRACE"))
            std::fprintf(stderr, "scripted player: step %llu: %s: %s\n", static_cast<unsigned long long>(step_count()),
                         host.type().c_str(), m_solve_lines[m_solve_next].c_str());
        run_solve_line(host, m_solve_lines[m_solve_next++]);
        if (std::getenv("KOVRA_SCRIPTED_TRACE"))
            std::fprintf(stderr, "scripted player: %s\n", mini_game_state(host).c_str());
        if (m_solve_next == m_solve_lines.size() && (m_solved.empty() || m_solved.back() != host.type()))
            m_solved.push_back(host.type());
    }
}

void ScriptedGamePlayer::run_solve_line(gui::MiniGameScreen& host, const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    int x = 0;
    int y = 0;
    const auto centre_of = [](const corvel::Control& control) {
        const math::Point2i at = control.global_position();
        return math::Point2i{at.x() + control.dimensions().width() / 2, at.y() + control.dimensions().height() / 2};
    };
    // A button is pressed as a player presses it: the mouse comes onto it first, the button goes
    // down with the next line.
    const auto press_at = [&](math::Point2i at, bool down) {
        if (down)
            mouse_input(Tulo::InputKind::mouse_move, 0, at.x(), at.y());
        else
            mouse_input(Tulo::InputKind::button_up, Tulo::kClickLeft, at.x(), at.y());
        if (down)
            m_solve_lines.insert(m_solve_lines.begin() + static_cast<std::ptrdiff_t>(m_solve_next), "down");
        m_next_step = step_count() + 2;
    };
    if (word == "move" && in >> x >> y) {
        mouse_input(Tulo::InputKind::mouse_move, 0, x, y);
    } else if ((word == "click" || word == "rclick") && in >> x >> y) {
        if (word == "click")
            click(x, y);
        else
            right_click(x, y);
        m_mouse = {x, y};
        m_next_step = step_count() + 4;
        return;
    } else if (word == "down" || word == "up" || word == "rdown" || word == "rup") {
        const bool down = word == "down" || word == "rdown";
        mouse_input(down ? Tulo::InputKind::button_down : Tulo::InputKind::button_up,
                    word == "down" || word == "up" ? Tulo::kClickLeft : Tulo::kClickRight, m_mouse.x(), m_mouse.y());
    } else if (word == "wait" && in >> x) {
        const std::uint64_t tick = std::max<std::uint64_t>(1, screen_system()->tick_time());
        m_next_step = step_count() + (static_cast<std::uint64_t>(x) + tick - 1) / tick;
        return;
    } else if (word == "test" || word == "button") {
        // Pipe move's water runs while its check button is checked: a click checks it, the next
        // clears it. The other games check on their test button's click.
        in >> word;
        corvel::BasicButton* button = host.type() == "pipe_move" ? host.test_check_button() : host.test_button();
        if (button) {
            if (word == "test" || host.type() == "pipe_move") {
                click_control(*button);
                m_next_step = step_count() + 4;
                return;
            }
            press_at(centre_of(*button), word == "down");
            return;
        }
    } else if (std::string name; word == "panel" && in >> name >> word) {
        if (corvel::BasicButton* button = host.panel_button(name))
            press_at(centre_of(*button), word == "down");
        return;
    } else if (word == "key" && in >> x >> word) {
        const std::uint32_t now = m_host.clock.now_ms();
        m_host.windows.script(Tulo::InputEvent::press(word == "down" ? Tulo::InputKind::key_down : Tulo::InputKind::key_up,
                                                      static_cast<std::uint32_t>(x))
                                  .to(Window().MainWindow()),
                              now + 1);
    }
    m_next_step = step_count() + 2;
}

void ScriptedGamePlayer::mouse_input(Tulo::InputKind kind, int button, int x, int y)
{
    const std::uint32_t bit = button == Tulo::kClickRight ? platform::kHeldRight : platform::kHeldLeft;
    if (kind == Tulo::InputKind::button_down)
        m_buttons |= bit;
    else if (kind == Tulo::InputKind::button_up)
        m_buttons &= ~bit;
    // A move tells the buttons held, a press its own button.
    const std::uint32_t held = kind == Tulo::InputKind::mouse_move ? m_buttons : kind == Tulo::InputKind::button_down ? bit : 0;
    m_mouse = {x, y};
    m_host.windows.script(Tulo::InputEvent::pointer(kind, x, y, button, held).to(Window().MainWindow()), m_host.clock.now_ms() + 1);
}

void ScriptedGamePlayer::mark(const std::string& name) { m_marks[name] = step_count() + kScriptedStepsBeforeMark / 2; }

void ScriptedGamePlayer::wait(std::uint64_t steps) { m_next_step = std::max(m_next_step, step_count() + steps); }

void ScriptedGamePlayer::click(int x, int y)
{
    const std::uint32_t now = m_host.clock.now_ms();
    const platform::WindowHandle window = Window().MainWindow();
    m_host.windows.script(Tulo::InputEvent::pointer(Tulo::InputKind::mouse_move, x, y).to(window), now + 1);
    m_host.windows.script(Tulo::InputEvent::pointer(Tulo::InputKind::button_down, x, y, Tulo::kClickLeft, Tulo::kHeldLeft).to(window),
                          now + 30);
    m_host.windows.script(Tulo::InputEvent::pointer(Tulo::InputKind::button_up, x, y, Tulo::kClickLeft).to(window), now + 60);
    m_next_step = step_count() + kScriptedStepsBetweenInputs;
}

void ScriptedGamePlayer::quick_click(int x, int y, std::uint64_t steps_after)
{
    click(x, y);
    m_next_step = step_count() + steps_after;
}

void ScriptedGamePlayer::right_click(int x, int y)
{
    const std::uint32_t now = m_host.clock.now_ms();
    const platform::WindowHandle window = Window().MainWindow();
    m_host.windows.script(Tulo::InputEvent::pointer(Tulo::InputKind::mouse_move, x, y).to(window), now + 1);
    m_host.windows.script(Tulo::InputEvent::pointer(Tulo::InputKind::button_down, x, y, Tulo::kClickRight, Tulo::kHeldRight).to(window),
                          now + 30);
    m_host.windows.script(Tulo::InputEvent::pointer(Tulo::InputKind::button_up, x, y, Tulo::kClickRight).to(window), now + 60);
    m_next_step = step_count() + kScriptedStepsBetweenInputs;
}

std::shared_ptr<Tulo::MemoryImage> ScriptedGamePlayer::capture_screen()
{
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!DisplayModes().CaptureScreen(pixels, width, height) || width <= 0 || height <= 0)
        return nullptr;
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    image->SetSize(width, height);
    std::copy(pixels.begin(), pixels.end(), image->GetBits());
    image->MarkBitsChanged();
    return image;
}

void ScriptedGamePlayer::click_control(const corvel::Control& control)
{
    const math::Point2i at = control.global_position();
    click(at.x() + control.dimensions().width() / 2, at.y() + control.dimensions().height() / 2);
}

void ScriptedGamePlayer::key(std::uint32_t code)
{
    const std::uint32_t now = m_host.clock.now_ms();
    m_host.windows.script(Tulo::InputEvent::press(Tulo::InputKind::key_down, code).to(Window().MainWindow()), now + 1);
    m_host.windows.script(Tulo::InputEvent::press(Tulo::InputKind::key_up, code).to(Window().MainWindow()), now + 30);
    m_next_step = step_count() + kScriptedStepsBetweenInputs;
}

void ScriptedGamePlayer::type(const std::string& text)
{
    std::uint32_t at = m_host.clock.now_ms();
    for (const char c : text)
        m_host.windows.script(Tulo::InputEvent::typed(static_cast<char16_t>(static_cast<unsigned char>(c))).to(Window().MainWindow()),
                              at += 30);
    m_next_step = step_count() + kScriptedStepsBetweenInputs;
}

}  // namespace kovra::game::testing
