#pragma once
// The game's application: the shell's application with the game's start-up over the data folder
// (product settings, language, texts, skins, resources, common object data), the player
// profiles, the music playlist, the game's screen system with its session controller, the close
// confirmation, and the session statistics written when it goes. The program entry makes one.

#include "main/product_files.h"

#include "gui/app/cursor_manager.h"
#include "gui/app/stopwatch.h"
#include "gui/interface/skin_attributes_of.h"
#include "gui/interface/skin_values_of.h"
#include "gui/lib/skin_images_of.h"
#include "gui/session/game_application.h"

#include "core/actions/game_action_id.h"
#include "core/player/profiles.h"
#include "corvel/shell/app.h"
#include "corvel/shell/music_playlist.h"
#include "core/core_fwd.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"
#include "platform/platform_fwd.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game {

struct GameAppOptions {
    std::uint64_t frames = 0;  // clock steps to run; 0: until the program ends by itself
    bool headless = false;
    bool scripted = false;  // the input comes from a script: nobody answers a box
    // Pictures of the screen taken after the given clock steps, in the order of the steps.
    std::vector<std::pair<std::uint64_t, std::string>> shots;
    // A level of the demo data played once the main menu shows; empty: none.
    std::string level;
    // The play mode the levels prefer (0 to 4); below 0: the level description's choice.
    int play_mode = -1;
    // A mini-game ("TYPE:ID", or an id a level action of the campaign runs) started once the
    // main menu shows; empty: none.
    std::string mini_game;
    // The language played ("en", "ru"): its texts, skin and layout properties; empty: the one
    // "data/language_id.xml" names.
    std::string language;
};

class GameApp : private ProductFiles, public corvel::App, public gui::GameApplication {
public:
    // Reads the product's settings (fatal when "data/properties.xml" cannot be read), names the
    // user's folders after the publisher's folder and loads the profiles. The current folder is
    // the one the game runs in (its data folder's parent).
    GameApp(platform::Services& services, platform::DisplayServices* display, const GameAppOptions& options);
    // Writes the statistics, then lets the screens, skins and profiles go.
    ~GameApp() override;

    // The shell's start-up (configuration, window, display, sound, screen system), then the
    // game's: data path, properties, skins, group "Init", common object data, cursors, volumes,
    // music, the rasteriser table and the window title.
    void Initialise() override;
    bool ProcessStep() override;
    // The shell's window, with the game's icon once it has been read.
    void MakeMainWindow() override;
    // Reads the game's icon ("icon.png" of the data folder, through the pack files) and gives
    // it to the main window and to every window made later; reported when it cannot be read.
    void set_window_icon();
    // The --minigame one; reported when it cannot start.
    void start_asked_mini_game();
    bool PumpStep(bool* updated) override;
    void PresentFrame(const Tulo::Rect* area) override;
    void OnGainFocus() override;
    void OnLoseFocus() override;
    // Says on the error output that another instance holds the user folder, then ends.
    void ExitIfRunningTwice() override;
    void ExitIfUnlockable(const std::string& why) override;

    // should_quit: after a confirmed close, or when the stack is left empty once the session
    // started (and the step limit of a test run).
    [[nodiscard]] bool is_finished() override;
    screens::ScreenSystem* create_screen_system() override;
    // on_close_request: at once during the loading screen, never while the question is shown,
    // else the question is pushed and the window stays.
    [[nodiscard]] bool can_close() override;

    [[nodiscard]] gui::ScreenSystem* screen_system() const override { return m_screen_system.get(); }
    [[nodiscard]] std::uint64_t tick_time() const override { return time(); }
    [[nodiscard]] corvel::ResourceManager* resource_manager() const override { return corvel::App::resource_manager(); }
    [[nodiscard]] corvel::AppHost* app_host() override { return &corvel::App::app_host(); }
    [[nodiscard]] Tulo::DDInterface* display() override;
    [[nodiscard]] CursorSystem& cursor_system() override { return m_cursor_system; }
    [[nodiscard]] std::optional<math::Point2i> pointer_in_client() const override;
    [[nodiscard]] std::optional<math::Dimensions2i> client_size() const override;
    // While a demo is recorded or played the stopwatches count update steps, so that the screens
    // that time themselves (the loading screen's least time) change at the recorded step.
    [[nodiscard]] const gui::StopwatchSource& stopwatch_source() const override;
    void sleep_ms(std::uint32_t ms) override;
    void play_playlist(const std::string& file_name, bool random) override;
    void stop_music() override;
    void play_sound_variant(const std::string& name) override;
    void on_resources_loaded() override;
    void set_low_cpu_mode(bool on) override { m_low_cpu_mode = on; }
    void do_exit() override;

    [[nodiscard]] core::Profiles& profiles() { return m_profiles; }
    [[nodiscard]] const corvel::MusicPlaylist& playlist() const { return m_playlist; }
    [[nodiscard]] bool exit_requested() const { return m_exit_requested; }
    // Why the run could not do what its command line asked (a "--mode" the level does not offer,
    // with the modes it does); empty when it could. The run ends at once when there is one.
    [[nodiscard]] const std::string& start_problem() const { return m_start_problem; }
    // "saves\stats.dat" in the user's data folder.
    [[nodiscard]] static std::string stats_file_path();
    // After the main loop: the language layout properties lose the entries of the text spots
    // (those whose names begin with "menu/textspotprop_path"'s value), which the next run makes
    // again, before the property files are saved.
    void drop_text_spot_entries();
    // Starts the level for the current player (a new one for an empty user folder).
    void play_level(const std::string& level);
    // Logs in the last player, the first one, or a new one in an empty user folder.
    void log_in_some_player();
    // The screens shown so far: the first ones as they came ("logos", "loading", "main menu",
    // each "close question", "level NAME" and "mini-game TYPE:ID" started from the command line),
    // then every other kind of screen that came to the top, once, as it first did
    // (screen_kinds.h: "comic", "map", "level", "mini-game TYPE", "trophy room", ...).
    [[nodiscard]] const std::vector<std::string>& shown() const { return m_shown; }
    // Frames presented so far; safe from any thread.
    [[nodiscard]] std::uint64_t frames_presented() const { return m_frames_presented.load(); }
    // The scripted pictures that could not be written.
    [[nodiscard]] const std::vector<std::string>& failed_shots() const { return m_failed_shots; }

private:
    void start_game_layer();
    // Lists the kind of the top screen when it is not listed yet.
    void note_top_screen();
    void read_stats();
    void write_stats();
    void post_action(core::GameActionId id);
    [[nodiscard]] core::Session* session() const;

    GameAppOptions m_options;
    bool m_exit_requested = false;
    std::string m_start_problem;
    core::Profiles m_profiles;
    std::unique_ptr<gui::ScreenSystem> m_screen_system;
    corvel::MusicPlaylist m_playlist{&corvel::App::app_host()};
    bool m_low_cpu_mode = false;
    // Update steps as a millisecond clock without a counter.
    class StepStopwatchSource final : public gui::StopwatchSource {
    public:
        explicit StepStopwatchSource(const GameApp& app) : m_app(app) {}
        [[nodiscard]] std::optional<std::uint64_t> query_counter() const override { return std::nullopt; }
        [[nodiscard]] std::optional<std::uint64_t> query_frequency() const override { return std::nullopt; }
        [[nodiscard]] std::uint32_t tick_count() const override;

    private:
        const GameApp& m_app;
    };

    gui::ClockStopwatchSource m_stopwatch_source;
    StepStopwatchSource m_step_stopwatch_source{*this};
    AppCursorSystem m_cursor_system;
    std::vector<std::string> m_shown;
    std::atomic<std::uint64_t> m_frames_presented{0};
    std::size_t m_next_shot = 0;
    std::vector<std::string> m_failed_shots;
    std::shared_ptr<Tulo::MemoryImage> m_icon;
    bool m_skins_built = false;
    // The two skins as the game data core sees them, installed while the skins live.
    struct SkinFaces {
        SkinFaces(corvel::Skin& main_skin, corvel::Skin& common_skin)
            : main(main_skin), common(common_skin), common_values(common_skin)
        {
        }
        gui::SkinAttributesOf main;
        gui::SkinAttributesOf common;
        gui::SkinValuesOf common_values;
        lib::SkinImagesOf images;
    };
    std::unique_ptr<SkinFaces> m_skin_faces;
    bool m_started = false;  // the start-up went through: only then are statistics written
    // Read at start-up and written at exit by the same file, which keeps a refusal to write
    // over a file it could not read.
    std::unique_ptr<core::StatsFile> m_stats_file;
    bool m_mini_game_started = false;  // the --minigame one, started once
    const screens::Screen* m_main_menu = nullptr;  // compared with the top screen, never used
    bool m_asked_level_started = false;
};

}  // namespace kovra::game
