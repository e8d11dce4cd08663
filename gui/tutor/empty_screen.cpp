#include "gui/tutor/empty_screen.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "corvel/screens/screen_capture.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "corvel/utils/app_host.h"
#include "framework/image/graphics.h"
#include "framework/display/display_interface.h"
#include "framework/image/memory_image.h"
#include "framework/surface/dd_image.h"
#include "gui/session/game_screen_system.h"
#include "gui/tutor/image_outlines.h"
#include "gui/tutor/tutor.h"
#include "gui/tutor/tutor_tooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kovra::game::gui {

namespace {

const char* const empty_screen_path = "menu/empty_screen";
// Seconds after the overlay comes up during which the player's input still goes to the screen
// below: a press a person was making as the lesson opened is not theirs to read yet. While a
// button is held the overlay waits longer, up to the limit: a drag begun in that moment (a key
// turned, a pipe carried) is played to its release.
constexpr float input_grace_time = 0.4f;
constexpr float input_grace_limit = 8.0f;

std::shared_ptr<Tulo::MemoryImage> overlay_image(int width, int height)
{
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    image->SetSize(width, height);
    return image;
}

}  // namespace

EmptyScreen::EmptyScreen(ScreenSystem* system, Tutor* tutor, int alpha)
    : BasicScreen(system, empty_screen_path), m_tutor(tutor)
{
    if (corvel::Skin* skin = corvel::Skin::instance()) {
        std::string type;
        if (skin->try_string_value(empty_screen_path, "fading_screen_below_type", type) &&
            type == "fading_to_black_and_white")
            m_fade_type = FadeType::black_and_white;
        m_fade_time = skin->float_value(std::string(empty_screen_path) + "/fading_to_black_and_white", "time", 1.0f);
    }
    // The overlay dims by its own layer; the modal shade would dim a second time.
    set_shade_alpha(0.0f);
    // It takes no input until its grace is over (on_calculate).
    control().set_enabled(false);
    // Without a size in the skin the overlay covers the screen, so that its tooltips are drawn.
    if (control().dimensions() == math::Dimensions2i{0, 0}) {
        control().set_position({0, 0});
        control().set_dimensions(corvel::Skin::screen_dimensions());
    }
    auto* top = system ? dynamic_cast<corvel::BasicScreen*>(system->top_screen()) : nullptr;
    m_below = top;
    if (top)
        m_top_position = top->control().position();
    else
        report_expectation("screen");
    const math::Dimensions2i size = dimensions();
    if (m_fade_type == FadeType::dark_layer) {
        m_dark_layer = overlay_image(size.width(), size.height());
        std::fill_n(m_dark_layer->GetBits(), static_cast<std::size_t>(size.width()) * size.height(),
                    static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24);
        m_dark_layer->MarkBitsChanged();
    } else if (top) {
        capture_screen_below(*top);
    }
}

EmptyScreen::~EmptyScreen()
{
    for (const auto& item : m_items)
        item->detach();
}

void EmptyScreen::capture_screen_below(corvel::BasicScreen& top)
{
    ProfileScope scope("fading_to_black_and_white init");
    // The screen below drawn into the display's frame, then that frame copied: the copies have the
    // frame's size. Without a display they stay the screen's size and empty.
    math::Dimensions2i size = corvel::Skin::screen_dimensions();
    const corvel::AppHost* app = app_host();
    Tulo::DDImage* frame = app && app->display() ? app->display()->GetFrameImage() : nullptr;
    if (frame) {
        Tulo::Graphics g(frame);
        if (m_tutor)
            m_tutor->set_copying_screen(true);
        top.control().draw_at(&g, 0, 0);
        if (m_tutor)
            m_tutor->set_copying_screen(false);
        size = app->window_size();
    }
    m_color_image = overlay_image(size.width(), size.height());
    if (frame)
        corvel::capture_screen(*app, *m_color_image);
    m_gray_image = overlay_image(size.width(), size.height());
    const std::uint32_t* colour = m_color_image->GetBits();
    std::uint32_t* gray = m_gray_image->GetBits();
    for (std::size_t i = 0, n = static_cast<std::size_t>(size.width()) * size.height(); i < n; ++i) {
        const std::uint32_t p = colour[i];
        const std::uint32_t v = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
        gray[i] = 0xFF000000u | (v << 16) | (v << 8) | v;
    }
    m_gray_image->MarkBitsChanged();
    for (const auto& item : m_items)
        keep_bright(*item);
}

void EmptyScreen::add_item(const std::shared_ptr<TutorTooltip>& item)
{
    if (!item)
        return;
    control().attach_to(item.get());
    m_items.push_back(item);
    keep_bright(*item);
}

// The tooltip's region, when it has a mask, stays bright: cut out of the dark layer, or copied in
// colour into the black-and-white copy.
void EmptyScreen::keep_bright(const TutorTooltip& item)
{
    const TutorRegion& region = item.region();
    if (!region.mask)
        return;
    if (m_fade_type == FadeType::dark_layer && m_dark_layer) {
        cut_out_alpha(*m_dark_layer, region.position, *region.mask);
        m_dark_layer->MarkBitsChanged();
    } else if (m_fade_type == FadeType::black_and_white && m_gray_image && m_color_image) {
        copy_under_mask(*m_gray_image, *m_color_image, region.position, *region.mask);
    }
}

void EmptyScreen::on_calculate()
{
    BasicScreen::on_calculate();
    const ScreenSystem* system = screen_system();
    const float dt = system ? static_cast<float>(static_cast<double>(system->tick_time()) / 1000.0) : 0.0f;
    if (!m_armed) {
        m_shown_time += dt;
        const bool held = m_tutor && m_tutor->mouse_button_held();
        m_press_played = m_press_played || held;
        if ((m_shown_time >= input_grace_time && !held) || m_shown_time >= input_grace_limit) {
            m_armed = true;
            control().set_enabled(true);
            if (m_tutor)
                m_tutor->arm_lesson();
            // The copies of the screen as it stood when the lesson came miss what the press did:
            // taken again, they fade in from its colours as the overlay's copies do.
            const ScreenSystem* stack = screen_system();
            if (m_press_played && m_fade_type == FadeType::black_and_white && m_below && stack &&
                stack->contains(m_below)) {
                capture_screen_below(*m_below);
                m_alpha = 0.0f;
            }
        }
    }
    const bool any_enabled =
        std::any_of(m_items.begin(), m_items.end(), [](const auto& item) { return item->is_enabled(); });
    // The queued pop runs before the next step; the flag keeps a step in between from ending twice.
    if (!any_enabled && !m_ended) {
        m_ended = true;
        if (corvel::ScreenSystem* stack = corvel::BasicScreen::screen_system())
            stack->request_pop_screen();
        if (m_tutor)
            m_tutor->end_lesson();
    }
    if (m_fade_type == FadeType::black_and_white)
        m_alpha = std::min(255.0f, m_alpha + dt * 255.0f / m_fade_time);
}

void EmptyScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    if (!g)
        return;
    if (m_fade_type == FadeType::dark_layer) {
        if (m_dark_layer)
            g->DrawImage(m_dark_layer.get(), 0, 0);
        return;
    }
    if (!m_color_image || !m_gray_image)
        return;
    // A press made as the lesson came plays on below: the game shows as it plays.
    if (!m_armed && m_tutor && m_tutor->mouse_button_held())
        return;
    const math::Point2i own = control().position();
    const int x = m_top_position.x() - own.x(), y = m_top_position.y() - own.y();
    g->DrawImage(m_color_image.get(), x, y);
    g->PushState();
    g->SetTintImages(true);
    g->SetColor(Tulo::Color(255, 255, 255, static_cast<int>(m_alpha)));
    g->DrawImage(m_gray_image.get(), x, y);
    g->PopState();
}

void copy_under_mask(Tulo::MemoryImage& destination, Tulo::MemoryImage& source, math::Point2i position,
                     Tulo::MemoryImage& mask)
{
    if (destination.GetWidth() != source.GetWidth() || destination.GetHeight() != source.GetHeight()) {
        report_expectation("image_size(image_dst) == image_size(image_src)");
        return;
    }
    const int width = destination.GetWidth(), height = destination.GetHeight();
    const int x0 = std::max(0, position.x()), y0 = std::max(0, position.y());
    const int x1 = std::min(width, position.x() + mask.GetWidth());
    const int y1 = std::min(height, position.y() + mask.GetHeight());
    std::uint32_t* dst = destination.GetBits();
    const std::uint32_t* src = source.GetBits();
    const std::uint32_t* m = mask.GetBits();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t a = m[(y - position.y()) * mask.GetWidth() + (x - position.x())] >> 24;
            std::uint32_t& d = dst[y * width + x];
            const std::uint32_t s = src[y * width + x];
            if (a == 0)
                continue;
            if (a == 255) {
                d = s;
                continue;
            }
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t dc = (d >> shift) & 0xFF, sc = (s >> shift) & 0xFF;
                out |= (((dc * (255 - a) + sc * a) >> 8) & 0xFF) << shift;
            }
            d = out;
        }
    destination.MarkBitsChanged();
}

}  // namespace kovra::game::gui
