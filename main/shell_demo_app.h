#pragma once
// The program until the game's application exists: the shell's application over the demo data.
// It fades the demo logos in and out, then shows the demo skin's screen with its sparks, and
// plays the demo music list meanwhile. A run ends when the window is closed, or after a given
// number of clock steps.

#include "corvel/shell/app.h"
#include "corvel/shell/music_playlist.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
struct DisplayServices;
}

namespace kovra::corvel {
class LogoFaderScreen;
class ScreenSystem;
class SkinStartup;
}  // namespace kovra::corvel

namespace kovra::game {

class ShellDemoMenu;

struct ShellDemoOptions {
    std::string data_folder = "data";  // the assembled data folder
    std::uint64_t frames = 0;          // clock steps to run; 0: until the window is closed
    bool headless = false;
};

class ShellDemoApp : public corvel::App {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // display: the display devices of the run (not owned).
    ShellDemoApp(platform::Services& services, platform::DisplayServices* display, const ShellDemoOptions& options);
    ~ShellDemoApp() override;

    // The shell's start-up, then the skins, the logo screen and the music.
    void Initialise() override;
    bool ProcessStep() override;
    bool PumpStep(bool* updated) override;
    [[nodiscard]] bool is_finished() override;
    screens::ScreenSystem* create_screen_system() override;

    [[nodiscard]] bool menu_reached() const { return m_menu != nullptr; }
    [[nodiscard]] corvel::LogoFaderScreen* logo_screen() const { return m_logos.get(); }
    [[nodiscard]] ShellDemoMenu* menu() const { return m_menu.get(); }
    [[nodiscard]] const corvel::MusicPlaylist& playlist() const { return m_playlist; }
    // What the run did, one line per event ("logos: finished", ...).
    [[nodiscard]] const std::vector<std::string>& events() const { return m_events; }

private:
    void show_menu();
    void note(const std::string& line);

    ShellDemoOptions m_options;
    std::string m_data;  // the data folder as the program names it, with its trailing "/"
    std::unique_ptr<corvel::ScreenSystem> m_screens;
    std::unique_ptr<corvel::SkinStartup> m_skins;
    std::unique_ptr<corvel::LogoFaderScreen> m_logos;
    std::unique_ptr<ShellDemoMenu> m_menu;
    corvel::MusicPlaylist m_playlist;
    std::vector<std::string> m_events;
};

// The data folder the program uses when none is named: "data" beside the program, else the
// build's "data" one folder up; empty when neither exists.
[[nodiscard]] std::string find_data_folder(const std::string& program_folder);

}  // namespace kovra::game
