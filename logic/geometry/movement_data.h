#pragma once
// One movement of a dynamic object: time-keyed point lists for its position, rotation angle and
// alpha, read from the level description's XML and kept in saved games.

#include "base/math/vector2.h"
#include "logic/geometry/time_span.h"
#include "base/base_fwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace kovra::game::logic {

struct MovementPositionPoint {
    float time = 0;
    math::Vector2f value;
    friend bool operator==(const MovementPositionPoint&, const MovementPositionPoint&) = default;
};

struct MovementValuePoint {
    float time = 0;
    float value = 0;
    friend bool operator==(const MovementValuePoint&, const MovementValuePoint&) = default;
};

struct MovementData {
    // The span of the first and last times of each list, joined over the three lists.
    [[nodiscard]] TimeSpan span() const;
    [[nodiscard]] bool is_empty() const { return span().empty(); }

    // Reads path + "/positions", "/angles", "/alphas", each as "/point" + i with "/@time" and
    // "/@value", i from 0 up to the first point that lacks either. A time that is not a
    // number is the float conversion's error.
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& path);

    // u8 version 0, then the three counted point lists.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

    friend bool operator==(const MovementData&, const MovementData&) = default;

    std::vector<MovementPositionPoint> positions;
    std::vector<MovementValuePoint> angles;
    std::vector<MovementValuePoint> alphas;
};

}  // namespace kovra::game::logic
