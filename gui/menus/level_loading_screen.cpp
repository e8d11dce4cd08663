/*
 * Shows the loading picture while the renderers' image caches are built and hands control back
 * when they are complete. The constructor gets the work going, on the worker thread or directly on
 * the calling thread, and both routes count into loaded(), which is measured against total().
 * on_calculate() drives the rest: it passes the progress to the picture, marks the loading
 * finished, and in a later calculation asks for the pop and runs the callback. m_worker_running
 * records whether a thread is still to be joined. level_loading_hook() makes the screen and pushes
 * it through the session controller.
 */
#include "gui/menus/level_loading_screen.h"

#include "gui/app/stopwatch.h"
#include "gui/desktop/game_desktop.h"
#include "gui/screens/hidden_art_loading.h"
#include "gui/session/game_application.h"
#include "gui/session/loading_slice.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/view/images_cache_worker.h"
#include "gui/view/obj_renderer.h"

#include "core/session/session.h"
#include "corvel/controls/static_controls.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "corvel/utils/app_host.h"
#include "framework/app/tulo_app_base.h"
#include "framework/image/graphics.h"
#include "logic/actions/session_game_actions.h"

#include "base/config/config_value.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"

#include <string>
#include <system_error>

namespace kovra::game::gui {

namespace {

const char* const level_loading_skin_root = "menu/LevelLoadingScreen";

const corvel::ConfigValueReadOnly<bool> level_loading_log_much("debug/@log_much", false);
const corvel::ConfigValueReadOnly<bool> level_loading_fast("debug/@fast_level_loading", false);
const corvel::ConfigValueReadOnly<bool> level_loading_debug_out("debug/@debug_out", false);

// A null system gives a null application, so the helpers below work for a screen made without a
// screen system.
GameApplication* level_loading_app(const ScreenSystem* system) { return system ? system->application() : nullptr; }

// The framework's application the screen runs in; null without one.
Tulo::TuloAppBase* level_loading_framework(corvel::AppHost* host)
{
    return host ? &host->application() : nullptr;
}

// Returns a reference, so the source has to outlive the picture's use of it; without an
// application the system stopwatch stands in.
const StopwatchSource& level_loading_clock(const ScreenSystem* system)
{
    GameApplication* app = level_loading_app(system);
    return app ? app->stopwatch_source() : system_stopwatch_source();
}

// Gives the other thread its turn (a headless run advances its clock instead).
void level_loading_pause(const ScreenSystem* system)
{
    // Called at the end of both calculating and drawing, so a frame that does both pauses twice.
    // Without an application there is no pause.
    if (GameApplication* app = level_loading_app(system))
        app->sleep_ms(1);
}

}  // namespace

// m_renderers is declared before m_worker, so the moved list is already in place when the worker
// is constructed from it. Swapping the two members in the class would hand the worker an empty
// list.
LevelLoadingScreen::LevelLoadingScreen(ScreenSystem* system, Renderers renderers, const StopwatchSource* clock)
    : BasicScreen(system, level_loading_skin_root),
      m_progress(std::make_unique<corvel::StaticImage>(&control(), std::string(level_loading_skin_root) + "/progress")),
      m_renderers(std::move(renderers)),
      m_worker(std::make_unique<ImagesCacheWorker>(m_renderers))
{
    // Runs in the constructor's body, after m_worker_running and m_built_here have their initial
    // values. When the caches are built on this thread, the constructor returns after the last of
    // them, and the picture below is made after that.
    start_worker();
    // Without a controller or a session nothing is subscribed, and the destructor is then what
    // stops the worker.
    if (SessionControllerBase* controller = session_controller())
        if (core::Session* session = controller->session()) {
            m_client.set_sender(logic::game_packet_sender(session->game_actions()));
            m_client.subscribe(logic::GameActionId::game_screen_closing,
                               [this](logic::GameAction&) { terminate_loading_thread(); });
        }
    m_hidden_art =
        std::make_shared<HiddenArtLoading>("menu/HiddenArtLoading", clock ? *clock : level_loading_clock(system));
    // The minimum time is replaced only when the skin has the attribute; otherwise the picture
    // keeps its own.
    corvel::Skin* common = corvel::Skin::second_instance();
    if (common && common->attribute_exist(level_loading_skin_root, "loading_time_min"))
        m_hidden_art->set_loading_time_min(common->float_value(level_loading_skin_root, "loading_time_min"));
}

// The join happens before the members are destroyed, so the thread cannot outlive m_worker or the
// renderers it works on.
LevelLoadingScreen::~LevelLoadingScreen() { terminate_loading_thread(); }

void LevelLoadingScreen::start_worker()
{
    // A demo replays the same only when the level starts at the recorded step, which a worker's
    // pace would decide: while one is recorded or played the caches are built here at once.
    const Tulo::TuloAppBase* app = level_loading_framework(app_host());
    if (app && (app->Demo().RecordingDemo() || app->Demo().PlayingDemo())) {
        build_caches_here();
        return;
    }
    try {
        m_worker->start();
        // Set after start() has returned: if it throws, the flag stays false and no later call
        // joins a thread that does not exist.
        m_worker_running = true;
    } catch (const std::system_error& e) {
        // Without a thread the caches are built here at once: the level must still start.
        error_log << "LevelLoadingScreen: no loading thread (" << e.what() << "), building the caches at once"
                  << std::endl;
        build_caches_here();
    }
}

// Every renderer is counted, also one that is no ObjRenderer and has no cache to build. With five
// renderers of which two are ObjRenderers, m_built_here ends at 5, not 2, so loaded() can reach
// total().
void LevelLoadingScreen::build_caches_here()
{
    for (const auto& renderer : m_renderers) {
        if (auto* obj_renderer = dynamic_cast<ObjRenderer*>(renderer.get()))
            obj_renderer->create_images_cache();
        ++m_built_here;
    }
}

void LevelLoadingScreen::wait_for_worker_when_unattended()
{
    // A run nobody watches (headless or scripted) must show the level at the same step however
    // busy the machine is: once the picture's minimum time is over, it waits for the worker
    // instead of stepping on while the worker's pace decides when play starts.
    const Tulo::TuloAppBase* app = level_loading_framework(app_host());
    // A finished worker is not joined here; that is left to terminate_loading_thread().
    if (!app || !app->RunState().Unattended() || !m_worker_running || m_worker->finished())
        return;
    // With fast loading on, the picture's minimum time is not waited for.
    if (!level_loading_fast.value() && !m_hidden_art->is_finished())
        return;
    // Joins without stop(), unlike terminate_loading_thread(), so the worker completes its list
    // and the count read next by on_calculate() is the final one.
    m_worker->join();
    m_worker_running = false;
}

void LevelLoadingScreen::terminate_loading_thread()
{
    ProfileScope scope("LevelLoadingScreen::terminate_loading_thread()");
    m_worker->stop();
    // The flag makes a second call harmless: the game action may have joined the thread before the
    // destructor gets here.
    if (!m_worker_running)
        return;
    m_worker->join();
    m_worker_running = false;
}

std::uint32_t LevelLoadingScreen::loaded() const
{
    // m_built_here stays 0 while a worker does the job, so no renderer is counted twice.
    return static_cast<std::uint32_t>(m_worker->done()) + m_built_here;
}

std::uint32_t LevelLoadingScreen::total() const { return static_cast<std::uint32_t>(m_worker->total()); }

void LevelLoadingScreen::on_activated()
{
    info_log << "LevelLoadingScreen::on_activated()" << std::endl;
    BasicScreen::on_activated();
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->hold_cursor(false);
    // The loading frames must not wait for the display's refresh.
    if (Tulo::TuloAppBase* app = level_loading_framework(app_host())) {
        m_saved_vsync_pacing = app->Timing().SuspendVSyncPacing();
    }
}

void LevelLoadingScreen::on_deactivated()
{
    info_log << "LevelLoadingScreen::on_deactivated()" << std::endl;
    BasicScreen::on_deactivated();
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->hold_cursor(true);
    if (Tulo::TuloAppBase* app = level_loading_framework(app_host())) {
        // Gives back what on_activated() saved, so activation has to come first.
        app->Timing().RestoreVSyncPacing(m_saved_vsync_pacing);
    }
}

void LevelLoadingScreen::on_calculate()
{
    ProfileScope scope("LevelLoadingScreen::on_calculate()");
    BasicScreen::on_calculate();
    corvel::ScreenSystem* system = corvel::BasicScreen::screen_system();
    // m_finished is set further down, so the pop comes one calculation after the finish at the
    // earliest. The pop request names no screen, hence the wait until this one is on top.
    if (m_finished && system && system->top_screen() == this) {
        system->request_pop_screen();
        // Called once, though the pop takes effect before this screen is calculated again anyway.
        const std::function<void()> callback = std::move(m_callback);
        // A moved-from std::function has an unspecified state, so the member is cleared
        // explicitly. This is done before the call, so the callback cannot be run again from
        // inside itself.
        m_callback = nullptr;
        if (callback)
            callback();
    }

    m_hidden_art->set_progress(load_progress(loaded(), total()));
    wait_for_worker_when_unattended();
    // Read after the possible wait, since joining the worker may have raised the count.
    const std::uint32_t done = loaded();
    const std::uint32_t all = total();
    if (level_loading_log_much.value())
        info_log << "n_loaded = " << done << " n_total = " << all << std::endl;
    // With no renderers 0 equals 0, and only the picture's minimum time delays the finish.
    // m_finish_seen lets this block run once.
    if (done == all && (level_loading_fast.value() || m_hidden_art->is_finished()) && !m_finish_seen) {
        m_finish_seen = true;
        if (system)
            system->hold_cursor(true);
        m_finished = true;
    }
    level_loading_pause(screen_system());
}

void LevelLoadingScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    ProfileScope scope("LevelLoadingScreen::on_screen_control_draw");
    BasicScreen::on_screen_control_draw(g);
    if (!g)
        return;
    m_hidden_art->draw(*g);
    if (level_loading_debug_out.value())
        if (corvel::Skin* skin = corvel::Skin::instance())
            if (Tulo::Font* font = skin->try_font("DebugFont")) {
                // The saved state keeps the debug font and colour from leaking into later drawing.
                g->PushState();
                g->SetFont(font);
                g->SetColor(Tulo::Color(255, 255, 255));
                const std::string text =
                    "loading_progress: " + std::to_string(loaded()) + "/" + std::to_string(total());
                // Widening char by char is enough here, as the text holds only ASCII letters,
                // digits and signs.
                g->DrawString(std::u16string(text.begin(), text.end()), 0, 20);
                g->PopState();
            }
    level_loading_pause(screen_system());
}

std::function<void(std::function<void()>)> level_loading_hook(ScreenSystem& system, GameDesktop& desktop)
{
    // Both objects are captured by reference and must outlive the returned hook.
    return [&system, &desktop](std::function<void()> done) {
        SessionControllerBase* controller = system.session_controller().get();
        if (!controller) {
            // No screen stack to show it on: build the caches now and go on.
            desktop.build_renderer_caches();
            if (done)
                done();
            return;
        }
        auto screen = std::make_shared<LevelLoadingScreen>(&system, desktop.renderers());
        // The callback is set before the push, so it is in place before the stack first calculates
        // the screen.
        screen->set_callback(std::move(done));
        controller->push_modal_screen(screen);
    };
}

}  // namespace kovra::game::gui
