#pragma once
// What the session tests share: the test's own skins, a widget root without a window, an
// application that stands in for the program's (it answers game_app() and notes what it was
// asked), and the game's screen system over them.

#include "gui/app/cursor_manager.h"
#include "gui/app/stopwatch.h"
#include "gui/session/game_application.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"

#include "base/config/config_store.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/testing/skin_fixture.h"
#include "corvel/utils/app_host.h"
#include "framework/app/tulo_app_base.h"
#include "framework/widgets/widget_manager.h"
#include "platform/headless/headless_window_system.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::game::gui::testing {

// Milliseconds moved by hand (or by sleep_ms).
class ManualClock final : public StopwatchSource {
public:
    std::optional<std::uint64_t> query_counter() const override { return ms; }
    std::optional<std::uint64_t> query_frequency() const override { return 1000; }
    std::uint32_t tick_count() const override { return static_cast<std::uint32_t>(ms); }
    std::uint64_t ms = 0;
};

class NotedCursorSystem final : public CursorSystem {
public:
    [[nodiscard]] int cursor_kind() const override { return kind; }
    void set_cursor_kind(int k) override { kind = k; }
    void show_system_cursor(bool visible) override { shows.push_back(visible); }
    int kind = 0;
    std::vector<bool> shows;
};

// Made before the application, which keeps a reference to them.
struct HeadlessHost {
    platform::HeadlessServices host;
};

class FakeGameApp final : private HeadlessHost, public Tulo::TuloAppBase, public GameApplication {
public:
    // On the headless services, or on those given (a real window's), which outlive it.
    explicit FakeGameApp(platform::Services* services = nullptr) : Tulo::TuloAppBase(services ? *services : host.services) {}
    // The tests open the main window and show its frames themselves.
    using Tulo::TuloAppBase::MakeMainWindow;
    using Tulo::TuloAppBase::PresentFrame;

    ScreenSystem* screen_system() const override { return system; }
    std::uint64_t tick_time() const override { return 17; }
    corvel::ResourceManager* resource_manager() const override { return nullptr; }
    corvel::AppHost* app_host() override { return &host_face; }
    // The display a tool draws the screens on; its own without one.
    Tulo::DDInterface* display() override { return shown_on ? shown_on : DisplayModes().Display(); }
    CursorSystem& cursor_system() override { return cursors; }
    std::optional<math::Point2i> pointer_in_client() const override { return pointer; }
    std::optional<math::Dimensions2i> client_size() const override { return client; }
    const StopwatchSource& stopwatch_source() const override { return clock; }
    void sleep_ms(std::uint32_t ms) override { clock.ms += ms; }
    void play_playlist(const std::string& file_name, bool random) override
    {
        calls.push_back("play " + file_name + (random ? " random" : ""));
    }
    void stop_music() override { calls.push_back("stop music"); }
    void play_sound_variant(const std::string& name) override { calls.push_back("sound " + name); }
    void on_resources_loaded() override { calls.push_back("resources loaded"); }
    void set_low_cpu_mode(bool on) override { calls.push_back(on ? "low cpu" : "normal cpu"); }
    void do_exit() override { calls.push_back("exit"); }

    // An input event of the window, the program's one way: queued by the window procedure, acted
    // on by the loop (the application base's keys, the widgets) and handed on to the screen
    // system, as the shell does.
    void hand_input(const Tulo::InputEvent& input)
    {
        MainWindowInput(input);
        (void)ProcessDeferredInput(false);
    }
    void OnInputDelivered(const Tulo::InputEvent& input) override
    {
        if (system)
            system->on_input(input);
    }

    ScreenSystem* system = nullptr;
    Tulo::DDInterface* shown_on = nullptr;
    corvel::AppHost host_face{*this};
    NotedCursorSystem cursors;
    std::optional<math::Point2i> pointer;
    std::optional<math::Dimensions2i> client;
    ManualClock clock;
    std::vector<std::string> calls;
};

// A controller that starts no screens of its own.
class QuietController final : public SessionControllerBase {
public:
    explicit QuietController(ScreenSystem* system) : SessionControllerBase(system, nullptr) {}
};

struct SessionFixture {
    // single_session: keep the single-player controller the system made (it shows the first
    // screens of a run); otherwise a quiet one takes its place.
    explicit SessionFixture(std::string_view skin_xml = "<menu/>", std::string_view common_xml = "<common/>",
                            std::string_view texts_xml = {}, bool single_session = false,
                            platform::Services* services = nullptr)
        : app(services)
    {
        // The configuration values take their defaults (or what a test set) from the store.
        (void)corvel::application_config().load_values();
        if (!single_session)
            system.set_session_controller(std::make_shared<QuietController>(&system));
        corvel::Skin::set_screen_dimensions(1024, 768);
        root.SetGameArea({0, 0, 1024, 768});
        skins.make_skin(skin_xml, texts_xml, &resources);
        skins.make_common_skin(common_xml, &resources);
        app.system = &system;
    }
    // Runs one tick of the screen system: queued changes, then the screens.
    void tick() { system.tick(); }

    corvel::testing::SkinFixture skins;
    corvel::ResourceManager resources{nullptr};
    Tulo::WidgetManager root{nullptr};
    FakeGameApp app;
    ScreenSystem system{&root, &resources, nullptr, &app};
};

}  // namespace kovra::game::gui::testing
