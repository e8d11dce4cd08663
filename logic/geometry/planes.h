#pragma once
// The game's plane list (index = plane index; one list serves every window): building it from
// the level's plane sizes, lookups by index, the sideways scroll and its stream form.

#include "base/math/point2.h"
#include "logic/geometry/plane.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kovra::game::logic {

using Planes = std::vector<std::shared_ptr<Plane>>;

// One plane per size (w, h), placed at ((screen_w - w) / 2, (screen_h - h) / 2).
[[nodiscard]] Planes make_planes(std::span<const math::Point2i> dimensions, int screen_w, int screen_h);
// The same, centred on the configured screen area.
[[nodiscard]] Planes make_planes(std::span<const math::Point2i> dimensions);

// The plane at the index, or null when the index is not below the list's size.
[[nodiscard]] Plane* plane_by_index(const Planes& planes, std::uint32_t index);
// The plane that a position read from a level names; an index outside the list (or a missing
// plane) throws kovra::Exception naming the level file.
[[nodiscard]] Plane& level_plane(const Planes& planes, std::int64_t index, const std::string& level_file);

// Scrolls the planes sideways by dx: the first plane never leaves the screen width uncovered
// and the others move in proportion to how much wider than the screen they are.
void scroll_planes(const Planes& planes, float dx, float screen_w);
// The same with the configured screen width.
void scroll_planes(const Planes& planes, float dx);

// u8 0, u32 count, then each plane as a shared-object reference (a plane is written in full
// at its first reference); writing stops once the stream has failed.
void save_planes(io::OStream& out, const Planes& planes);
// Clears the list and reads it back; references to one plane give one shared plane. A count
// the bytes left cannot hold fails the stream; a stream that fails keeps the planes read so far.
void load_planes(io::IStream& in, Planes& planes);

}  // namespace kovra::game::logic
