#include "gui/session/game_screen_system.h"

#include "gui/app/cursor_manager.h"
#include "gui/session/game_application.h"
#include "gui/session/session_controller.h"

#include "corvel/events/input.h"

#include "base/config/config_store.h"
#include "base/debug/profiler.h"

#include <map>
#include <string>
#include <typeinfo>

namespace kovra::game::gui {

struct ScreenSystem::Impl {
    // Without an application the cursor calls go nowhere.
    class NoCursorSystem final : public CursorSystem {
    public:
        [[nodiscard]] int cursor_kind() const override { return m_kind; }
        void set_cursor_kind(int kind) override { m_kind = kind; }
        void show_system_cursor(bool) override {}

    private:
        int m_kind = 0;
    };

    Impl(ScreenSystem* owner, core::Profiles* profiles, GameApplication* application)
        : owner(owner), application(application), profiles(profiles),
          cursor_manager(application ? application->cursor_system() : no_cursor_system, cursor_pictures)
    {
    }

    // The registry of controllers by their class's type name; only the single-player one exists.
    std::shared_ptr<SessionControllerBase> controller()
    {
        const std::string name = typeid(SingleSessionController).name();
        // operator[] inserts a null pointer for a new name, which is filled in just below; a later
        // call finds the same controller and returns it.
        auto& found = controllers[name];
        if (!found)
            found = std::make_shared<SingleSessionController>(owner, profiles);
        return found;
    }

    ScreenSystem* owner;
    GameApplication* application;
    core::Profiles* profiles;
    std::map<std::string, std::shared_ptr<SessionControllerBase>> controllers;
    std::shared_ptr<SessionControllerBase> session_controller;
    bool start_pending = false;
    bool started = false;
    bool inactive = false;
    NoCursorSystem no_cursor_system;
    SkinCursorPictures cursor_pictures;
    // Must stay declared after no_cursor_system and cursor_pictures: members are built in this
    // order, and the constructor hands both to the cursor manager.
    CursorManager cursor_manager;
    bool system_cursor_shown = true;
};

ScreenSystem::ScreenSystem(Tulo::WidgetManager* widget_root, corvel::ResourceManager* resources,
                           core::Profiles* profiles, GameApplication* application)
    : corvel::ScreenSystem(widget_root, resources, application ? application->app_host() : nullptr),
      m(std::make_unique<Impl>(this, profiles, application))
{
    // Runs in the body because both the registry and set_session_controller need m, which exists
    // only once the initializer list is done.
    set_session_controller(m->controller());
}

ScreenSystem::~ScreenSystem()
{
    // The screens go first, while the controller and m are both still there to be used.
    if (m->session_controller)
        m->session_controller->clear_screens();
    m->session_controller.reset();
    // The registry holds a second reference, so a controller it made is not let go by the reset
    // above alone.
    m->controllers.clear();
}

void ScreenSystem::set_session_controller(std::shared_ptr<SessionControllerBase> controller)
{
    // A replaced controller that came from the registry lives on there. If the new pointer is
    // null, the pending mark waits until a tick finds a controller.
    m->session_controller = std::move(controller);
    m->start_pending = true;
}

const std::shared_ptr<SessionControllerBase>& ScreenSystem::session_controller() const
{
    return m->session_controller;
}

CursorManager& ScreenSystem::cursor_manager() const { return m->cursor_manager; }
GameApplication* ScreenSystem::application() const { return m->application; }
core::Profiles* ScreenSystem::profiles() const { return m->profiles; }
std::uint64_t ScreenSystem::tick_time() const { return m->application ? m->application->tick_time() : 0; }
math::Point2i ScreenSystem::cursor_position() const { return input().position(); }
bool ScreenSystem::has_started() const { return m->started; }
bool ScreenSystem::is_app_active() const { return !m->inactive; }
void ScreenSystem::set_inactive() { m->inactive = true; }
void ScreenSystem::clear_inactive() { m->inactive = false; }
bool ScreenSystem::is_system_cursor_shown() const { return m->system_cursor_shown; }

void ScreenSystem::on_calculating()
{
    const ProfileScope scope("game::ScreenSystem::on_calculating()");
    corvel::ScreenSystem::on_calculating();
    // The start comes before the update, so a new controller gets both in the same tick, in that
    // order.
    if (m->start_pending && m->session_controller) {
        m->session_controller->start();
        m->start_pending = false;
        m->started = true;
    }
    if (m->session_controller)
        m->session_controller->update(tick_time() * 1000);
    m->cursor_manager.set_position(cursor_position());
    // Read on each tick, so a changed setting takes effect on the next one. It has to be set
    // before update_system_cursor, which asks is_custom().
    m->cursor_manager.set_custom(corvel::user_config().get("screen/@custom_cursors", false));
    update_system_cursor();
}

void ScreenSystem::update_system_cursor()
{
    CursorSystem& cursors = m->application ? m->application->cursor_system() : m->no_cursor_system;
    if (!m->cursor_manager.is_custom()) {
        // Custom cursors may be switched off while the system cursor is hidden, so it is brought
        // back here, once.
        if (!m->system_cursor_shown) {
            cursors.show_system_cursor(true);
            m->system_cursor_shown = true;
        }
        return;
    }
    if (!m->application)
        return;
    const auto pointer = m->application->pointer_in_client();
    const auto client = m->application->client_size();
    // With no pointer or window to compare, the cursor stays as it was last left.
    if (!pointer || !client)
        return;
    // The right and bottom edges count as inside.
    const bool inside = pointer->x() >= 0 && pointer->x() <= client->width() && pointer->y() >= 0 &&
                        pointer->y() <= client->height();
    // Equal values mean the state is out of date, so calls are made on a change and not on each
    // tick. In an 800 by 600 client area a pointer at (800, 300) is inside: a shown cursor is
    // hidden. At (801, 300) it is outside, and a hidden cursor is shown again.
    if (inside == m->system_cursor_shown) {
        cursors.show_system_cursor(!inside);
        m->system_cursor_shown = !inside;
    }
}

}  // namespace kovra::game::gui
