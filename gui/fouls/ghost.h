#pragma once
// One flying ghost of the ghost foul. The interface's foul panel keeps small ones drifting about;
// a released one gets the big picture from its renderer, grows to full size over the field,
// waves, and fades out once driven off. The ghost holds movement, growth, animation, wave and
// fading; its owners decide when each operation is called.

#include "gui/field/even_speed_path.h"
#include "gui/field/movement_area.h"

#include "base/math/rect2.h"
#include "corvel/controls/animation_spot.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <limits>
#include <memory>

namespace kovra::game::gui {

class DesktopContext;

class Ghost {
public:
    static constexpr const char* wave_skin_path = "menu/game/interface/fouls/ghost_big/wave";

    // The desktop (not owned) gives the game time and takes the posted action; scale_time is the
    // seconds a new picture takes to grow from the old picture's size to its own.
    Ghost(DesktopContext* desktop, float scale_time);
    ~Ghost();
    Ghost(const Ghost&) = delete;
    Ghost& operator=(const Ghost&) = delete;

    // The picture (a column of rows frames) loops over play_time seconds from a random start; the
    // area becomes the parallelogram a, b, c, a + c - b. With a former picture the ghost keeps its
    // apparent size and grows from there; the first picture also places it at a random point.
    void set_image(std::shared_ptr<Tulo::Image> picture, float play_time, math::Vector2<float> a,
                   math::Vector2<float> b, math::Vector2<float> c, int rows = 1);
    // The picture shrunk to fit a quarter of the rectangle when it is not smaller already, and the
    // rectangle as the area.
    void set_image_in_rect(const std::shared_ptr<Tulo::Image>& picture, float play_time, math::Rect2<float> rect,
                           int rows = 1);
    // Speed in pixels per second, the pause range between paths, and keys per path.
    void set_movement(float speed, float wait_min, float wait_max, unsigned num_points);
    void set_speed(float speed);
    // Not 0: (f + 1) times the base speed without pauses; 0: back to the base values.
    void set_speed_factor(float f);
    void set_wave(bool on);
    void start_disappearing() { m_disappearing = true; }

    // No picture, or faded out.
    [[nodiscard]] bool is_gone() const { return !m_image || m_alpha <= 0.0f; }
    [[nodiscard]] bool is_finished() const { return is_gone(); }

    void update(float dt);
    void draw(Tulo::Graphics& g);

    [[nodiscard]] const std::shared_ptr<Tulo::Image>& image() const { return m_image; }
    // Unscaled size of one frame; (0, 0) without a picture.
    [[nodiscard]] math::Vector2<float> frame_size() const;
    // Where the frame now shown lies in the picture.
    [[nodiscard]] const Tulo::Rect& frame_rect() const { return m_spot.source_rect(); }
    [[nodiscard]] float scale() const { return m_scale; }
    [[nodiscard]] math::Vector2<float> position() const { return m_position; }
    void set_position(math::Vector2<float> position) { m_position = position; }
    [[nodiscard]] float alpha() const { return m_alpha; }
    [[nodiscard]] float speed() const { return m_speed; }
    [[nodiscard]] bool is_disappearing() const { return m_disappearing; }
    [[nodiscard]] bool is_moving() const;
    [[nodiscard]] const Path2& path() const { return m_path; }

private:
    void make_new_path();
    [[nodiscard]] float now() const;
    void draw_frame_part(Tulo::Graphics& g, const Tulo::Rect& src, float x, float y) const;
    // The part of the frame at the ghost's scale, its centre at the point.
    void draw_scaled_frame_part(Tulo::Graphics& g, const Tulo::Rect& src, math::Point2<float> centre) const;

    DesktopContext* m_desktop = nullptr;
    MovementArea m_area;
    std::shared_ptr<Tulo::Image> m_image;
    std::shared_ptr<corvel::AnimationData> m_frames;
    corvel::AnimationSpot m_spot;
    float m_scale = 1.0f;
    math::Vector2<float> m_position{0.0f, 0.0f};
    float m_speed = 0.0f;
    float m_scale_speed = 0.0f;
    float m_scale_time = 0.0f;
    float m_wait_min = 0.0f;
    float m_wait_max = 0.0f;
    float m_move_end = 0.0f;
    float m_wait_end = 0.0f;
    Path2 m_path;
    float m_path_time = 0.0f;
    unsigned m_num_points = 2;
    float m_base_speed = 0.0f;
    float m_base_wait_min = 0.0f;
    float m_base_wait_max = 0.0f;
    float m_speed_factor = 0.0f;
    bool m_wave_on = false;
    int m_segment_height = 0;
    float m_wave_speed = 0.0f;
    float m_wave_amplitude_max = 0.0f;
    float m_wave_stretching = 0.0f;
    float m_wave_phase = 0.0f;
    bool m_disappearing = false;
    float m_alpha = 255.0f;
};

}  // namespace kovra::game::gui
