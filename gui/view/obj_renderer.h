#pragma once
// The renderer of one level object: it tells its object drawer which presentation to draw, where
// and how, and adds what belongs to the object rather than to the picture: its shadow (drawn under
// the objects of its plane and level), the animated light of a switched-on light source with the
// lighting factor the level lighting reads, the hint's tips lights, the action that says its
// animation has stopped, the building of its caches before play, and its hit-test shape.

#include "base/math/point2.h"
#include "gui/view/basic_renderer.h"
#include "gui/view/curve_value.h"
#include "gui/view/obj_drawer.h"
#include "logic/geometry/shape.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <limits>
#include <map>
#include <memory>
#include <string>

namespace kovra::game::logic {
class LightSourcePresentationData;
class MaterialObj;
class PresentationData;
}  // namespace kovra::game::logic

namespace kovra::game::gui {

// Time -> value keys of a light-source animation's lighting (evaluated with curve_value).
using LightingCurve = std::map<float, float>;

class BasicObjRenderer : public BasicGameRenderer {
public:
    // Takes the object's plane index and level as its order keys.
    BasicObjRenderer(DesktopContext* desktop, std::weak_ptr<logic::MaterialObj> obj);

    // Finished once the object has gone.
    [[nodiscard]] bool is_finished() const override { return m_obj.expired(); }
    void draw_under(Tulo::Graphics*) override {}
    // Refreshes the order keys from the object's position.
    void update(float dt) override;
    [[nodiscard]] std::weak_ptr<logic::MaterialObj> rendered_obj() const override { return m_obj; }
    [[nodiscard]] bool visible_in_pause() const override { return true; }

protected:
    std::weak_ptr<logic::MaterialObj> m_obj;
};

// Plays one light-source animation: an image strip (a spot) or an a3d animation at the light's
// fire point, counting the cycles it completes.
class LightSourceAnimator {
public:
    LightSourceAnimator();
    ~LightSourceAnimator();

    void release();
    // The current time of the playing animation (the a3d one within its cycle); 0 without.
    [[nodiscard]] float current_time() const;
    void draw(Tulo::Graphics& g);
    [[nodiscard]] unsigned cycles() const { return m_cycles; }
    [[nodiscard]] bool has_player() const { return m_animation_spot || m_animation_a3d_drawer; }

    std::shared_ptr<corvel::AnimationSpot> m_animation_spot;
    std::shared_ptr<corvel::a3d::AnimationRender> m_animation_a3d_drawer;
    math::Point2<float> m_position;  // where the a3d animation is drawn
    unsigned m_cycles = 0;           // never reset
    std::shared_ptr<Tulo::Image> m_image;  // the picture the spot plays
};

class ObjRenderer final : public BasicObjRenderer {
public:
    ObjRenderer(DesktopContext* desktop, std::weak_ptr<logic::MaterialObj> obj);
    ~ObjRenderer() override;

    void draw(Tulo::Graphics* g) override;
    // The object's shadow.
    void draw_under(Tulo::Graphics* g) override;
    void update(float dt) override;

    // Builds the drawer's caches of every presentation the object can show. Runs on the level
    // loading worker before play; the drawer is locked meanwhile.
    void create_images_cache();
    // The object's hit-test shape over this renderer's drawer (the renderer outlives it only
    // while the desktop keeps the renderer).
    [[nodiscard]] std::shared_ptr<logic::Shape> shape();
    // The hint's sparkles over the object, "game-tips_lights/@tips_lights_num" of them.
    void start_tips_lights();

    [[nodiscard]] obj_drawer::ObjDrawer& drawer() { return m_drawer; }
    [[nodiscard]] float lighting_factor() const { return m_lighting_factor; }
    [[nodiscard]] int light_animation_index() const { return m_light_animation_index; }
    [[nodiscard]] const LightSourceAnimator& light_source_animator() const { return m_light_source_animator; }

private:
    void select_light_animation(const logic::MaterialObj& obj, const logic::LightSourcePresentationData* light);
    void make_light_animation_current(int index, const logic::LightSourcePresentationData* light);
    void set_light_switch_cycle(const logic::LightSourcePresentationData* light);
    void advance_light_animator(logic::MaterialObj& obj, const logic::PresentationData* data,
                                const logic::LightSourcePresentationData* light, float dt);
    void update_tips_lights();
    // The current presentation's data when it has a light source; reported once when missing.
    [[nodiscard]] const logic::PresentationData* light_data(logic::MaterialObj& obj);

    LightSourceAnimator m_light_source_animator;
    obj_drawer::ObjDrawer m_drawer;
    int m_light_animation_index = -1;
    unsigned m_light_switch_cycle = 0;
    float m_lighting_factor = 0.0f;
    LightingCurve m_lighting_curve;
    unsigned m_tips_lights_left = 0;
    float m_next_tips_light_time = std::numeric_limits<float>::infinity();
    std::string m_light_file_reported;  // a light animation file that loads neither way, reported once
    bool m_data_reported = false;       // the current presentation has no data, reported once
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // watched by the shapes
};

// The logic's hit-test shape of an object, answered by the object drawer that draws it.
class ObjShape final : public logic::Shape {
public:
    // alive expires with the drawer's renderer; the shape then answers as not ready.
    ObjShape(obj_drawer::ObjDrawer* drawer, std::weak_ptr<void> alive) : m_drawer(drawer), m_alive(std::move(alive)) {}

    [[nodiscard]] bool is_ready() const override;
    [[nodiscard]] math::Rect2<float> bounding_box() const override;
    [[nodiscard]] math::Rect2<float> visible_box() const override;
    [[nodiscard]] bool contains(math::Point2f point) const override;
    [[nodiscard]] math::Point2f image_to_level(math::Point2f image_point) const override;
    void release() override;

private:
    // The drawer while its renderer lives; null after.
    [[nodiscard]] obj_drawer::ObjDrawer* drawer() const { return m_alive.expired() ? nullptr : m_drawer; }

    obj_drawer::ObjDrawer* m_drawer;
    std::weak_ptr<void> m_alive;
};

}  // namespace kovra::game::gui
