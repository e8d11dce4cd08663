#pragma once
// Zones: regions of a mini-game's screen plane (a box, a circle, or a compound of other zones)
// over which things are scattered at random. A zone answers containment, area, centre, the
// radius of a circle around the centre that holds it and a random point inside it, and saves
// itself to an object stream: its own version byte, the base's version byte, then its fields.
//
// Two mini-games keep their own copy of these classes (kovra::pipe_move::Zone... and
// kovra::puzzle::Zone...): one template serves both, told apart by the Space argument, which
// only gives the type names written into streams. Random draws come from random_unit(), y
// before x, so the order of the draws is part of the behaviour.

#include "base/io/object.h"
#include "base/math/point2.h"
#include "base/math/rect2.h"

#include <memory>
#include <vector>

namespace kovra::minigames {

template <class Space>
class Zone : public io::Object {
public:
    [[nodiscard]] virtual bool contains(float x, float y) const = 0;
    [[nodiscard]] virtual float radius() const = 0;
    [[nodiscard]] virtual float area() const = 0;
    [[nodiscard]] virtual math::Point2<float> random_point() const = 0;
    [[nodiscard]] virtual math::Point2<float> center() const = 0;
    // The base part: one version byte (0 written, ignored when read).
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    [[nodiscard]] float center_x() const { return center().x(); }
    [[nodiscard]] float center_y() const { return center().y(); }
    void get_center(float& x, float& y) const;
};

// An axis-aligned rectangle; the right and bottom edges are outside.
template <class Space>
class ZoneBox final : public Zone<Space> {
public:
    [[nodiscard]] math::Rect2<float> rect() const { return m_rect; }
    void set_rect(math::Rect2<float> rect) { m_rect = rect; }

    [[nodiscard]] bool contains(float x, float y) const override;
    // Half the diagonal: the distance from the centre to the top-left corner.
    [[nodiscard]] float radius() const override;
    [[nodiscard]] float area() const override;
    // Draws u1 for y, then u2 for x; a draw of 1 reaches the (outside) right or bottom edge.
    [[nodiscard]] math::Point2<float> random_point() const override;
    [[nodiscard]] math::Point2<float> center() const override { return m_rect.center(); }
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

private:
    math::Rect2<float> m_rect;
};

// A disc; its boundary is inside.
template <class Space>
class ZoneCircle final : public Zone<Space> {
public:
    ZoneCircle() = default;  // for the stream's factory
    ZoneCircle(math::Point2<float> center, float radius) : m_center(center), m_radius(radius) {}

    [[nodiscard]] bool contains(float x, float y) const override;
    [[nodiscard]] float radius() const override { return m_radius; }
    [[nodiscard]] float area() const override;
    // Draws the distance from the centre (uniform, so points gather towards it), then the angle.
    [[nodiscard]] math::Point2<float> random_point() const override;
    [[nodiscard]] math::Point2<float> center() const override { return m_center; }
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

private:
    math::Point2<float> m_center;
    float m_radius = 0.0f;
};

// Shared member zones; area, centre and radius are recomputed by add() only.
template <class Space>
class ZoneCompound final : public Zone<Space> {
public:
    using Members = std::vector<std::shared_ptr<Zone<Space>>>;

    void add(std::shared_ptr<Zone<Space>> zone);
    [[nodiscard]] const Members& zones() const { return m_zones; }
    // A member chosen with a probability proportional to its area (one draw, also when the
    // compound is empty). Empty only when no member has a positive area; a draw that rounding
    // carries past the last member falls back to the last member with a positive area.
    [[nodiscard]] std::shared_ptr<Zone<Space>> random_zone() const;

    // True at the first member that contains the point.
    [[nodiscard]] bool contains(float x, float y) const override;
    [[nodiscard]] float radius() const override { return m_radius; }
    [[nodiscard]] float area() const override { return m_area; }
    // A random member's random point, or the compound's centre when there is none.
    [[nodiscard]] math::Point2<float> random_point() const override;
    [[nodiscard]] math::Point2<float> center() const override { return m_center; }
    // The members as shared references (a zone held twice is stored once), then centre,
    // radius and area (radius before area).
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

private:
    Members m_zones;
    float m_area = 0.0f;
    math::Point2<float> m_center;
    float m_radius = 0.0f;
};

// The two spaces; each names its classes in streams as the mini-game's own namespace does.
struct PipeMoveZones;
struct PuzzleZones;

}  // namespace kovra::minigames

namespace kovra::pipe_move {
using Zone = minigames::Zone<minigames::PipeMoveZones>;
using ZoneBox = minigames::ZoneBox<minigames::PipeMoveZones>;
using ZoneCircle = minigames::ZoneCircle<minigames::PipeMoveZones>;
using ZoneCompound = minigames::ZoneCompound<minigames::PipeMoveZones>;
}  // namespace kovra::pipe_move

namespace kovra::puzzle {
using Zone = minigames::Zone<minigames::PuzzleZones>;
using ZoneBox = minigames::ZoneBox<minigames::PuzzleZones>;
using ZoneCircle = minigames::ZoneCircle<minigames::PuzzleZones>;
using ZoneCompound = minigames::ZoneCompound<minigames::PuzzleZones>;
}  // namespace kovra::puzzle
