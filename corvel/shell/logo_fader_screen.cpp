/*
 * Plays a queue of logos through a state machine split between update and drawing. on_calculate
 * takes one step off the timer, and only after a draw has set m_drawn; on_screen_control_draw
 * paints the front logo and, once the timer has run out, moves to the next state. The queue
 * running dry and a skip both end in finish, which lets the callback through once until add_logo
 * opens a new series.
 */
#include "corvel/shell/logo_fader_screen.h"

#include "corvel/screens/corvel_screen_system.h"
#include "corvel/screens/screen_control.h"
#include "corvel/utils/app_host.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/flash_widget.h"

namespace kovra::corvel {

namespace {

int alpha_byte(float alpha)
{
    // The added half rounds to the nearest byte: 0.5 gives 128 and 1.0 gives 255. Callers keep
    // alpha within 0 to 1.
    return static_cast<int>(alpha * 255.0f + 0.5f);
}

// A picture over the whole area of the destination, ignoring the context's translation and clip.
void draw_over_area(Tulo::Graphics* g, Tulo::Image* image, int width, int height, float alpha, bool stretch)
{
    if (!g || !image || !g->GetDestination())
        return;
    Tulo::Graphics whole(g->GetDestination());
    whole.SetClipRect(0, 0, width, height);
    whole.SetQuickStretch(true);
    whole.SetTintImages(true);
    whole.SetColor(Tulo::Color(255, 255, 255, alpha_byte(alpha)));
    const Tulo::Rect source{0, 0, image->GetWidth(), image->GetHeight()};
    if (stretch)
        whole.DrawImage(image, Tulo::Rect{0, 0, width, height}, source);
    else
        whole.DrawImage(image, 0, 0);
}

std::shared_ptr<Tulo::MemoryImage> filled_image(int width, int height, const Tulo::Color& color)
{
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->SetSize(width, height);  // transparent black, which an opaque fill then writes over whole
    Tulo::Graphics g(image.get());
    g.SetColor(color);
    g.FillRect(0, 0, width, height);
    return image;
}

}  // namespace

ImageLogoFaderObject::ImageLogoFaderObject(std::shared_ptr<Tulo::Image> image, int width, int height)
    : m_image(std::move(image)), m_width(width), m_height(height)
{
}

void ImageLogoFaderObject::draw(Tulo::Graphics* g, float alpha)
{
    draw_over_area(g, m_image.get(), m_width, m_height, alpha, true);
}

// A black cover over the movie, as opaque as the movie is not yet shown.
class FlashLogoFaderObject::Fader : public Tulo::Widget {
public:
    Fader(int width, int height) : cover(filled_image(width, height, Tulo::Color(0, 0, 0, 255))) {}
    void Paint(Tulo::Graphics* g) override { draw_over_area(g, cover.get(), mWidth, mHeight, 1.0f - alpha, false); }

    float alpha = 0.0f;
    std::shared_ptr<Tulo::MemoryImage> cover;
};

FlashLogoFaderObject::FlashLogoFaderObject(const std::string& movie_path, int width, int height)
    : m_movie(std::make_unique<Tulo::FlashWidget>(0, nullptr)), m_fader(std::make_unique<Fader>(width, height))
{
    m_movie->SetBounds(0, 0, width, height);
    m_playing = m_movie->PlayMovie(movie_path);
    m_fader->SetBounds(0, 0, width, height);
    m_movie->InsertChild(m_fader.get());
}

FlashLogoFaderObject::~FlashLogoFaderObject()
{
    // The movie was given the fader as a raw pointer, and m_fader is destroyed before m_movie, so
    // it must be detached while both still exist.
    m_movie->DetachChild(m_fader.get());
}

void FlashLogoFaderObject::draw(Tulo::Graphics* g, float alpha)
{
    m_fader->alpha = alpha;
    // The movie goes first and the cover over it: at alpha 0.25 the black lies on top at 0.75
    // opacity.
    m_movie->Paint(g);
    m_fader->Paint(g);
}

// Hears select presses and key presses, and lets them go on (it captures nothing).
class LogoFaderScreen::CancelControl : public Control {
public:
    CancelControl(Control* parent, std::function<void()> callback)
        : Control(parent, std::string()), m_callback(std::move(callback))
    {
    }
    EventAccepted accepts(const events::Event& event) override
    {
        return event.kind() == EventKind::select_press || event.kind() == EventKind::key_press;
    }
    EventHandled handle(const events::Event&) override
    {
        if (m_callback)
            m_callback();
        return false;
    }

private:
    std::function<void()> m_callback;
};

namespace {

// The window's size; 640 x 480 without an application.
math::Dimensions2i logo_fader_size(const AppHost* app)
{
    return app ? app->window_size() : math::Dimensions2i{640, 480};
}

}  // namespace

LogoFaderScreen::LogoFaderScreen(ScreenSystem* system)
    : BasicScreen(system, std::string()),
      m_width(logo_fader_size(app_host()).width()),
      m_height(logo_fader_size(app_host()).height()),
      m_background(filled_image(m_width, m_height, Tulo::Color(0, 0, 0, 255)))
{
    m_cancel = std::make_unique<CancelControl>(&control(), [this] { skip(); });
    control().set_position({0, 0});
    control().set_dimensions({m_width, m_height});
    m_cancel->set_position({0, 0});
    m_cancel->set_dimensions({m_width, m_height});
}

LogoFaderScreen::~LogoFaderScreen()
{
    m_cancel.reset();
}

Control& LogoFaderScreen::root_control()
{
    return control();
}

void LogoFaderScreen::set_background_color(const Tulo::Color& color)
{
    m_background = filled_image(m_width, m_height, color);
}

void LogoFaderScreen::add_image_logo(std::shared_ptr<Tulo::Image> image)
{
    add_logo(std::make_shared<ImageLogoFaderObject>(std::move(image), m_width, m_height));
}

void LogoFaderScreen::add_logo(std::shared_ptr<LogoFaderObject> logo)
{
    m_logos.push_back(std::move(logo));
    m_finished = false;  // a new series
}

void LogoFaderScreen::finish()
{
    // Once per series: the owner's "go on" must not be asked for on every later update.
    if (m_finished)
        return;
    // Set before the callback runs, so a callback that calls skip does not come back here, and one
    // that adds logos leaves the flag cleared for the new series.
    m_finished = true;
    if (m_on_finished)
        m_on_finished();
}

void LogoFaderScreen::skip()
{
    if (!m_skippable)
        return;
    m_logos.clear();
    finish();
}

void LogoFaderScreen::on_calculate()
{
    BasicScreen::on_calculate();
    if (m_logos.empty()) {
        finish();
        return;
    }
    if (!m_drawn)
        return;
    m_drawn = false;
    // m_drawn starts out true, so the first update with a logo queued begins the fade without
    // waiting for a draw.
    if (m_state == idle) {
        m_state = fading_in;
        m_timer = m_fade_time;
    }
    // With the default fade of 2.0 and step of 0.032, 62 steps leave 0.016 and the 63rd takes the
    // timer below zero, so a fade lasts 63 counted updates.
    m_timer -= m_time_step;
    // The next step waits for a draw to set m_drawn again, so the repaint has to be requested
    // here.
    control().mark_dirty();
}

void LogoFaderScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    m_drawn = true;
    if (g && m_background)
        g->DrawImage(m_background.get(), 0, 0);
    if (m_state == idle || m_logos.empty())
        return;
    // With 0.5 left of a 2.0 fade, done is 0.75: alpha is 0.75 fading in and 0.25 fading out. A
    // fade time of zero counts as complete, which avoids the division.
    const float done = m_fade_time > 0.0f ? (m_fade_time - m_timer) / m_fade_time : 1.0f;
    float alpha = m_state == fading_in ? done : m_state == fading_out ? 1.0f - done : 1.0f;
    // The timer may end below zero: at -0.016 of 2.0, done is 1.008. Fading in is cut to 1 here,
    // and fading out falls below zero and draws nothing.
    if (alpha > 1.0f)
        alpha = 1.0f;
    if (alpha > 0.0f)
        m_logos.front()->draw(g, alpha);
    // The state changes after the logo is painted, so its last step is still shown. Each new state
    // starts from its full time; the overshoot is not carried over.
    if (m_timer > 0.0f)
        return;
    switch (m_state) {
    case fading_in:
        m_state = showing;
        m_timer = m_show_time;
        break;
    case showing:
        m_state = fading_out;
        m_timer = m_fade_time;
        break;
    case fading_out:
        m_logos.pop_front();
        if (m_logos.empty()) {
            // The state is idle before the callback runs, so logos added there start with a fresh
            // fade-in on the next counted update.
            m_state = idle;
            finish();
        } else {
            m_state = fading_in;
            m_timer = m_fade_time;
        }
        break;
    case idle:
        break;
    }
}

}  // namespace kovra::corvel
