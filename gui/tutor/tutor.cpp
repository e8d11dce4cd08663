/*
 * Picks at most one lesson per frame and shows its tooltips on a modal overlay. A constructor
 * stores one screen, fills the lesson list and attaches the lessons; update() then walks that list
 * in order until a lesson returns tooltips. m_lesson_shown and m_last_lesson_end are the shared
 * state: update() raises the flag, end_lesson() lowers it and stamps the time, and can_teach()
 * reads both before another lesson may come. The remaining methods answer the same questions
 * (clock, pause, mouse, screen) for whichever screen was stored.
 */
#include "gui/tutor/tutor.h"

#include "base/debug/profiler.h"
#include "base/log/log.h"
#include "core/player/profile.h"
#include "core/campaign/campaign_player.h"
#include "core/session/session.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "gui/desktop/game_desktop.h"
#include "gui/session/game_basic_screen.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/tutor/desktop_event_lessons.h"
#include "gui/tutor/empty_screen.h"
#include "gui/tutor/interface_lessons.h"
#include "gui/tutor/mini_game_lessons.h"
#include "gui/tutor/tutor_config.h"
#include "gui/tutor/tutor_lesson.h"
#include "logic/game/game.h"

#include <limits>

namespace kovra::game {

namespace {

const char* const tutor_lesson_sound = "data//sound//game//lesson";
LogChannel tutor_log("Tutor", LogChannel::info_flag);
const char* const tutor_resource_group = "Tutor";

}  // namespace

Tutor::Tutor(gui::SessionControllerBase* controller, gui::GameDesktop* desktop)
    : Tutor(controller, desktop, desktop_lessons())
{
}

// Starting m_last_lesson_end at minus infinity lets the first lesson skip the interval: at time 0
// with an interval of 10, 0 minus minus infinity is infinity, which passes the test in
// can_teach().
Tutor::Tutor(gui::SessionControllerBase* controller, gui::GameDesktop* desktop,
             std::vector<std::shared_ptr<TutorLesson>> lessons)
    : m_controller(controller), m_desktop(desktop), m_flavour(Flavour::desktop), m_lessons(std::move(lessons)),
      m_last_lesson_end(-std::numeric_limits<float>::infinity())
{
    attach_lessons();
}

Tutor::Tutor(gui::SessionControllerBase* controller, gui::BasicScreen* trophy_room)
    : m_controller(controller), m_trophy_room(trophy_room), m_flavour(Flavour::trophy_room),
      m_lessons(trophy_room_lessons()), m_last_lesson_end(-std::numeric_limits<float>::infinity())
{
    attach_lessons();
}

Tutor::Tutor(gui::SessionControllerBase* controller, TutorMiniGameHost* mini_game_host)
    : m_controller(controller), m_mini_game_host(mini_game_host), m_flavour(Flavour::mini_game),
      m_lessons(mini_game_lessons()), m_last_lesson_end(-std::numeric_limits<float>::infinity())
{
    attach_lessons();
}

Tutor::~Tutor()
{
    // The hooks hold a raw pointer to this tutor, so they go before anything else is torn down. A
    // tutor built without install_desktop_tutor() leaves the desktop's hooks alone, as they are
    // not its own.
    if (m_hooks_installed && m_desktop) {
        m_desktop->hooks().tutor_update = nullptr;
        m_desktop->hooks().tutor_allows_bad_click_foul = nullptr;
    }
    // Lessons are shared, so one may outlive the list; detaching clears its tutor pointer before
    // that pointer dangles.
    for (const auto& lesson : m_lessons)
        lesson->detach();
    m_lessons.clear();
    if (corvel::Skin* skin = corvel::Skin::instance())
        skin->unload_resources(tutor_resource_group);
}

// Runs in the constructor bodies, after every member is set, because attaching a lesson already
// calls back into the tutor for the player's record.
void Tutor::attach_lessons()
{
    // The tooltips' frames and fonts, held while the tutor lives.
    if (corvel::Skin* skin = corvel::Skin::instance())
        skin->load_resources(tutor_resource_group);
    for (const auto& lesson : m_lessons)
        lesson->attach(*this);
}

void Tutor::update()
{
    ProfileScope scope("Tutor::update()");
    if (tutor_config::tutor_disable.value())
        return;
    // Done once, on the first frame that gets past the disable switch. For a level resumed at 40 s
    // the stamp becomes 40, so a lesson with an interval of 10 waits until 50 s.
    if (!m_updated) {
        m_updated = true;
        // A level the player left and came back to goes on with its game time: the lesson closed
        // before leaving is as recent as that, and the next waits its interval.
        if (m_desktop && m_desktop->level_resumed())
            m_last_lesson_end = time();
    }
    TutorItems items;
    const TutorLesson* shown = nullptr;
    // List order is priority. A lesson that may start but returns nothing does not block the ones
    // after it. The loop must stop at the first non-empty answer, because take_items() counts the
    // lesson as shown in the player's record, and asking further would count lessons nobody saw.
    for (const auto& lesson : m_lessons) {
        if (!lesson->may_start())
            continue;
        items = lesson->take_items();
        if (!items.empty()) {
            shown = lesson.get();
            break;
        }
    }
    if (items.empty())
        return;
    // Which lesson came up (its id) and when, for whoever reads how a player was taught.
    tutor_log << "lesson " << shown->id() << " shown at " << time() << " s" << std::endl;
    corvel::Skin* common = corvel::Skin::second_instance();
    const int alpha = common ? common->int_value("menu/tutor", "tooltip_fader_alpha", 150) : 150;
    gui::ScreenSystem* system = m_controller ? m_controller->screen_system() : nullptr;
    auto overlay = std::make_shared<gui::EmptyScreen>(system, this, alpha);
    for (const auto& item : items)
        overlay->add_item(item);
    if (m_controller)
        m_controller->push_modal_screen(overlay);
    // From here can_teach() refuses until end_lesson() clears the flag, so lessons that use the
    // common gate stay quiet while the overlay is up.
    m_lesson_shown = true;
    if (m_desktop)
        m_desktop->play_sound(tutor_lesson_sound);
    else
        (void)corvel::play_sound(corvel::sound_levels(app_host()), tutor_lesson_sound, false);
}

// Refuses when the controller, its screen system or the tutor's own screen is missing. With the
// last lesson closed at 40 s and an interval of 10, it answers false at 49.5 s and true at 50 s.
// In the trophy room the clock stands at 0, so after one lesson has closed, 0 - 0 never reaches a
// positive interval and no second one passes.
bool Tutor::can_teach(float interval) const
{
    const gui::ScreenSystem* system = m_controller ? m_controller->screen_system() : nullptr;
    const screens::Screen* own = own_screen();
    if (!system || !own || system->top_screen() != own)
        return false;
    // A queued screen command could put another screen on top before the overlay arrives, so the
    // check of the top screen is not enough alone.
    if (system->has_pending_commands() || m_lesson_shown || mouse_button_held())
        return false;
    // NaN on either side answers false.
    return time() - m_last_lesson_end >= interval;
}

void Tutor::end_lesson()
{
    m_lesson_shown = false;
    m_last_lesson_end = time();
    // A lesson closed before arm_lesson() ran never paused the game, so it must not resume it
    // either; the pause may belong to something else.
    if (m_lesson_paused_game)
        resume_game();
    m_lesson_paused_game = false;
}

// Repeated calls do nothing until end_lesson() resets the flag, so each lesson issues at most one
// pause, matched by one resume.
void Tutor::arm_lesson()
{
    if (m_lesson_paused_game)
        return;
    m_lesson_paused_game = true;
    pause_game();
}

// With neither a desktop nor a running mini-game the answer is false, so in the trophy room this
// part of the gate never holds a lesson back.
bool Tutor::mouse_button_held() const
{
    if (m_desktop)
        return m_desktop->mouse_button_held();
    if (const TutorMiniGame* game = mini_game())
        return game->left_button_held() || game->right_button_held();
    return false;
}

// The trophy room has no game to stop, so neither branch applies there; a desktop or host without
// a game is passed over as well.
void Tutor::pause_game()
{
    if (m_desktop) {
        if (logic::Game* g = m_desktop->game())
            g->pause();
    } else if (TutorMiniGame* game = mini_game()) {
        game->pause();
    }
}

void Tutor::resume_game()
{
    if (m_desktop) {
        if (logic::Game* g = m_desktop->game())
            g->resume();
    } else if (TutorMiniGame* game = mini_game()) {
        game->resume();
    }
}

// A missing game reads as 0. If the last lesson closed at 40 s, can_teach() then compares -40 with
// the interval and refuses until the game is back.
float Tutor::time() const
{
    if (m_desktop) {
        const logic::Game* g = m_desktop->game();
        return g ? g->play_time() : 0.0f;
    }
    if (m_mini_game_host) {
        const TutorMiniGame* game = m_mini_game_host->mini_game();
        return game ? game->play_time() : 0.0f;
    }
    return 0.0f;
}

logic::Game* Tutor::game() const
{
    return m_desktop ? m_desktop->game() : nullptr;
}

core::Session* Tutor::session() const
{
    return m_controller ? m_controller->session() : nullptr;
}

// Any missing link (controller, session, profile) gives null. The returned pointer holds no share
// in the profile, so fetch it for each use instead of storing it.
core::CampaignPlayer* Tutor::player() const
{
    const core::Session* s = session();
    const std::shared_ptr<core::Profile> profile = s ? s->profile() : nullptr;
    return profile ? profile->property<core::CampaignPlayer>().get() : nullptr;
}

TutorMiniGame* Tutor::mini_game() const
{
    return m_mini_game_host ? m_mini_game_host->mini_game() : nullptr;
}

std::string Tutor::mini_game_type() const
{
    return m_mini_game_host ? m_mini_game_host->mini_game_type() : std::string();
}

// A constructor sets at most one of the three screen pointers, so the order of these tests does
// not matter.
corvel::Control* Tutor::host_control() const
{
    if (m_desktop)
        return static_cast<corvel::Control*>(m_desktop);
    if (m_mini_game_host)
        return &m_mini_game_host->host_screen().control();
    if (m_trophy_room)
        return &m_trophy_room->control();
    return nullptr;
}

// Corners, not a size: a control at (100, 50) measuring 800 by 600 gives {100, 50, 900, 650}.
// Without a host control the result is a default rectangle.
math::Rect2i Tutor::host_rect() const
{
    const corvel::Control* control = host_control();
    if (!control)
        return {};
    const math::Point2i p = control->position();
    const math::Dimensions2i size = control->dimensions();
    return {p.x(), p.y(), p.x() + size.width(), p.y() + size.height()};
}

corvel::AppHost* Tutor::app_host() const
{
    gui::ScreenSystem* system = m_controller ? m_controller->screen_system() : nullptr;
    return system ? system->app_host() : nullptr;
}

screens::Screen* Tutor::own_screen() const
{
    if (m_desktop) {
        if (!m_controller)
            return nullptr;
        // The play screen is the host its desktop was made for.
        for (const auto& screen : m_controller->screens())
            if (dynamic_cast<gui::DesktopHost*>(screen.get()) == &m_desktop->host())
                return screen.get();
        // The desktop's host is not among the controller's screens. Null makes can_teach() refuse,
        // so no overlay opens over a foreign screen.
        return nullptr;
    }
    if (m_mini_game_host)
        return &m_mini_game_host->host_screen();
    return m_trophy_room;
}

// The id is compared first, so the cast is tried only on a lesson that claims to be the bad-click
// one. Without such a lesson fouls stay allowed.
bool Tutor::allows_bad_click_foul() const
{
    bool allowed = true;
    for (const auto& lesson : m_lessons)
        if (lesson->id() == tutor_lesson_id_bad_clicks)
            if (const auto* bad_clicks = dynamic_cast<const TutorLesson_BadClicks*>(lesson.get()))
                allowed = bad_clicks->allows_foul();
    return allowed;
}

// The hooks capture the plain address, which stays valid when the returned unique_ptr is moved.
// The caller must keep that pointer: dropping it destroys the tutor and clears both hooks. The
// desktop has to outlive the tutor, since the destructor writes to it.
std::unique_ptr<Tutor> install_desktop_tutor(gui::SessionControllerBase* controller, gui::GameDesktop& desktop)
{
    auto tutor = std::make_unique<Tutor>(controller, &desktop);
    Tutor* installed = tutor.get();
    desktop.hooks().tutor_update = [installed] { installed->update(); };
    desktop.hooks().tutor_allows_bad_click_foul = [installed] { return installed->allows_bad_click_foul(); };
    tutor->m_hooks_installed = true;
    return tutor;
}

// The order here decides which lesson wins when several could start in the same frame, so moving a
// line changes what players are taught first.
std::vector<std::shared_ptr<TutorLesson>> desktop_lessons()
{
    std::vector<std::shared_ptr<TutorLesson>> lessons;
    lessons.push_back(std::make_shared<TutorLesson_BadClicks>());
    // Every play mode's list, by keys too: the data teaches that list as well.
    for (int id = 1; id <= 5; ++id)
        lessons.push_back(std::make_shared<TutorLesson_TasksList>(id));
    lessons.push_back(std::make_shared<TutorLesson_Ghost>());
    lessons.push_back(std::make_shared<TutorLesson_Ghosts>());
    lessons.push_back(std::make_shared<TutorLesson_Tip>());
    lessons.push_back(std::make_shared<TutorLesson_DynObj>());
    lessons.push_back(std::make_shared<TutorLesson_CompoundObj>());
    // Covers each id from candlestick to match inclusive, so an id inserted between those two also
    // becomes an object lesson.
    for (int id = tutor_lesson_id_candlestick; id <= tutor_lesson_id_match; ++id)
        lessons.push_back(std::make_shared<TutorLesson_Obj>(id));
    lessons.push_back(std::make_shared<TutorLesson_LightingObj>());
    lessons.push_back(std::make_shared<TutorLesson_Time>());
    lessons.push_back(std::make_shared<TutorLesson_Fairy>());
    lessons.push_back(std::make_shared<TutorLesson_Score>());
    lessons.push_back(std::make_shared<TutorLesson_BonusTask>());
    lessons.push_back(std::make_shared<TutorLesson_TaskElementHintImage>());
    return lessons;
}

std::vector<std::shared_ptr<TutorLesson>> mini_game_lessons()
{
    std::vector<std::shared_ptr<TutorLesson>> lessons;
    for (int id = tutor_lesson_id_first_mini_game; id <= tutor_lesson_id_last_mini_game; ++id)
        lessons.push_back(std::make_shared<TutorLesson_MiniGame>(id));
    lessons.push_back(std::make_shared<TutorLesson_PipeTest>());
    lessons.push_back(std::make_shared<TutorLesson_RadioTransmitting>());
    // Driven by the table: each row supplies the id, the action and the text key, so a new row
    // adds a lesson without touching this loop.
    for (const PickLockLesson& event : pick_lock_lessons)
        lessons.push_back(std::make_shared<TutorLessonByEvent>(event.id, event.action, event.text_key));
    return lessons;
}

std::vector<std::shared_ptr<TutorLesson>> trophy_room_lessons()
{
    return {std::make_shared<TutorLesson_TrophyRoom>()};
}

}  // namespace kovra::game
