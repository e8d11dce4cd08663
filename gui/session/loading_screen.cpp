/*
 * Loads the shell's resources in slices while a picture plays, then hands over to the application.
 * on_activated creates the resource source, and each on_calculate loads one slice, passes the
 * progress to the picture and calls complete() once the group is in and the picture has finished.
 * complete() either marks the screen done or shows the button whose on_continue does so. The next
 * on_calculate that finds the screen done and on top asks for the pop and calls the callback.
 */
#include "gui/session/loading_screen.h"

#include "gui/app/cursor_manager.h"
#include "gui/screens/hidden_art_loading.h"
#include "gui/session/game_application.h"
#include "gui/session/loading_slice.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_accessors.h"

#include "corvel/controls/image_push_button.h"
#include "corvel/controls/static_controls.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"

#include "base/config/config_value.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"

#include <exception>
#include <string>

namespace kovra::game::gui {

namespace {

// True lets complete() close the screen by itself; false makes it show the continue button and
// wait.
const corvel::ConfigValueReadOnly<bool> loading_close_auto("loading_screen/@close_auto", true);
// The time budget of one slice in milliseconds. It is tested after each resource, so with 4 ms
// resources and a budget of 10 a slice stops after the third, at 12 ms.
const corvel::ConfigValueReadOnly<unsigned> loading_tick("loading_screen/@loading_tick", 10u);
// True ends the screen as soon as the group is in, without waiting for the picture to finish.
const corvel::ConfigValueReadOnly<bool> fast_game_loading("debug/@fast_game_loading", false);

constexpr const char* kLoadingGroup = "Common";

// The shell's resource manager, one resource at a time.
class ShellResourceLoading final : public ResourceLoading {
public:
    explicit ShellResourceLoading(corvel::ResourceManager& resources) : m_resources(resources)
    {
        // Creating the object already starts the group, so it is made when the screen is activated
        // and not with the screen.
        m_resources.start_loading(kLoadingGroup);
    }
    std::uint32_t loaded_count() const override { return static_cast<std::uint32_t>(m_resources.loaded_count()); }
    std::uint32_t total_count() const override
    {
        // Once the manager calls the group complete it is, whatever it counted before.
        return m_complete ? loaded_count() : static_cast<std::uint32_t>(m_resources.total_count());
    }
    void load_next() override
    {
        try {
            // A false result makes total_count() equal loaded_count(), which ends the loop in
            // load_slice. If the manager announced 12 resources but stops at 10, the total becomes
            // 10 and the progress 10 / 10.
            if (!m_resources.load_next())
                m_complete = true;
        } catch (const std::exception& e) {
            // The manager's own error text is added to the exception's, since the caller passes on
            // nothing but what().
            const std::string why = m_resources.GetLastErrorText();
            throw std::runtime_error(why.empty() ? std::string(e.what()) : std::string(e.what()) + ": " + why);
        }
    }

private:
    corvel::ResourceManager& m_resources;
    bool m_complete = false;
};

const StopwatchSource& game_clock(const ScreenSystem* system)
{
    GameApplication* app = system ? system->application() : nullptr;
    return app ? app->stopwatch_source() : system_stopwatch_source();
}

}  // namespace

LoadingScreen::Statistics& LoadingScreen::statistics()
{
    // One set for the whole process, shared by all loading screens, so the logged flag holds
    // across instances.
    static Statistics figures;
    return figures;
}

LoadingScreen::LoadingScreen(ScreenSystem* system, const std::string& skin_path, int /*unused*/)
    : BasicScreen(system, skin_path),
      m_progress(std::make_unique<corvel::StaticImage>(&control(), skin_path + "/progress")),
      m_continue(std::make_unique<corvel::ImagePushButton>(&control(), skin_path + "/continue")),
      m_clock(&game_clock(system))
{
    m_continue->set_on_activate([this] { on_continue(); });
    m_continue->hide();
    // Made here and not in the initializer list: m_clock is declared after m_hidden_art, so it
    // would not be set yet when the picture needs it.
    m_hidden_art = std::make_shared<HiddenArtLoading>("menu/HiddenArtLoading", *m_clock);
    corvel::Skin* common = corvel::Skin::second_instance();
    if (common && common->attribute_exist(skin_path, "loading_time_min"))
        m_hidden_art->set_loading_time_min(common->float_value(skin_path, "loading_time_min"));
}

LoadingScreen::~LoadingScreen() = default;

void LoadingScreen::set_resource_loading(std::unique_ptr<ResourceLoading> loading) { m_loading = std::move(loading); }

void LoadingScreen::on_continue()
{
    // Just sets the mark; the pop is requested by on_calculate, which first checks that the screen
    // is on top.
    m_done = true;
    if (GameApplication* app = game_app(screen_system()))
        app->on_resources_loaded();
}

void LoadingScreen::on_activated()
{
    BasicScreen::on_activated();
    // on_deactivated and complete() both pass true to undo this.
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->hold_cursor(false);
    start_loading();
}

void LoadingScreen::start_loading()
{
    // Keeps a source given through set_resource_loading, and keeps a second activation from
    // starting the group again.
    if (m_loading)
        return;
    corvel::ScreenSystem* system = corvel::BasicScreen::screen_system();
    corvel::ResourceManager* resources = system ? system->resource_manager() : nullptr;
    if (KOVRA_EXPECT(resources))
        m_loading = std::make_unique<ShellResourceLoading>(*resources);
}

void LoadingScreen::on_deactivated()
{
    BasicScreen::on_deactivated();
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->hold_cursor(true);
}

void LoadingScreen::on_calculate()
{
    const ProfileScope scope("LoadingScreen::on_calculate()");
    BasicScreen::on_calculate();
    GameApplication* app = screen_system() ? screen_system()->application() : nullptr;
    // Tested before the loading below, so a screen that complete() marks done in this frame closes
    // in a later one.
    if (m_done && is_top()) {
        if (app)
            app->cursor_system().show_system_cursor(true);
        if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
            system->request_pop_screen();
        if (m_on_done)
            m_on_done();
    }

    Statistics& figures = statistics();
    ++figures.ticks_num;
    std::uint64_t spent = 0;
    if (m_loading) {
        try {
            spent = load_slice(*m_loading, *m_clock, loading_tick.value());
        } catch (const std::exception& e) {
            // A resource that cannot be loaded is not skipped: the error leaves on_calculate with
            // the screen's name and the loader's text.
            throw_runtime_error({".\\Gui\\LoadingScreen", 110, "kovra::game::gui::LoadingScreen::on_calculate"},
                                e.what());
        }
    }
    if (spent > figures.tick_max)
        figures.tick_max = spent;
    figures.time_total += spent;

    // Without a source both counts are 0 and load_progress gives 1, so the m_loading test below is
    // what keeps the screen from completing.
    const std::uint32_t loaded = m_loading ? m_loading->loaded_count() : 0;
    const std::uint32_t total = m_loading ? m_loading->total_count() : 0;
    m_hidden_art->set_progress(load_progress(loaded, total));
    if (m_loading && loaded == total) {
        if (fast_game_loading.value() || m_hidden_art->is_finished())
            complete();
        // The figures are logged in the first frame that finds the group in, which may be well
        // before the picture finishes. This frame's own slice is already counted.
        if (!figures.logged) {
            figures.logged = true;
            info_log << "LoadingScreen::time_total = " << figures.time_total << std::endl;
            info_log << "LoadingScreen::ticks_num = " << figures.ticks_num << std::endl;
            info_log << "LoadingScreen::tick_max = " << figures.tick_max << std::endl;
            info_log << "LoadingScreen::resources_num = " << total << std::endl;
        }
    }
    if (app)
        app->sleep_ms(5);
}

void LoadingScreen::complete()
{
    // on_calculate calls this in each frame once the conditions hold; the guard lets the
    // application be told of the loaded resources once on this path.
    if (m_finished)
        return;
    m_finished = true;
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->hold_cursor(true);
    if (loading_close_auto.value()) {
        m_done = true;
        if (GameApplication* app = game_app(screen_system()))
            app->on_resources_loaded();
    } else {
        m_continue->set_visible(true);
    }
}

void LoadingScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    BasicScreen::on_screen_control_draw(g);
    // Drawn after the base so that the picture lies over the screen's own content.
    if (g)
        m_hidden_art->draw(*g);
}

}  // namespace kovra::game::gui
