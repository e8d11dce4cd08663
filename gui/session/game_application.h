#pragma once
// What the game's screens ask of the application that runs them. The program's application
// object implements it beside the shell's application; the game's screens reach it through their
// screen system (game_app in session_accessors.h) without knowing the program's own class.

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kovra::game::gui {

class ScreenSystem;
class StopwatchSource;

class GameApplication {
public:
    virtual ~GameApplication() = default;

    // Null until the shell's start-up made it.
    [[nodiscard]] virtual ScreenSystem* screen_system() const = 0;
    // Milliseconds of the current clock step.
    [[nodiscard]] virtual std::uint64_t tick_time() const = 0;
    [[nodiscard]] virtual corvel::ResourceManager* resource_manager() const = 0;
    // The framework's application as corvel's screens and controls see it; null without one.
    [[nodiscard]] virtual corvel::AppHost* app_host() = 0;
    // The display the game's screens are drawn on (the play desktop's lighting makes its images
    // for it); null: none.
    [[nodiscard]] virtual Tulo::DDInterface* display() { return nullptr; }
    // The framework's cursor kind and the window's system cursor.
    [[nodiscard]] virtual CursorSystem& cursor_system() = 0;
    // The pointer in the main window's client coordinates; nothing without a window.
    [[nodiscard]] virtual std::optional<math::Point2i> pointer_in_client() const = 0;
    // The main window's client area; nothing without a window.
    [[nodiscard]] virtual std::optional<math::Dimensions2i> client_size() const = 0;
    // The clock the game's stopwatches read (virtual time in a headless run).
    [[nodiscard]] virtual const StopwatchSource& stopwatch_source() const = 0;
    // Gives the time to the other threads (a headless run advances its clock instead).
    virtual void sleep_ms(std::uint32_t ms) = 0;

    // Loads the playlist file when it differs from the one loaded and starts it; the random
    // flag is brought in line either way.
    virtual void play_playlist(const std::string& file_name, bool random) = 0;
    virtual void stop_music() = 0;
    // One of the skin sounds name + "_0", name + "_1" ... at random; the bare name without any.
    virtual void play_sound_variant(const std::string& name) = 0;
    // The start-up resources are in: cursors and best results are set up.
    virtual void on_resources_loaded() = 0;
    // Each pass of the main loop ends with a 10 ms sleep while set.
    virtual void set_low_cpu_mode(bool on) = 0;
    // The player confirmed the close: the program ends at the shell's next question.
    virtual void do_exit() = 0;
};

}  // namespace kovra::game::gui
