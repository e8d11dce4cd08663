/*
 * Turns elapsed time into a frame index, and the index into the part of the image to draw. advance
 * moves the time and refreshes the source rectangle, while draw only reads the result. The
 * playing, stopped and paused flags decide whether either of them does anything. The animation has
 * to be set before the play time, because the frame length is worked out from the frame count at
 * that moment, and play does nothing until there is an image.
 */
#include "corvel/controls/animation_spot.h"

#include "corvel/skins/animation_data.h"
#include "corvel/skins/skin.h"

#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/image/image_host.h"
#include "framework/image/transform.h"

#include <algorithm>
#include <cmath>

namespace kovra::corvel {

namespace {

constexpr int kFrameLengthWithoutFrames = 100;

// Without an image host the display counts as 2D, which sends draw down its plain path.
bool display_is_3d()
{
    const Tulo::ImageHost* host = Tulo::GetDefaultImageHost();
    return host && host->IsDisplay3D();
}

int round_half_up(double value) { return static_cast<int>(std::trunc(value + 0.5)); }

}  // namespace

int to_milliseconds(float seconds) { return round_half_up(static_cast<double>(seconds) * 1000.0); }

void AnimationSpot::set_animation(Tulo::Image* image)
{
    std::shared_ptr<AnimationData> frames;
    // The skin knows the frame layout of its images; without a skin the layout is made from the
    // image alone.
    if (Skin* skin = Skin::instance())
        frames = skin->animation(image, false);
    else if (image)
        frames = std::make_shared<AnimationRegularData>(*image);
    set_animation(image, std::move(frames));
}

void AnimationSpot::set_animation(Tulo::Image* image, std::shared_ptr<AnimationData> frames)
{
    m_image = image;
    // A null image drops the frames as well, and the spot then takes an empty size.
    m_animation = image ? std::move(frames) : nullptr;
    // No frame has index -1, so the next update_frame sets the source rectangle even if the index
    // comes out as before. Until then the rectangle is empty.
    m_frame = -1;
    m_source = {};
    set_dimensions(m_animation ? m_animation->frame_size() : math::Dimensions2i());
}

void AnimationSpot::set_play_time(float seconds)
{
    m_play_time = to_milliseconds(seconds);
    const int frames = frame_count();
    // 1000 ms over 8 frames gives 125 ms each. 4 ms over 10 frames rounds to 0 and falls back to
    // 100 ms.
    m_frame_length = frames > 0 ? round_half_up(static_cast<double>(m_play_time) / frames) : 0;
    if (m_frame_length == 0)
        m_frame_length = kFrameLengthWithoutFrames;
}

void AnimationSpot::set_time(float seconds)
{
    // The time is stored without a range check; current_frame does the clamping. The frame is
    // refreshed at once, so a spot that is not playing also shows the new time.
    m_time = to_milliseconds(seconds);
    update_frame();
    update(0.0f);
}

void AnimationSpot::set_alpha(float alpha)
{
    m_color.SetAlpha(std::clamp(round_half_up(static_cast<double>(alpha) * 255.0), 0, 255));
}

// Alpha comes back in steps of 1/255: 0.5 is stored as 128 and read as about 0.502.
float AnimationSpot::alpha() const
{
    return m_color.GetAlpha() == 255 ? 1.0f : static_cast<float>(m_color.GetAlpha()) / 255.0f;
}

void AnimationSpot::set_subpixel_position(math::Point2<float> position)
{
    const float x = std::trunc(position.x());
    const float y = std::trunc(position.y());
    set_position({static_cast<int>(x), static_cast<int>(y)});
    // on_position_changed clears the fraction, so it is stored only after set_position. 10.75
    // splits into 10 and 0.75, and -1.25 into -1 and -0.25, so the sum gives the position back.
    m_subpixel = {position.x() - x, position.y() - y};
}

math::Point2<float> AnimationSpot::subpixel_position() const
{
    return {static_cast<float>(rect().left()) + m_subpixel.x(), static_cast<float>(rect().top()) + m_subpixel.y()};
}

void AnimationSpot::play()
{
    if (!m_image)
        return;
    set_time(0.0f);
    m_playing = true;
    m_stopped = false;
    m_paused = false;
}

void AnimationSpot::stop()
{
    m_playing = false;
    m_stopped = true;
    set_time(0.0f);
}

int AnimationSpot::current_frame() const
{
    if (m_frame_length == 0)
        return 0;
    // Rounding can leave time beyond the last frame: 100 ms over 3 frames makes 33 ms each, and at
    // 99 ms the quotient 3 is clamped to 2. With no frames the upper bound is -1, which the max
    // raises to 0.
    return std::max(0, std::min(m_time / m_frame_length, frame_count() - 1));
}

int AnimationSpot::frame_count() const { return m_animation ? static_cast<int>(m_animation->frame_count()) : 0; }

std::unique_ptr<AnimationSpot> AnimationSpot::clone() const
{
    auto copy = std::make_unique<AnimationSpot>();
    copy->copy_from(*this);
    return copy;
}

void AnimationSpot::copy_from(const AnimationSpot& other)
{
    // The copy starts neither playing nor stopped, so it draws nothing until play or stop is
    // called.
    m_playing = m_stopped = m_paused = false;
    m_play_time = 0;
    m_time = 0;
    m_image = nullptr;
    if (other.m_image) {
        set_animation(other.m_image);
        set_play_time(other.play_time());
    }
    set_loop(other.m_loop);
    if (other.m_additive)
        enable_additive();
    set_draw_factor_a(other.m_angle);
    set_draw_factor_b(other.m_scale);
    set_alpha(other.alpha());
    set_suppressed(other.m_suppressed);
    set_direction(other.m_direction);
    // Comes after set_animation, which would replace these dimensions by the frame size.
    set_dimensions(other.dimensions());
    set_subpixel_position(other.subpixel_position());
}

void AnimationSpot::read_skin(const std::string& path)
{
    Skin* skin = Skin::instance();
    if (!skin)
        return;
    set_position(skin->position(path));
    // Comes before set_play_time, which divides by the frame count loaded here.
    set_animation(skin->image(path));
    set_play_time(skin->float_value(path, "play_time"));
    set_loop(skin->bool_value(path, "loop"));
    if (skin->bool_value(path, "additive"))
        enable_additive();
}

bool AnimationSpot::advance_time(float seconds)
{
    // Each step is rounded on its own: 0.0167 s moves the time by 17 ms, and a step below half a
    // millisecond does not move it.
    const int step = to_milliseconds(seconds);
    if (m_direction == 0) {
        m_time += step;
        // Reaching the play time exactly does not end the pass. With 1000 ms, a step of 17 from
        // 990 gives 1007 and wraps or stops.
        if (m_time > m_play_time) {
            if (!m_loop) {
                set_time(static_cast<float>(m_play_time) / 1000.0f);
                stop();
                return false;
            }
            m_time = 0;  // the overshoot is dropped
        }
    } else {
        m_time -= step;
        if (m_time < 0) {
            if (!m_loop) {
                set_time(0.0f);
                stop();
                return false;
            }
            m_time = m_play_time;
        }
    }
    return true;
}

void AnimationSpot::update_frame()
{
    // Before any frames are known the source rectangle stays as it is.
    if (!m_animation || m_animation->frame_count() == 0)
        return;
    const int frame = current_frame();
    // The rectangle depends on the index alone, so nothing needs doing while the index stays the
    // same.
    if (frame == m_frame)
        return;
    m_frame = frame;
    const math::Rect2i& r = m_animation->frame(static_cast<unsigned>(frame)).source;
    m_source = {r.left(), r.top(), r.width(), r.height()};
}

void AnimationSpot::advance(float seconds)
{
    if (!m_image || !m_playing || m_paused)
        return;
    // When the pass has ended, stop has already rewound the time and refreshed the frame.
    if (advance_time(seconds))
        update_frame();
}

void AnimationSpot::draw(Tulo::Graphics* g)
{
    // A paused spot is still drawn, because pausing leaves m_playing set. A stopped one is drawn
    // only when not suppressed.
    if (!is_visible() || !m_image || !(m_playing || (m_stopped && !m_suppressed)))
        return;
    // The graphics object is shared with whatever is drawn next, so the changed mode, colour and
    // tint flag are put back at the end.
    const Tulo::DrawMode saved_mode = g->GetDrawMode();
    if (m_additive)
        g->SetDrawMode(Tulo::DrawMode::additive);
    const bool tinted = m_color != Tulo::Color(255, 255, 255, 255);
    const Tulo::Color saved_color = g->GetColor();
    const bool saved_tint = g->GetTintImages();
    if (tinted) {
        g->SetColor(m_color);
        g->SetTintImages(true);
    }

    const math::Point2i offset =
        m_animation ? m_animation->frame(static_cast<unsigned>(current_frame())).offset : math::Point2i();
    // On a 2D display the rotation and the sub-pixel fraction are ignored; the scale still applies
    // through a stretched rectangle.
    const bool plain = (m_angle == 0.0f && m_scale == 1.0f && m_subpixel.x() == 0.0f && m_subpixel.y() == 0.0f) ||
                       !display_is_3d();
    const int w = m_source.width;
    const int h = m_source.height;
    if (plain) {
        const int x = rect().left() + offset.x();
        const int y = rect().top() + offset.y();
        if (m_scale == 1.0f) {
            g->DrawImage(m_image, x, y, m_source);
        } else {
            const double s = m_scale;
            // Half of the size lost goes to each side, which keeps the frame centred: width 100 at
            // scale 0.5 is drawn 50 wide, 25 to the right of x.
            const Tulo::Rect dest{x + round_half_up(w * (1.0 - s) / 2.0), y + round_half_up(h * (1.0 - s) / 2.0),
                                  round_half_up(w * s), round_half_up(h * s)};
            g->DrawImage(m_image, dest, m_source);
        }
    } else {
        const math::Point2<float> at = subpixel_position();
        const float fx = static_cast<float>(offset.x()) + at.x();
        const float fy = static_cast<float>(offset.y()) + at.y();
        Tulo::Transform transform;
        transform.Scale(m_scale, m_scale);
        transform.RotateRad(m_angle);
        // Added last, so that the scale and rotation do not affect it. It aims at the frame's
        // centre: a frame 64 wide at 10.25 gives 42.25.
        transform.Translate(fx + static_cast<float>(w) / 2.0f, fy + static_cast<float>(h) / 2.0f);
        g->DrawImageTransformed(m_image, transform, m_source, 0.0f, 0.0f, true);
    }

    g->SetDrawMode(saved_mode);
    if (tinted) {
        g->SetColor(saved_color);
        g->SetTintImages(saved_tint);
    }
}

}  // namespace kovra::corvel
