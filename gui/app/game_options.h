#pragma once
// The model behind the options screen: full screen, 3-D acceleration, custom cursors, sound and
// music volume. It loads the five values from the user store, hands volume changes on at once,
// and on apply switches the display mode when needed, sets the cursor mode and stores all five.

#include "base/base_fwd.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <optional>

namespace kovra::game {

// How the display runs: in a window or on the whole screen, through the 3-D device or not.
struct DisplayMode {
    bool windowed = true;
    bool acceleration_3d = false;
};

// What the options act on: the display mode, the cursor mode and the two volumes.
class GameOptionsTarget {
public:
    virtual ~GameOptionsTarget() = default;
    virtual void switch_display_mode(bool windowed, bool acceleration_3d) = 0;
    // The mode in force after a switch; nothing when the target cannot tell.
    [[nodiscard]] virtual std::optional<DisplayMode> display_mode() const { return std::nullopt; }
    virtual void set_custom_cursors(bool on) = 0;
    // 0.0 .. 1.0
    virtual void set_sound_volume(double volume) = 0;
    virtual void set_music_volume(double volume) = 0;
};

// The framework's application object as the target.
class AppGameOptionsTarget final : public GameOptionsTarget {
public:
    explicit AppGameOptionsTarget(Tulo::TuloAppBase& app) : m_app(app) {}
    void switch_display_mode(bool windowed, bool acceleration_3d) override;
    [[nodiscard]] std::optional<DisplayMode> display_mode() const override;
    void set_custom_cursors(bool on) override;
    void set_sound_volume(double volume) override;
    void set_music_volume(double volume) override;

private:
    Tulo::TuloAppBase& m_app;
};

class GameOptions {
public:
    // Loads the values (writing the defaults of missing keys into the store) and hands the
    // stored volumes to the target. Neither argument is owned; both outlive the options.
    explicit GameOptions(GameOptionsTarget& target);
    GameOptions(GameOptionsTarget& target, corvel::ConfigStore& user_store);
    ~GameOptions();
    GameOptions(const GameOptions&) = delete;
    GameOptions& operator=(const GameOptions&) = delete;

    [[nodiscard]] bool full_screen() const;
    [[nodiscard]] bool acceleration_3d() const;
    [[nodiscard]] bool custom_cursors() const;
    [[nodiscard]] int sound_volume() const;  // percent
    [[nodiscard]] int music_volume() const;  // percent

    // Only stored until apply.
    void set_full_screen(bool on);
    void set_acceleration_3d(bool on);
    void set_custom_cursors(bool on);
    // Stored and handed to the target at once.
    void set_sound_volume(int percent);
    void set_music_volume(int percent);

    // Switches the display when full screen or 3-D differ from the store, sets the cursor mode
    // and writes the five values into the store. A switch the target could not make takes the
    // changed value back to the mode in force, so that neither the screen nor the next start
    // sees a mode that failed.
    void apply();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kovra::game
