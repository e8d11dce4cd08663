#pragma once
// A full-screen series of logos: each fades in, stays, fades out, then the next follows. When the
// list is used up, or a key or the select button is pressed while skipping is allowed, the
// finishing callback runs once; the owner decides there what comes next (the screen does not
// pop itself). The timer runs by a fixed step on updates that follow a drawing pass, so a logo
// is never skipped over by a slow frame.

#include "corvel/controls/control.h"
#include "corvel/screens/corvel_basic_screen.h"

#include "framework/image/color.h"
#include "framework/framework_fwd.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {

class LogoFaderObject {
public:
    virtual ~LogoFaderObject() = default;
    // alpha 0 (invisible) to 1 (fully shown).
    virtual void draw(Tulo::Graphics* g, float alpha) = 0;
};

// A still picture stretched over the whole application area.
class ImageLogoFaderObject : public LogoFaderObject {
public:
    ImageLogoFaderObject(std::shared_ptr<Tulo::Image> image, int width, int height);
    void draw(Tulo::Graphics* g, float alpha) override;

private:
    std::shared_ptr<Tulo::Image> m_image;
    int m_width;
    int m_height;
};

// A movie coming out of black. Without a movie player (see FlashWidget) it shows black.
class FlashLogoFaderObject : public LogoFaderObject {
public:
    FlashLogoFaderObject(const std::string& movie_path, int width, int height);
    ~FlashLogoFaderObject() override;
    void draw(Tulo::Graphics* g, float alpha) override;
    // Whether the movie started (never without a player): callers use a picture instead.
    [[nodiscard]] bool is_playing() const { return m_playing; }

private:
    class Fader;
    std::unique_ptr<Tulo::FlashWidget> m_movie;
    std::unique_ptr<Fader> m_fader;
    bool m_playing = false;
};

class LogoFaderScreen : public BasicScreen {
public:
    enum State : int { idle = 0, fading_in = 1, showing = 2, fading_out = 3 };

    // Covers the application's area (640 x 480 without an application), black behind the logos.
    explicit LogoFaderScreen(ScreenSystem* system);
    ~LogoFaderScreen() override;

    void set_show_time(float seconds) { m_show_time = seconds; }
    void set_fade_time(float seconds) { m_fade_time = seconds; }
    // The seconds one drawn update takes off the timer (the game gives its update tick).
    void set_time_step(float seconds) { m_time_step = seconds; }
    void set_background_color(const Tulo::Color& color);
    // Runs once when the series ends or is skipped.
    void set_on_finished(std::function<void()> callback) { m_on_finished = std::move(callback); }
    void set_skippable(bool skippable) { m_skippable = skippable; }
    void add_image_logo(std::shared_ptr<Tulo::Image> image);
    void add_logo(std::shared_ptr<LogoFaderObject> logo);

    // Ends the series at once when skipping is allowed.
    void skip();
    void on_calculate() override;
    // The root control's drawing: the background, then the current logo at its alpha.
    void on_screen_control_draw(Tulo::Graphics* g) override;

    [[nodiscard]] Control& root_control();
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] float timer() const { return m_timer; }
    [[nodiscard]] std::size_t logo_count() const { return m_logos.size(); }
    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }

private:
    class CancelControl;
    void finish();

    int m_width;
    int m_height;
    std::deque<std::shared_ptr<LogoFaderObject>> m_logos;
    std::shared_ptr<Tulo::MemoryImage> m_background;
    float m_show_time = 2.0f;
    float m_fade_time = 2.0f;
    float m_timer = 0.0f;
    bool m_drawn = true;
    State m_state = idle;
    bool m_skippable = true;
    float m_time_step = 0.032f;
    std::function<void()> m_on_finished;
    bool m_finished = false;  // the callback ran for this series
    std::unique_ptr<CancelControl> m_cancel;
};

}  // namespace kovra::corvel
