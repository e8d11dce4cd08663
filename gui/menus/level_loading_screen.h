#pragma once
// The screen pushed over the play screen once a level is prepared: a worker thread builds the
// image caches of the desktop's object renderers while the loading picture shows the progress.
// When every renderer is done and the picture has been shown for its minimum time, the screen
// pops itself (as the top screen) and calls its finish callback once; in a run nobody watches,
// the screen waits for the worker once that time is over, so the level shows at a fixed step.
// Game action `game_screen_closing`, and the screen's destruction, stop the worker after the
// renderer in hand and wait for it.

#include "gui/session/game_basic_screen.h"

#include "logic/actions/game_packet_client.h"
#include "corvel/corvel_fwd.h"
#include "framework/app/loop_timing.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kovra::game::gui {

class BasicGameRenderer;
class GameDesktop;
class HiddenArtLoading;
class ImagesCacheWorker;
class StopwatchSource;

class LevelLoadingScreen : public BasicScreen {
public:
    using Renderers = std::vector<std::shared_ptr<BasicGameRenderer>>;

    // Starts the worker over the renderers (complete now; the list is not read again). The
    // loading picture reads the clock (the application's when null).
    LevelLoadingScreen(ScreenSystem* system, Renderers renderers, const StopwatchSource* clock = nullptr);
    // Stops and joins a worker that still runs.
    ~LevelLoadingScreen() override;

    void set_callback(std::function<void()> callback) { m_callback = std::move(callback); }
    // Stops the worker after the renderer in hand and waits for it; again: nothing more.
    void terminate_loading_thread();

    // Hides the cursor and switches the vertical sync off while loading; deactivation gives back
    // exactly the values found.
    void on_activated() override;
    void on_deactivated() override;
    void on_calculate() override;
    void on_screen_control_draw(Tulo::Graphics* g) override;
    // No answer to Enter or Escape.
    void on_back() override {}

    [[nodiscard]] std::uint32_t loaded() const;
    [[nodiscard]] std::uint32_t total() const;
    [[nodiscard]] bool is_finished() const { return m_finished; }
    // The worker thread was started and not yet joined.
    [[nodiscard]] bool has_worker_thread() const { return m_worker_running; }
    [[nodiscard]] HiddenArtLoading& hidden_art() const { return *m_hidden_art; }

private:
    void start_worker();
    void build_caches_here();
    void wait_for_worker_when_unattended();

    std::function<void()> m_callback;
    bool m_finished = false;
    std::unique_ptr<corvel::StaticImage> m_progress;
    bool m_finish_seen = false;
    Renderers m_renderers;
    std::unique_ptr<ImagesCacheWorker> m_worker;
    bool m_worker_running = false;
    std::uint32_t m_built_here = 0;  // renderers built on this thread when no worker could start
    logic::GamePacketClient m_client;
    std::shared_ptr<HiddenArtLoading> m_hidden_art;
    Tulo::AppTiming::VSyncPacing m_saved_vsync_pacing;
};

// The play desktop's loading hook: pushes a loading screen over its renderers whose finish
// calls what the desktop passes (its on_level_loading_complete).
[[nodiscard]] std::function<void(std::function<void()>)> level_loading_hook(ScreenSystem& system,
                                                                           GameDesktop& desktop);

}  // namespace kovra::game::gui
