#pragma once
// One gear of the gears game: it lies free, is dragged, moves onto an axis (attaching), turns
// there with its neighbours (attached) or is lifted off again (lifting). It turns a neighbour
// only after that neighbour's gap has met its tooth (its contact engaged).

#include "minigames/gears/contact.h"
#include "minigames/gears/gear_geometry.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <list>
#include <memory>

namespace kovra::gears {

class Gears;

enum GearState : int {
    gear_free = 0,
    gear_attaching = 1,
    gear_attached = 2,
    gear_lifting = 3,
};

class Gear : public std::enable_shared_from_this<Gear> {
public:
    // type must be an index of the settings' gear types.
    Gear(Gears& owner, unsigned type);
    Gear(const Gear&) = delete;
    Gear& operator=(const Gear&) = delete;

    void update(float dt);
    void draw_shadow(Tulo::Graphics* g);
    void draw(Tulo::Graphics* g);
    // Whether p hits an opaque pixel of the turned picture (the base circle without one).
    [[nodiscard]] bool contains(math::Point2<float> p) const;
    // The press and the release of the left button on this gear.
    void catch_it();
    void release();
    void start_attach(math::Point2<float> axis);
    void lift();
    // Turns the gear and every engaged gear of its train.
    void rotate(float delta);
    // Puts the gear on an axis at once (the start and finish gears).
    void place_attached(math::Point2<float> axis);
    void place_free(math::Point2<float> at);

    [[nodiscard]] unsigned type() const { return m_type; }
    [[nodiscard]] const GearShape& shape() const { return m_shape; }
    [[nodiscard]] GearState state() const { return m_state; }
    [[nodiscard]] math::Point2<float> position() const { return m_position; }
    [[nodiscard]] math::Point2<float> shadow_position() const;
    [[nodiscard]] float angle() const { return m_angle; }
    void set_angle(float angle) { m_angle = angle; }
    [[nodiscard]] bool is_caught() const { return m_caught; }
    [[nodiscard]] float progress() const { return m_progress; }
    [[nodiscard]] float alpha() const { return m_alpha; }
    // The record about driver; made when missing.
    Contact& contact_about(const std::shared_ptr<Gear>& driver);

private:
    void advance_move(float dt);
    void align_idle_neighbours(float step);
    void update_alpha();
    void spread(float old_angle, const Gear* from, unsigned depth);
    void drive(Gear& driver, float driver_old_angle, unsigned depth);
    void draw_picture(Tulo::Graphics* g, Tulo::Image* image, math::Point2<float> at);
    void build_outline();

    Gears& m_owner;
    unsigned m_type;
    GearShape m_shape;
    std::shared_ptr<Tulo::Image> m_image;
    std::shared_ptr<Tulo::Image> m_shadow;
    std::shared_ptr<Tulo::Image> m_outline;
    math::Point2<float> m_position;
    float m_angle = 0.0f;
    bool m_caught = false;
    math::Point2<float> m_grab_offset;
    GearState m_state = gear_free;
    float m_progress = 0.0f;
    float m_move_speed = 0.0f;
    math::Point2<float> m_move_from;
    math::Point2<float> m_move_to;
    std::list<Contact> m_contacts;
    float m_alpha = 255.0f;
};

}  // namespace kovra::gears
