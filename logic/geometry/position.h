#pragma once
// Where one presentation of a level object stands: its level window and plane, the point in
// the window, the drawing level, the placed flag, two drawing-parameter records and the name
// of the presentation shown there.

#include "base/math/point2.h"
#include "logic/geometry/position_drawing_params.h"
#include "base/base_fwd.h"

#include <array>
#include <cstdint>
#include <string>

namespace kovra::game::logic {

class Position {
public:
    static constexpr std::uint8_t current_version = 1;

    Position() = default;
    Position(std::uint32_t window, std::int32_t plane, math::Point2f point, std::uint32_t level, std::uint8_t flag)
        : m_window(window), m_plane(plane), m_point(point), m_level(level), m_flag(flag)
    {
    }

    // Index of the level window (0, or 0 and 1 in the differences mode).
    [[nodiscard]] std::uint32_t window() const { return m_window; }
    void set_window(std::uint32_t window) { m_window = window; }
    // Index of the level plane; -1 for none.
    [[nodiscard]] std::int32_t plane() const { return m_plane; }
    void set_plane(std::int32_t plane) { m_plane = plane; }
    [[nodiscard]] math::Point2f point() const { return m_point; }
    void set_point(math::Point2f point) { m_point = point; }
    // Drawing order: higher levels are drawn later and hit first.
    [[nodiscard]] std::uint32_t level() const { return m_level; }
    void set_level(std::uint32_t level) { m_level = level; }
    // 1 once placed by the marking reader or the editor; a position with 0 is neither drawn nor hit.
    [[nodiscard]] std::uint8_t flag() const { return m_flag; }
    void set_flag(std::uint8_t flag) { m_flag = flag; }

    // Drawing-parameter record 0 or 1; another index is a failed expectation and gives record 0.
    [[nodiscard]] PositionDrawingParams& drawing_params(int i);
    [[nodiscard]] const PositionDrawingParams& drawing_params(int i) const;

    [[nodiscard]] const std::string& presentation_name() const { return m_presentation_name; }
    void set_presentation_name(std::string name) { m_presentation_name = std::move(name); }

    // u8 version 1, window, plane, x, y, level, flag, both drawing records, the presentation
    // name; a version-0 record has no name and reads as the empty one.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

    friend bool operator==(const Position&, const Position&) = default;

private:
    std::uint32_t m_window = 0;
    std::int32_t m_plane = -1;
    math::Point2f m_point;
    std::uint32_t m_level = 0;
    std::uint8_t m_flag = 0;
    std::array<PositionDrawingParams, 2> m_drawing_params;
    std::string m_presentation_name;
};

}  // namespace kovra::game::logic
