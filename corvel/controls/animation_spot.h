#pragma once
// A spot that plays a frame animation cut from one image (a sprite sheet): the frame layout
// comes from the main skin (Skin::animation), the timing from the spot. Times are whole
// milliseconds; a pass runs forward or backward, once or looping, and can be drawn additive,
// tinted, rotated, scaled or at a sub-pixel position.

#include "corvel/controls/basic_spot.h"

#include "framework/image/color.h"
#include "framework/image/rect.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::corvel {

class AnimationData;

class AnimationSpot : public BasicSpot {
public:
    AnimationSpot() = default;

    // The image (not owned) and its frame layout; the spot takes the frame size. Time, play
    // time and the flags stay as they are.
    void set_animation(Tulo::Image* image);
    // The image with a frame layout of the caller's own (an image shared by users that cut it
    // differently).
    void set_animation(Tulo::Image* image, std::shared_ptr<AnimationData> frames);
    [[nodiscard]] Tulo::Image* image() const { return m_image; }
    [[nodiscard]] const std::shared_ptr<AnimationData>& animation_data() const { return m_animation; }

    // The length of one pass; the frame length follows from the frame count loaded now (100 ms
    // while there are no frames, or when it rounds to 0).
    void set_play_time(float seconds);
    [[nodiscard]] float play_time() const { return static_cast<float>(m_play_time) / 1000.0f; }
    void set_time(float seconds);
    [[nodiscard]] float time() const { return static_cast<float>(m_time) / 1000.0f; }
    [[nodiscard]] int time_ms() const { return m_time; }
    [[nodiscard]] int frame_length_ms() const { return m_frame_length; }

    void set_loop(bool loop) { m_loop = loop; }
    [[nodiscard]] bool is_looping() const { return m_loop; }
    void enable_additive() { m_additive = true; }
    [[nodiscard]] bool is_additive() const { return m_additive; }
    // Whether a stopped animation stays hidden (the default).
    void set_suppressed(bool suppressed) { m_suppressed = suppressed; }
    [[nodiscard]] bool is_suppressed() const { return m_suppressed; }
    // 0 forward, 1 backward; anything else is taken as forward.
    void set_direction(int direction) { m_direction = direction == 1 ? 1 : 0; }
    [[nodiscard]] int direction() const { return m_direction; }
    // Rotation in radians, and a uniform scale.
    void set_draw_factor_a(float radians) { m_angle = radians; }
    [[nodiscard]] float draw_factor_a() const { return m_angle; }
    void set_draw_factor_b(float scale) { m_scale = scale; }
    [[nodiscard]] float draw_factor_b() const { return m_scale; }
    void set_color(const Tulo::Color& color) { m_color = color; }
    [[nodiscard]] Tulo::Color& color() { return m_color; }
    // 0..1, stored as trunc(a x 255 + 0.5) clamped to 0..255.
    void set_alpha(float alpha);
    [[nodiscard]] float alpha() const;
    // Places the spot at the whole part and keeps the fraction for the transformed draw.
    void set_subpixel_position(math::Point2<float> position);
    [[nodiscard]] math::Point2<float> subpixel_position() const;

    // Rewinds and plays (nothing without an image); stop rewinds and, suppressed, hides.
    void play();
    void stop();
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    [[nodiscard]] bool is_playing() const { return m_playing && !m_paused; }
    [[nodiscard]] bool is_stopped() const { return m_stopped; }

    // min(time / frame length, frame count - 1); 0 while the frame length is 0.
    [[nodiscard]] int current_frame() const;
    [[nodiscard]] int frame_count() const;
    [[nodiscard]] const Tulo::Rect& source_rect() const { return m_source; }

    // A copy in the new state with this spot's image, timing and look (the colour's alpha only).
    [[nodiscard]] virtual std::unique_ptr<AnimationSpot> clone() const;
    void copy_from(const AnimationSpot& other);
    // Position, image resource, "play_time", "loop" and "additive" of the skin path.
    void read_skin(const std::string& path);

    void draw(Tulo::Graphics* g) override;
    void advance(float seconds) override;
    void on_position_changed() override { m_subpixel = {0.0f, 0.0f}; }

private:
    // Moves the time on; false when a pass that does not loop has ended (the spot then stopped).
    bool advance_time(float seconds);
    void update_frame();

    Tulo::Image* m_image = nullptr;
    std::shared_ptr<AnimationData> m_animation;
    int m_time = 0;
    int m_play_time = 0;
    int m_frame_length = 0;
    Tulo::Rect m_source;
    int m_frame = -1;
    bool m_playing = false;
    bool m_stopped = false;
    bool m_paused = false;
    bool m_loop = false;
    bool m_additive = false;
    bool m_suppressed = true;
    int m_direction = 0;
    float m_angle = 0.0f;
    float m_scale = 1.0f;
    Tulo::Color m_color{255, 255, 255, 255};
    math::Point2<float> m_subpixel{0.0f, 0.0f};
};

// trunc(seconds x 1000 + 0.5): how the spots turn seconds into whole milliseconds.
[[nodiscard]] int to_milliseconds(float seconds);

}  // namespace kovra::corvel
