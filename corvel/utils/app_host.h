#pragma once
// What corvel's screens, controls and sounds ask of the application that runs them: the window's
// size, the frame time, the clock, the cursor, the display mode, the widget tree and the sound
// levels. The owner that has the application makes one and hands it to what it creates; a null
// host means there is no application (tests, tools).

#include "base/math/dimensions2.h"
#include "framework/framework_fwd.h"

#include <cstdint>

namespace kovra::corvel {

class AppHost {
public:
    // The application must outlive the host.
    explicit AppHost(Tulo::TuloAppBase& app) : m_app(app) {}

    // The main window's client size in pixels.
    [[nodiscard]] math::Dimensions2i window_size() const;
    // Milliseconds of the application's clock.
    [[nodiscard]] std::uint32_t now() const;
    [[nodiscard]] bool is_display_3d() const;
    void switch_screen(bool windowed, bool acceleration_3d);

    // The framework's developer keys are on (Ctrl+Alt+K).
    [[nodiscard]] bool developer_keys_on() const;

    [[nodiscard]] int cursor_kind() const;
    void set_cursor_kind(int kind);
    void set_custom_cursors(bool on);

    // Null before the window has them.
    [[nodiscard]] Tulo::WidgetManager* widgets() const;
    [[nodiscard]] Tulo::DDInterface* display() const;
    [[nodiscard]] Tulo::AppSoundLevels& sound_levels() const;

    // The whole application, for the few screens that steer its loop or its demo.
    [[nodiscard]] Tulo::TuloAppBase& application() const { return m_app; }

private:
    Tulo::TuloAppBase& m_app;
};

}  // namespace kovra::corvel
