/*
 * Moves a picture about an area, grows it to full size, waves it, fades it and draws it. Setting a
 * picture supplies the frames, the area and the starting scale, so it has to come before the first
 * path, whose random points depend on the area and the frame size. Each update compares two end
 * times with the game clock to choose between following a path and pausing, then steps growth,
 * animation, wave phase and fading. Drawing turns that state into wavy bands, one translucent
 * frame or the plain animation spot, depending on hardware acceleration.
 */
#include "gui/fouls/ghost.h"

#include "base/config/config_value.h"
#include "base/debug/profiler.h"
#include "corvel/skins/animation_data.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/transform.h"
#include "gui/field/skin_numbers.h"
#include "gui/lib/drawing_functions.h"
#include "gui/view/desktop_context.h"
#include "gui/view/presentation.h"
#include "logic/game/game.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<float> ghost_disappearing_time("game/@ghost_disappearing_time", 1.0f);

// Later than any clock value, so movement set to this end lasts until update replaces it with the
// current time.
constexpr float no_end = std::numeric_limits<float>::infinity();

// Both ends are possible: a draw of 0 gives 0 and a draw of 32767 gives exactly 1.
float ghost_random_fraction()
{
    return static_cast<float>(platform::rand()) / 32767.0f;
}

float frame_area(const corvel::AnimationData& frames)
{
    return static_cast<float>(frames.frame_size().width()) * static_cast<float>(frames.frame_size().height());
}

// The picture shrunk so that a frame takes at most half the rectangle each way; the picture itself
// when a frame is smaller than the rectangle both ways.
std::shared_ptr<Tulo::Image> fitted_picture(const std::shared_ptr<Tulo::Image>& picture, math::Rect2<float> rect,
                                            int rows)
{
    if (!picture)
        return picture;
    const corvel::AnimationRegularData frames(*picture, rows);
    const float fw = static_cast<float>(frames.frame_size().width());
    const float fh = static_cast<float>(frames.frame_size().height());
    // Both sides must be strictly smaller to skip the shrinking: in a rectangle 400 wide, a frame
    // 399 wide can stay as it is, while one 400 wide is brought down to 200 or less.
    if (fw <= 0.0f || fh <= 0.0f || (fw < rect.width() && fh < rect.height()))
        return picture;
    // The smaller factor wins, which keeps the proportions. A frame of 800 by 300 in a rectangle
    // of 400 by 300 gives min(0.25, 0.5) = 0.25, so it becomes 200 by 75. The factor is applied to
    // the whole picture, so the row count still holds.
    const float f = std::min(rect.width() / 2.0f / fw, rect.height() / 2.0f / fh);
    const int w = static_cast<int>(std::lround(static_cast<float>(picture->GetWidth()) * f));
    const int h = static_cast<int>(std::lround(static_cast<float>(picture->GetHeight()) * f));
    // An empty rectangle or a very thin picture can round to 0; the unshrunk picture is used then.
    if (w <= 0 || h <= 0)
        return picture;
    auto fitted = std::make_shared<Tulo::MemoryImage>();
    fitted->SetSize(w, h);
    fitted->ClearToTransparent();
    Tulo::Graphics g(fitted.get());
    g.DrawImage(picture.get(), Tulo::Rect{0, 0, w, h}, Tulo::Rect{0, 0, picture->GetWidth(), picture->GetHeight()});
    return fitted;
}

}  // namespace

Ghost::Ghost(DesktopContext* desktop, float scale_time) : m_desktop(desktop), m_scale_time(scale_time)
{
}

Ghost::~Ghost() = default;

float Ghost::now() const
{
    // Without a desktop or game the clock stands at 0, so a pause with an end above 0 does not run
    // out.
    const logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    return game ? game->play_time() : 0.0f;
}

math::Vector2<float> Ghost::frame_size() const
{
    if (!m_frames)
        return {0.0f, 0.0f};
    return {static_cast<float>(m_frames->frame_size().width()), static_cast<float>(m_frames->frame_size().height())};
}

bool Ghost::is_moving() const
{
    return m_move_end > now();
}

void Ghost::set_image(std::shared_ptr<Tulo::Image> picture, float play_time, math::Vector2<float> a,
                      math::Vector2<float> b, math::Vector2<float> c, int rows)
{
    auto frames = picture ? std::make_shared<corvel::AnimationRegularData>(*picture, rows) : nullptr;
    // This must run before m_frames is replaced, as it needs the old frame's area. Going from 32
    // by 32 to 128 by 128 gives sqrt(1024 / 16384) = 0.25, and with a scale time of 2 seconds the
    // growth speed is 0.75 / 2 = 0.375 per second.
    if (m_frames && frames && frame_area(*frames) > 0.0f) {
        m_scale = std::sqrt(frame_area(*m_frames) / frame_area(*frames));
        m_scale_speed = (1.0f - m_scale) / m_scale_time;
    } else {
        m_scale = 1.0f;
        m_scale_speed = 0.0f;
    }
    m_image = std::move(picture);
    m_frames = frames;
    m_spot.set_animation(m_image.get(), m_frames);
    m_spot.set_loop(true);
    m_spot.set_play_time(play_time);
    m_spot.play();
    m_spot.set_time(ghost_random_fraction() * play_time);
    // Read before the area is set, because only a ghost that had no area yet gets a random
    // position; a later picture leaves it where it is.
    const bool first_area = m_area.empty();
    m_area.set(a, b, c);
    if (first_area)
        m_position = m_area.random_point(frame_size());
    // The old path belonged to the former area. An empty path makes the next moving update build
    // one from the current position.
    m_path.clear();
}

void Ghost::set_image_in_rect(const std::shared_ptr<Tulo::Image>& picture, float play_time, math::Rect2<float> rect,
                              int rows)
{
    set_image(fitted_picture(picture, rect, rows), play_time, {rect.left(), rect.top()}, {rect.right(), rect.top()},
              {rect.right(), rect.bottom()}, rows);
}

void Ghost::set_movement(float speed, float wait_min, float wait_max, unsigned num_points)
{
    m_base_speed = m_speed = speed;
    m_base_wait_min = m_wait_min = wait_min;
    m_base_wait_max = m_wait_max = wait_max;
    m_num_points = num_points;
    m_move_end = no_end;
}

void Ghost::set_speed(float speed)
{
    m_base_speed = m_speed = speed;
    m_move_end = no_end;
}

void Ghost::set_speed_factor(float f)
{
    // A factor of 1 doubles the base speed and -0.5 halves it. With the waits at 0, a pausing
    // ghost sets off at the next update, since its finished path is replaced without a new pause.
    m_speed_factor = f;
    if (f != 0.0f) {
        m_speed = (f + 1.0f) * m_base_speed;
        m_wait_min = m_wait_max = 0.0f;
    } else {
        m_speed = m_base_speed;
        m_wait_min = m_base_wait_min;
        m_wait_max = m_base_wait_max;
    }
    m_move_end = no_end;
}

void Ghost::set_wave(bool on)
{
    m_wave_on = on;
    if (!on)
        return;
    corvel::Skin* skin = corvel::Skin::instance();
    m_segment_height = required_skin_int(skin, wave_skin_path, "segment_height");
    m_wave_speed = required_skin_float(skin, wave_skin_path, "wave_speed");
    m_wave_amplitude_max = required_skin_float(skin, wave_skin_path, "wave_amplitude_max");
    m_wave_stretching = required_skin_float(skin, wave_skin_path, "wave_stretching");
    m_wave_phase = 0.0f;
}

// At first both end times are 0, so unless a setter has started the movement, the first update
// takes the second branch and only builds a path; the position changes from the next update on.
void Ghost::update(float dt)
{
    const ProfileScope scope("DGhost::update()");
    const float time_now = now();
    if (m_move_end > time_now) {
        const float step = m_speed * dt;
        if (m_path.empty())
            make_new_path();
        // Tested before advancing, so a path that this step would finish is replaced or ended
        // first. Without pauses the step then counts on the new path; otherwise the ghost rests at
        // its last position, less than one step short of the end.
        if (m_path.last_key().time <= m_path_time + step) {
            if (m_wait_max <= 0.0f) {
                make_new_path();
            } else {
                m_move_end = time_now;
                // Waits of 1 to 3 seconds and a fraction of 0.5 give a pause of 2 seconds.
                m_wait_end = time_now + m_wait_min + (m_wait_max - m_wait_min) * ghost_random_fraction();
            }
        }
        m_path_time += step;
        if (m_path_time < m_path.last_key().time)
            m_position = m_path.value(m_path_time);
    } else if (m_wait_end <= time_now) {
        m_move_end = no_end;
        make_new_path();
    }

    // Comparing magnitudes serves shrinking as well as growing. At scale 0.25 and speed 0.375, a
    // step of one second gives 0.625; the next would reach the end, so the scale is set to exactly
    // 1. Draw relies on that exact value, and it also keeps the action from being posted again.
    const float s = m_scale_speed * dt;
    if (std::fabs(s) < std::fabs(m_scale - 1.0f)) {
        m_scale += s;
    } else if (m_scale != 1.0f) {
        // Full size reached: the tutorial's ghost lesson waits for this.
        if (logic::Game* game = m_desktop ? m_desktop->game() : nullptr)
            game->post_action(logic::GameAction(logic::GameActionId::ghost_foul));
        m_scale = 1.0f;
    }

    m_spot.advance(dt);
    m_wave_phase += dt * m_wave_speed;
    if (m_disappearing) {
        // Falls evenly from 255: with a fade time of 1 second, a step of 0.1 takes off 25.5. A
        // time of 0 or less removes the ghost at once and avoids the division.
        const float fade_time = ghost_disappearing_time.value();
        m_alpha = fade_time > 0.0f ? std::max(0.0f, m_alpha - dt * 255.0f / fade_time) : 0.0f;
    }
}

void Ghost::make_new_path()
{
    m_path_time = 0.0f;
    // The first key is the present position, so the ghost doesn't jump between paths. It counts
    // towards m_num_points: 2 means a single random target.
    std::vector<math::Vector2<float>> points{m_position};
    for (unsigned i = 1; i < m_num_points; ++i)
        points.push_back(m_area.random_point(frame_size()));
    make_even_speed_path(m_path, points, m_desktop ? m_desktop->tick_seconds() : 0.0f);
}

void Ghost::draw_frame_part(Tulo::Graphics& g, const Tulo::Rect& src, float x, float y) const
{
    lib::draw_image_alpha_f(g, *m_image, {x, y}, static_cast<int>(m_alpha), src);
}

void Ghost::draw_scaled_frame_part(Tulo::Graphics& g, const Tulo::Rect& src, math::Point2<float> centre) const
{
    // The colour and tint flag belong to the caller's graphics and are put back at the end. White
    // leaves the picture's colours alone, so only the alpha has an effect.
    const Tulo::Color colour = g.GetColor();
    const bool tint = g.GetTintImages();
    g.SetColor(Tulo::Color(255, 255, 255, static_cast<int>(m_alpha)));
    g.SetTintImages(true);
    Tulo::Transform transform;
    transform.Scale(m_scale, m_scale);
    transform.Translate(centre.x(), centre.y());
    g.DrawImageTransformed(m_image.get(), transform, src, 0.0f, 0.0f, true);
    g.SetColor(colour);
    g.SetTintImages(tint);
}

void Ghost::draw(Tulo::Graphics& g)
{
    const ProfileScope scope("Ghost::draw()");
    if (!m_image)
        return;
    m_spot.set_draw_factor_b(m_scale);
    const math::Vector2<float> size = frame_size();
    const math::Point2<float> corner{m_position.x() - size.x() / 2.0f, m_position.y() - size.y() / 2.0f};
    const bool hardware = obj_drawer::acceleration_3d();
    if (hardware)
        m_spot.set_subpixel_position(corner);
    else
        m_spot.set_position({static_cast<int>(corner.x()), static_cast<int>(corner.y())});

    const Tulo::Rect frame = m_spot.source_rect();
    const int frame_w = frame.width;
    const int frame_h = frame.height;
    if (m_wave_on && hardware) {
        // A band height of 0 or less would never end the bands: the frame is one band then.
        const int band = m_segment_height > 0 ? m_segment_height : std::max(frame_h, 1);
        // The last band takes what is left: a frame 100 high in bands of 30 gives 30, 30, 30 and
        // 10.
        for (int y = 0; y < frame_h; y += band) {
            const int rows = std::min(band, frame_h - y);
            // The band's top among the rows drawn, which the scale shrinks: a ghost that has just
            // taken the big picture keeps its size and grows, waving, into it.
            const float drawn_y = static_cast<float>(y) * m_scale;
            // Dividing by the scale turns drawn_y back into the frame's own row, so the number of
            // waves over the frame stays the same while it grows. The sideways shift does shrink:
            // an amplitude of 8 at scale 0.25 moves a band by at most 2 pixels.
            const float d = std::sin(drawn_y * m_wave_stretching / m_scale + m_wave_phase) * m_wave_amplitude_max * m_scale;
            const Tulo::Rect part{frame.x, frame.y + y, frame_w, rows};
            const float top = m_position.y() - static_cast<float>(frame_h) * m_scale / 2.0f + drawn_y;
            if (m_scale == 1.0f)
                draw_frame_part(g, part, corner.x() + d, top);
            else
                draw_scaled_frame_part(g, part, {m_position.x() + d, top + static_cast<float>(rows) * m_scale / 2.0f});
        }
        return;
    }
    if (m_alpha != 255.0f && hardware) {
        draw_frame_part(g, frame, m_position.x() - static_cast<float>(frame_w) / 2.0f,
                        m_position.y() - static_cast<float>(frame_h) / 2.0f);
        return;
    }
    m_spot.draw(&g);
}

}  // namespace kovra::game::gui
