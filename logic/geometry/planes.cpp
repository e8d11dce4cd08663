/*
 * Creates the level's planes centred on the screen, looks them up by index, scrolls them together
 * and streams them as shared references. The first plane leads the scroll: its movement is
 * clamped, and the others follow in proportion, so its place at index 0 matters. List entries may
 * be null, and the lookups and the scroll check for that.
 */
#include "logic/geometry/planes.h"

#include "base/exception.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "logic/settings/game_rule_config.h"

#include <string>

namespace kovra::game::logic {

namespace {
constexpr std::size_t smallest_plane_reference = 8;  // a null object word and a null block word
}  // namespace

Planes make_planes(std::span<const math::Point2i> dimensions, int screen_w, int screen_h)
{
    Planes planes;
    planes.reserve(dimensions.size());
    for (math::Point2i size : dimensions) {
        const float w = static_cast<float>(size.x()), h = static_cast<float>(size.y());
        // A plane wider than the screen starts at a negative x: width 1400 on a screen of 1000
        // gives (1000 - 1400) / 2 = -200, with 200 hidden on each side.
        planes.push_back(std::make_shared<Plane>(
            math::Point2f{(static_cast<float>(screen_w) - w) * 0.5f, (static_cast<float>(screen_h) - h) * 0.5f},
            math::Point2f{w, h}));
    }
    return planes;
}

Planes make_planes(std::span<const math::Point2i> dimensions)
{
    return make_planes(dimensions, screen_lx.value(), screen_ly.value());
}

Plane* plane_by_index(const Planes& planes, std::uint32_t index)
{
    // The index is unsigned, so a plane of -1 converted to it becomes 4294967295 and gives null.
    // The list keeps ownership of the plane returned.
    return index < planes.size() ? planes[index].get() : nullptr;
}

Plane& level_plane(const Planes& planes, std::int64_t index, const std::string& level_file)
{
    if (index >= 0 && static_cast<std::uint64_t>(index) < planes.size() && planes[index])
        return *planes[index];
    const std::string message = "level \"" + level_file + "\": plane index " + std::to_string(index)
        + " is outside the level's " + std::to_string(planes.size()) + " planes";
    throw Exception(message.c_str());
}

void scroll_planes(const Planes& planes, float dx, float screen_w)
{
    if (planes.empty() || !planes.front())
        return;
    const Plane& first = *planes.front();
    const float x = first.position().x();
    const float w = first.dimensions().x();
    // A first plane exactly as wide as the screen cannot scroll, and the factors of the
    // others would divide by zero.
    if (w == screen_w)
        return;
    // Take a screen of 1000 and a first plane 1400 wide at x -200. A dx of 300 asks for -500, but
    // its right edge would then be at 900, so moved becomes -400.
    float moved = x - dx;
    if (moved > 0)
        moved = 0;
    if (moved + w < screen_w)
        moved = screen_w - w;
    // The distance really travelled after clamping, 200 in that example, so the other planes stop
    // when the first one does.
    const float shift = x - moved;
    for (std::size_t i = 0; i < planes.size(); ++i) {
        if (!planes[i])
            continue;
        // A second plane 1200 wide gets (1200 - 1000) / (1400 - 1000) = 0.5 and moves 100, from
        // -100 to -200, so its right edge meets the screen's at the same moment. A plane as wide
        // as the screen gets 0 and stays put.
        const float factor = i == 0 ? 1.0f : (planes[i]->dimensions().x() - screen_w) / (w - screen_w);
        const math::Point2f at = planes[i]->position();
        planes[i]->set_position({at.x() - shift * factor, at.y()});
    }
}

void scroll_planes(const Planes& planes, float dx)
{
    scroll_planes(planes, dx, static_cast<float>(screen_lx.value()));
}

void save_planes(io::OStream& out, const Planes& planes)
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_container(out, planes, [](io::OStream& o, const std::shared_ptr<Plane>& plane) {
        io::write_shared(o, plane);
    });
}

void load_planes(io::IStream& in, Planes& planes)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_container(
        in, planes,
        [](io::IStream& i) {
            std::shared_ptr<Plane> plane;
            io::read_shared(i, plane);
            return plane;
        },
        smallest_plane_reference);
}

}  // namespace kovra::game::logic
