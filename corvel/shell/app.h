#pragma once
// The maker's application shell between the framework's application base and the game: the two
// configuration stores (loaded before the framework starts, saved back), a fixed-step clock
// that hands the input the framework passed on to the screen system and advances the screen
// stack, a window procedure that asks before the window closes, the
// frame-rate meter, an idle sleep after five seconds without focus, and the shell's resource
// manager and property registry. A derived application supplies the screen system, the
// end-of-program test and the close confirmation.

#include "framework/app/tulo_app_base.h"
#include "corvel/corvel_fwd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kovra::corvel {

class App_Impl_;
class AppHost;
class CorvelVisualHoldersManager;
class ResourceManager;

// What a screen system other than the shell's (ScreenSystem) implements to receive the input
// the clock hands over.
class InputTarget {
public:
    virtual ~InputTarget() = default;
    virtual void on_input(const Tulo::InputEvent& input) = 0;
};

// program_folder (with its trailing separator) + "config/" + name + suffix + ".cfg.xml";
// "_kovra.cfg.xml" when the program's folder is unknown (empty).
[[nodiscard]] std::string config_file_path(const std::string& program_folder, const std::string& config_name,
                                           const std::string& suffix);
// The user file's name below the product folder: "config/" + name + "_user.cfg.xml", where name
// is the config name, else the program file's name without extension, else "config".
[[nodiscard]] std::string user_config_relative_path(const std::string& config_name, const std::string& program_file);

class App : public Tulo::TuloAppBase {
public:
    // Puts the shell's resource manager in place of the framework's.
    explicit App(platform::Services& services);
    // Saves the user store to the user file.
    ~App() override;

    // The configuration stores, the framework's start-up, then the screen system and the two
    // property files.
    void Initialise() override;
    void MakeMainWindow() override;
    void RunUntilQuit() override;
    // One pass of the framework's loop, then the clock, then the idle sleep.
    bool ProcessStep() override;
    // Hides the layout editor before the settings are saved: the cursor it took is given back.
    void OnRunEnded() override;
    // A close request the application refuses (can_close) goes no further.
    void MainWindowInput(const Tulo::InputEvent& input) override;

    // True when the program should close down.
    [[nodiscard]] virtual bool is_finished() = 0;
    // The derived application makes (and owns) its screen system, normally a ScreenSystem.
    virtual screens::ScreenSystem* create_screen_system() = 0;
    // False keeps the window open after a close request (the game asks the player first).
    [[nodiscard]] virtual bool can_close() { return true; }

    [[nodiscard]] screens::ScreenSystem* screen_system() const;
    // This application as its screens, controls and sounds see it.
    [[nodiscard]] AppHost& app_host() const;
    // The layout editor; published as its instance only when switched on.
    [[nodiscard]] CorvelVisualHoldersManager& visual_holders() const;
    [[nodiscard]] ResourceManager* resource_manager() const;
    // Milliseconds of one clock step (the screens' frame time).
    [[nodiscard]] std::uint64_t time() const;
    [[nodiscard]] float fps() const;
    [[nodiscard]] float slowest_fps() const;

    void set_config_name(const std::string& name);
    void set_common_properties_path(const std::string& path);
    // Computed on first use and kept.
    [[nodiscard]] const std::string& application_config_path();
    [[nodiscard]] const std::string& user_config_path();
    [[nodiscard]] const std::string& user_config_fallback_path();
    // The user's own application configuration, read over the program's and written with the
    // defaults: "<config home>/<company>/<product>/<name>.cfg.xml"; empty without a home.
    [[nodiscard]] const std::string& application_config_override_path();

    // The clock: runs the steps due now (each hands over the input kept for the screens first,
    // then ticks the screen system), then closes down when is_finished says so. While a demo is recorded or
    // played the screens step with the framework's updates instead (see StepOnce), so that they
    // change at the update steps the demo's records are stamped with.
    void tick();
    // Input kept for the screens' next step.
    [[nodiscard]] std::size_t queued_message_count() const;
    // Clock steps run so far.
    [[nodiscard]] std::uint64_t step_count() const;

protected:
    // The framework's update step; during a demo also one step of the screens.
    void StepOnce() override;
    // The layout editor's keys (layout_editor_keys.h), taken as the window procedure gets them:
    // used up, they go no further.
    bool HandleDebugKeyMods(std::uintptr_t key, bool ctrl, bool alt) override;
    // The input the framework handed on, live or played from a demo: the hover's timing is the
    // shell's; the screens get the rest at their next step (a hover at once), none of it while
    // the layout editor is shown.
    void OnInputDelivered(const Tulo::InputEvent& input) override;

private:
    // The configuration's two files into the application store (see Initialise).
    void load_application_config();
    [[nodiscard]] bool demo_running() const { return Demo().PlayingDemo() || Demo().RecordingDemo(); }
    // One step of the screens: the queued input handed over, then the screen system's tick.
    void step_screens();

    std::unique_ptr<App_Impl_> m;
};

}  // namespace kovra::corvel
