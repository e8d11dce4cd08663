#pragma once
// The rain of a rain presentation: drops fall at a slant and splash where the presentation's
// picture (the landing mask) is opaque, each opaque pixel chosen in proportion to its alpha; the
// rain alternates between raining and dry spells, and while it rains it drives a darkening of
// the level lighting (fade in, follow the intensity curve, fade out). All drops are drawn in one
// batch. Random numbers come from platform::rand in a fixed order, so a seed replays the rain.

#include "base/math/point2.h"
#include "gui/lib/image_cache.h"
#include "gui/lib/images_from_one_texture_drawer.h"
#include "logic/objects_data/presentation_data_outputs.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>

namespace kovra::game::gui {

namespace lighting {
class Darkening;
}

class RainDrawer {
public:
    enum DarkeningState : int { darking_not_exists = 0, darking_increasing = 1, darking_animation = 2, darking_decreasing = 3 };

    struct Drop {
        Drop();
        ~Drop();
        int state = 0;  // 0 falling, 1 splashing
        math::Point2<float> start;
        math::Point2<float> direction;  // (cos a, sin a)
        float travelled = 0.0f;
        float path_length = 0.0f;
        float speed = 0.0f;
        float angle = 0.0f;
        std::unique_ptr<corvel::AnimationSpot> splash;
    };

    // Builds the landing points from the mask placed at origin and the darkening curve, and
    // starts raining. Without a mask there are no landing points and no drop is ever spawned.
    RainDrawer(std::shared_ptr<Tulo::Image> landing_mask, math::Point2<float> origin, const logic::RainData& data);
    ~RainDrawer();
    RainDrawer(const RainDrawer&) = delete;
    RainDrawer& operator=(const RainDrawer&) = delete;

    // A new darkening of the data's picture at intensity 0 (none without a picture); the state
    // stays as it is.
    void create_darkening();
    // Releases the darkening; state 0.
    void remove_darkening();
    [[nodiscard]] const std::shared_ptr<lighting::Darkening>& darkening() const { return m_darkening; }

    // Spell timer, darkening, spawning, then the drops' motion.
    void update(float dt);
    // Every drop in one batch, then the debug lines when "debug/@debug_out" is set.
    void draw(Tulo::Graphics& g);

    [[nodiscard]] bool raining() const { return m_raining; }
    [[nodiscard]] float time_left() const { return m_time_left; }
    [[nodiscard]] DarkeningState darkening_state() const { return m_darkening_state; }
    [[nodiscard]] const std::list<std::shared_ptr<Drop>>& drops() const { return m_drops; }
    // Cumulative alpha weight -> landing point; the last key is the total weight.
    [[nodiscard]] const std::map<std::uint64_t, math::Point2<int>>& landing_points() const { return m_landing_points; }
    [[nodiscard]] const std::map<float, float>& darkening_curve() const { return m_darkening_curve; }
    [[nodiscard]] static const char* darkening_state_name(DarkeningState state);

private:
    void build_landing_points();
    void build_darkening_curve();
    void set_raining(bool on);
    void control_darkening(float dt);
    void spawn_drop();
    [[nodiscard]] math::Point2<int> random_landing_point() const;
    [[nodiscard]] Tulo::Image* image(const std::string& path);
    void draw_debug(Tulo::Graphics& g) const;

    std::shared_ptr<Tulo::Image> m_landing_mask;
    math::Point2<float> m_origin;
    logic::RainData m_data;
    lib::ImageCache m_images;
    std::list<std::shared_ptr<Drop>> m_drops;
    float m_spawn_accumulator = 0.0f;
    std::map<std::uint64_t, math::Point2<int>> m_landing_points;
    ImagesFromOneTextureDrawer m_images_drawer;
    bool m_raining = false;
    float m_time_left = 0.0f;
    std::shared_ptr<lighting::Darkening> m_darkening;
    DarkeningState m_darkening_state = darking_not_exists;
    std::map<float, float> m_darkening_curve;
    float m_curve_start = 0.0f;
    float m_curve_end = 1.0f;
    float m_animation_time = 0.0f;
    bool m_reported_bad_angle = false;
    bool m_reported_no_landing_points = false;
};

}  // namespace kovra::game::gui
