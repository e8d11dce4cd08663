#pragma once
// The screen shown once per run between the logos and the main menu: it loads the resource
// group "Common" a slice per frame within a time budget while the loading picture plays, then
// closes by itself (or shows a "continue" button), hands over to the application
// (on_resources_loaded) and calls the callback the session controller gave it.

#include "gui/session/game_basic_screen.h"
#include "corvel/corvel_fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kovra::game::gui {

class HiddenArtLoading;
class ResourceLoading;
class StopwatchSource;

class LoadingScreen : public BasicScreen {
public:
    // Figures of the whole run, logged once at the first completion.
    struct Statistics {
        std::uint64_t time_total = 0;  // ms spent loading, all frames
        std::uint64_t ticks_num = 0;   // frames
        std::uint64_t tick_max = 0;    // ms of the longest frame
        bool logged = false;
    };

    // The loading picture is "menu/HiddenArtLoading"; the common skin's "loading_time_min" at the
    // screen's path replaces its minimum time. The third argument is not used. The stopwatches
    // read the application's clock (the system's without an application).
    LoadingScreen(ScreenSystem* system, const std::string& skin_path, int unused = 1);
    ~LoadingScreen() override;

    // Called once when the screen closes itself.
    void set_on_done(std::function<void()> callback) { m_on_done = std::move(callback); }
    // The "continue" button: the screen closes on its next frame.
    void on_continue();
    // Another source of resources than the application's resource manager (tests).
    void set_resource_loading(std::unique_ptr<ResourceLoading> loading);

    // Holds the cursor and starts loading the group "Common".
    void on_activated() override;
    void on_deactivated() override;
    void on_calculate() override;
    void on_screen_control_draw(Tulo::Graphics* g) override;

    [[nodiscard]] bool is_done() const { return m_done; }
    [[nodiscard]] bool is_finished() const { return m_finished; }
    [[nodiscard]] corvel::ImagePushButton& continue_button() const { return *m_continue; }
    [[nodiscard]] HiddenArtLoading& hidden_art() const { return *m_hidden_art; }
    [[nodiscard]] static Statistics& statistics();

private:
    void start_loading();
    void complete();

    std::function<void()> m_on_done;
    bool m_done = false;
    std::unique_ptr<corvel::StaticImage> m_progress;
    bool m_finished = false;
    std::unique_ptr<corvel::ImagePushButton> m_continue;
    std::shared_ptr<HiddenArtLoading> m_hidden_art;
    const StopwatchSource* m_clock;
    std::unique_ptr<ResourceLoading> m_loading;
};

}  // namespace kovra::game::gui
