// Runs one mini-game on its host screen headless, as a level action shows it, and writes the
// screen:
//   minigame_host_demo --type TYPE --id ID [--data FOLDER] [--seed N] [--script FILE] [--frames N]
//                      [--expect-complete] [--reference FILE] --shot out.png
//                      [--box-shot box.png [--box-reference FILE]] [--cheating]
// FOLDER is the assembled data folder (the build's "data"); the host reads the mini-game list
// from "logic/levels/mini_games.xml" below it. A frame is one tick of the screen system and lasts
// 20 ms. The script is the mini-game demo's (see minigames/tools/minigame_demo.cpp): mouse
// commands reach the host as window messages, "key" as key messages, "test" and "button" press
// the host's test button (pipe move's test check button), "panel" a button of the host's panel.
// After the script and the given frames (default 1) the screen is written (the complete box is
// held back until then); with --expect-complete the complete box must come up next, and its
// "/continue" must close both screens and call the owner once. With --reference the picture is compared with that PNG (at most one
// pixel in 200 may differ by more than 8 steps in a channel; KOVRA_UPDATE_REFERENCE_IMAGES set
// writes it instead). --box-shot writes the screen once the complete box is up, compared with
// --box-reference the same way. --cheating turns the developer switch on ("debug/@cheating": the
// developer keys, panels and drawings). The tutorial's lessons stay off: they are the host's own
// tests' concern, and a script plays the game alone. Exit status 0, 1 on a usage or data error,
// 3 when not completed, 4 when the picture differs.

#include "gui/app/cursor_manager.h"
#include "gui/app/stopwatch.h"
#include "gui/minigame_host/minigame_complete_screen.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/session/game_application.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/tools/demo_skins.h"
#include "gui/tools/minigame_host_script.h"

#include "minigames/testing/demo_options.h"
#include "minigames/testing/reference_picture.h"

#include "base/config/config_store.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/utils/app_host.h"
#include "framework/app/tulo_app_base.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/image_files/image_lib.h"
#include "framework/raster/rasterizer_table.h"
#include "framework/sound/dsound_manager.h"
#include "framework/widgets/widget_manager.h"
#include "platform/headless/headless_window_system.h"
#include "platform/random.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace kovra;
using namespace kovra::game;

using kovra::minigames::testing::matches_reference;

constexpr int frame_ms = 20;
constexpr int screen_width = 1024;
constexpr int screen_height = 768;

using Options = kovra::minigames::testing::DemoOptions;

class StillClock final : public gui::StopwatchSource {
public:
    std::optional<std::uint64_t> query_counter() const override { return ms; }
    std::optional<std::uint64_t> query_frequency() const override { return 1000; }
    std::uint32_t tick_count() const override { return static_cast<std::uint32_t>(ms); }
    std::uint64_t ms = 0;
};

class NoCursors final : public CursorSystem {
public:
    int cursor_kind() const override { return kind; }
    void set_cursor_kind(int k) override { kind = k; }
    void show_system_cursor(bool) override {}
    int kind = 0;
};

struct HeadlessHost {
    platform::HeadlessServices host;
};

// The application the host asks for its tick: 20 ms a frame, no window, no music.
class DemoApp final : private HeadlessHost, public Tulo::TuloAppBase, public gui::GameApplication {
public:
    DemoApp() : Tulo::TuloAppBase(host.services) {}
    gui::ScreenSystem* screen_system() const override { return system; }
    std::uint64_t tick_time() const override { return frame_ms; }
    corvel::ResourceManager* resource_manager() const override { return nullptr; }
    corvel::AppHost* app_host() override { return &host_face; }
    CursorSystem& cursor_system() override { return cursors; }
    std::optional<math::Point2i> pointer_in_client() const override { return std::nullopt; }
    std::optional<math::Dimensions2i> client_size() const override { return std::nullopt; }
    const gui::StopwatchSource& stopwatch_source() const override { return clock; }
    void sleep_ms(std::uint32_t ms) override { clock.ms += ms; }
    void play_playlist(const std::string&, bool) override {}
    void stop_music() override {}
    void play_sound_variant(const std::string&) override {}
    void on_resources_loaded() override {}
    void set_low_cpu_mode(bool) override {}
    void do_exit() override {}

    gui::ScreenSystem* system = nullptr;
    corvel::AppHost host_face{*this};
    NoCursors cursors;
    StillClock clock;
};

class DemoController final : public gui::SessionControllerBase {
public:
    explicit DemoController(gui::ScreenSystem* system) : SessionControllerBase(system, nullptr) {}
};

// Every screen of the stack drawn into the picture and written to the path.
bool draw_screen(Tulo::WidgetManager& root, Tulo::MemoryImage& picture, const std::string& path)
{
    picture.SetSize(screen_width, screen_height);
    Tulo::Graphics g(&picture);
    g.SetColor(Tulo::Color(0, 0, 0, 255));
    g.FillRect(0, 0, screen_width, screen_height);
    root.PaintAllTo(&g);
    if (Tulo::SavePng(path, picture))
        return true;
    std::fprintf(stderr, "minigame_host_demo: cannot write \"%s\"\n", path.c_str());
    return false;
}

int play(const Options& options, const std::string& script, const std::string& shot, const std::string& reference,
         const std::string& box_shot, const std::string& box_reference, corvel::ResourceManager& resources,
         DemoApp& app)
{
    Tulo::WidgetManager root(nullptr);
    root.SetGameArea({0, 0, screen_width, screen_height});
    gui::ScreenSystem system(&root, &resources, nullptr, &app);
    app.system = &system;
    system.set_session_controller(std::make_shared<DemoController>(&system));
    auto plain = std::make_shared<gui::BasicScreen>(&system, "");
    system.session_controller()->push_screen(plain);
    system.tick();
    int completed = 0;
    const auto host = gui::start_mini_game(system, options.type, options.id, [&completed] { ++completed; });
    if (!host) {
        std::fprintf(stderr, "minigame_host_demo: the mini-game \"%s\" (%s) makes no host (see the log)\n",
                     options.id.c_str(), options.type.c_str());
        return 1;
    }
    system.tick();
    // The picture shows the solved game on its host: the complete box waits until it is taken.
    corvel::ConfigStore& config = corvel::application_config();
    config.set("debug/@disable_auto_mission_complete", true);
    (void)config.load_values();
    gui::demo::MiniGameHostScript run(system, *host, frame_ms);
    if (std::string error; !run.run(script, error)) {
        std::fprintf(stderr, "minigame_host_demo: script %s\n", error.c_str());
        return 1;
    }
    run.frames(options.frames);

    Tulo::MemoryImage picture(nullptr);
    if (!draw_screen(root, picture, shot))
        return 1;
    // Then the host completes as it does in play: the box comes up, and its "/continue" closes
    // the box and the host, then the owner hears once.
    config.set("debug/@disable_auto_mission_complete", false);
    (void)config.load_values();
    run.frames(2);
    auto* box = dynamic_cast<gui::MiniGameCompleteScreen*>(system.top_screen());
    bool box_matches = true;
    if (box && !options.box_shot.empty()) {
        Tulo::MemoryImage box_picture(nullptr);
        if (!draw_screen(root, box_picture, box_shot))
            return 1;
        box_matches = box_reference.empty() || matches_reference(box_picture, box_reference, "minigame_host_demo");
    }
    if (box) {
        const math::Point2i at = box->button("/continue")->global_position();
        run.click({at.x() + 5, at.y() + 5});
        run.frames(2);
    }
    const bool complete = box && completed == 1 && system.top_screen() == plain.get();
    std::printf("minigame_host_demo: wrote %s; the game is %s\n", shot.c_str(),
                complete ? "complete and the host closed" : "not complete");
    system.session_controller()->clear_screens();
    if (options.expect_complete && !complete)
        return 3;
    const bool matches = reference.empty() || matches_reference(picture, reference, "minigame_host_demo");
    return matches && box_matches ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    options.data = KOVRA_BUILT_DATA_DIR;
    if (!kovra::minigames::testing::parse_demo_options(
            argc, argv, options, {"--box-shot", "--box-reference", "--cheating"},
            "usage: minigame_host_demo --type TYPE --id ID [--data FOLDER] [--seed N] [--script FILE] "
            "[--frames N] [--expect-complete] [--reference FILE] --shot FILE.png "
            "[--box-shot FILE.png [--box-reference FILE]] [--cheating]\n"))
        return 2;

    // Read before the skins change the current folder.
    std::string script;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::fprintf(stderr, "minigame_host_demo: cannot read the script \"%s\"\n", options.script.c_str());
            return 1;
        }
        script.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string shot = std::filesystem::absolute(options.shot).string();
    const auto absolute = [](const std::string& path) {
        return path.empty() ? path : std::filesystem::absolute(path).string();
    };
    const std::string reference = absolute(options.reference);
    const std::string box_shot = absolute(options.box_shot);
    const std::string box_reference = absolute(options.box_reference);

    DemoApp app;
    // The start-up group's sounds load into a headless sound manager.
    platform::HeadlessServices services;
    const platform::WindowHandle window = services.services.windows->create_window(platform::WindowOptions{});
    Tulo::DSoundManager sounds(services.services.audio.get(), services.services.windows.get(),
                               *services.services.clock, window, false);
    std::string error;
    const auto skins = kovra::game::gui::demo::DemoSkins::open(options.data, screen_width, screen_height, error, "", &sounds);
    if (!skins) {
        std::fprintf(stderr, "minigame_host_demo: %s\n", error.c_str());
        return 1;
    }
    corvel::ConfigStore& config = corvel::application_config();
    (void)config.load("");
    config.set("debug/@tutor_disable", true);
    config.set("debug/@cheating", options.cheating);
    (void)config.load_values();
    Tulo::InitRasterizerTable();
    platform::srand(options.seed);

    corvel::ResourceManager& resources = skins->resources();
    int result = 1;
    try {
        for (const char* group : {"Init", "Common"})
            corvel::Skin::instance()->load_resources(group);
        for (const auto& [id, record] : resources.Fonts())
            (void)resources.FetchFont(id);
        result = play(options, script, shot, reference, box_shot, box_reference, resources, app);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "minigame_host_demo: %s\n", e.what());
    }
    return result;
}
