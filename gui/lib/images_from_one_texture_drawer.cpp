/*
 * Collects textured rectangles and draws them in batches, so that neighbouring items with one
 * texture share a draw call. Each draw first groups the item list into packets, then turns every
 * packet into two triangle lists, normal and additive, and submits those that are not empty. The
 * item list persists between draws until it is cleared, while the packets and vertex buffers are
 * rebuilt each time and keep their memory for reuse. A separate helper fills an item from an
 * animation's current state.
 */
#include "gui/lib/images_from_one_texture_drawer.h"

#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/image/image_host.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kovra::game::gui {

namespace {

// Without a default image host the answer is false.
bool display_is_3d()
{
    const Tulo::ImageHost* host = Tulo::GetDefaultImageHost();
    return host != nullptr && host->IsDisplay3D();
}

}  // namespace

class ImagesFromOneTextureDrawer::Impl {
public:
    void update_items_packets();

    std::vector<Item> items;
    std::vector<Packet> items_packets;
    // Reused from frame to frame; they only grow.
    std::vector<lib::TexturedVertex> default_vertices;
    std::vector<lib::TexturedVertex> additive_vertices;
};

// Works in two passes, first counting the runs of equal textures and then filling one packet per
// run. Both passes must skip and compare items alike, or the checks at the end report a mismatch.
void ImagesFromOneTextureDrawer::Impl::update_items_packets()
{
    const ProfileScope scope("ImagesFromOneTextureDrawer::Impl::update_items_packets()");
    std::size_t packets_num = 0;
    const Tulo::Image* previous = nullptr;
    for (const Item& item : items) {
        if (item.texture == nullptr)
            continue;
        // Only neighbours are merged, which keeps the order of the packets that of the items:
        // textures A, A, B, A make 3 packets, not 2. An item without a texture does not break a
        // run.
        if (packets_num == 0 || item.texture != previous)
            ++packets_num;
        previous = item.texture;
    }
    // Resizing instead of clearing keeps the surviving packets' item buffers for reuse, so their
    // old contents are cleared below.
    items_packets.resize(packets_num);
    if (packets_num == 0)
        return;
    std::ptrdiff_t packet_index = -1;
    const Tulo::Image* current = nullptr;
    for (const Item& item : items) {
        if (item.texture == nullptr)
            continue;
        if (item.texture != current) {
            ++packet_index;
            if (static_cast<std::size_t>(packet_index) >= items_packets.size()) {
                report_expectation("packet_index < items_packets.size()");
                break;
            }
            Packet& packet = items_packets[static_cast<std::size_t>(packet_index)];
            packet.texture = item.texture;
            packet.items.clear();
            // The whole item count is an upper bound for a single run, so the pushes below never
            // reallocate.
            packet.items.reserve(items.size());
            current = item.texture;
        }
        items_packets[static_cast<std::size_t>(packet_index)].items.push_back(item);
    }
    if (packet_index != static_cast<std::ptrdiff_t>(packets_num) - 1)
        report_expectation("packet_index == packets_num - 1");
    items_packets.resize(static_cast<std::size_t>(std::max<std::ptrdiff_t>(packet_index + 1, 0)));
}

ImagesFromOneTextureDrawer::ImagesFromOneTextureDrawer() : m_impl(std::make_unique<Impl>()) {}
ImagesFromOneTextureDrawer::~ImagesFromOneTextureDrawer() = default;

void ImagesFromOneTextureDrawer::clear()
{
    // Only the items go; the packets from the last draw remain readable until the next draw
    // regroups them.
    m_impl->items.clear();
}

void ImagesFromOneTextureDrawer::reserve(std::size_t n)
{
    m_impl->items.reserve(n);
}

void ImagesFromOneTextureDrawer::add_item(const Item& item)
{
    m_impl->items.push_back(item);
}

const std::vector<ImagesFromOneTextureDrawer::Item>& ImagesFromOneTextureDrawer::items() const
{
    return m_impl->items;
}

const std::vector<ImagesFromOneTextureDrawer::Packet>& ImagesFromOneTextureDrawer::packets() const
{
    return m_impl->items_packets;
}

void ImagesFromOneTextureDrawer::create_triangles(const Packet& packet, std::vector<lib::TexturedVertex>& normal,
                                                  std::vector<lib::TexturedVertex>& additive)
{
    const ProfileScope scope("create_triangles");
    normal.clear();
    additive.clear();
    // An item becomes two triangles of three vertices. Each list gets room for the whole packet,
    // since its items may all be normal or all additive.
    const std::size_t capacity = packet.items.size() * 6;
    if (normal.capacity() < capacity || additive.capacity() < capacity) {
        normal.reserve(capacity);
        additive.reserve(capacity);
    }
    // Both lists are already empty at this point, so the draw submits nothing for such a packet,
    // and the divisions below never meet a zero size.
    if (packet.texture == nullptr || packet.texture->GetWidth() <= 0 || packet.texture->GetHeight() <= 0)
        return;  // no texels to address
    const float w = static_cast<float>(packet.texture->GetWidth());
    const float h = static_cast<float>(packet.texture->GetHeight());
    for (const Item& item : packet.items) {
        // Texture coordinates are fractions of the texture's size: x0 = 32 in a texture 128 wide
        // gives 0.25.
        const float u0 = item.x0 / w, u1 = item.x1 / w;
        const float v0 = item.y0 / h, v1 = item.y1 / h;
        float left = item.position.x(), top = item.position.y();
        float right = left + (item.x1 - item.x0), bottom = top + (item.y1 - item.y0);
        if (item.scale != 1.0f) {
            // Scaling keeps the centre in place: edges at 10 and 30 with scale 2 have their centre
            // at 20 and move to 0 and 40.
            const float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
            left = cx + (left - cx) * item.scale;
            right = cx + (right - cx) * item.scale;
            top = cy + (top - cy) * item.scale;
            bottom = cy + (bottom - cy) * item.scale;
        }
        int alpha = item.alpha;
        if (!(0 <= item.alpha && item.alpha <= 255)) {
            report_expectation("0 <= item.alpha() && item.alpha() <= 255");
            alpha = std::clamp(alpha, 0, 255);
        }
        // The test reads the item's own alpha, not the clamped one. Exactly 255 gives the colour
        // 0, 128 gives white as 0x80FFFFFF, and an out-of-range 300 is clamped and gives
        // 0xFFFFFFFF.
        const std::uint32_t color = item.alpha == 255 ? 0u : (static_cast<std::uint32_t>(alpha) << 24) | 0x00FFFFFFu;
        const lib::TexturedVertex tl{left, top, u0, v0, color}, tr{right, top, u1, v0, color};
        const lib::TexturedVertex bl{left, bottom, u0, v1, color}, br{right, bottom, u1, v1, color};
        // The two triangles share the diagonal from top right to bottom left, so entries 3 and 4
        // repeat the corners 1 and 2.
        std::array<lib::TexturedVertex, 6> six = {tl, tr, bl, tr, bl, br};
        if (item.angle != 0.0f) {
            // The pivot is measured from the item's top-left corner before scaling, so it is
            // scaled too and stays on the same spot of the picture.
            const float px = left + item.scale * item.pivot.x();
            const float py = top + item.scale * item.pivot.y();
            const auto turn = [&](lib::TexturedVertex& v) {
                const float dx = v.x - px, dy = v.y - py;
                // The corner is taken as distance and direction from the pivot, and the angle in
                // radians is added to the direction. As y grows downward, a corner right of the
                // pivot moves below it for a quarter turn of pi / 2.
                const float r = std::sqrt(dx * dx + dy * dy);
                const float theta = std::atan2(dy, dx) + item.angle;
                v.x = px + r * std::cos(theta);
                v.y = py + r * std::sin(theta);
            };
            turn(six[0]);
            turn(six[1]);
            turn(six[2]);
            turn(six[5]);
            // The shared corners are copied rather than turned again, so both triangles meet on
            // exactly the same points.
            six[3].x = six[1].x, six[3].y = six[1].y;
            six[4].x = six[2].x, six[4].y = six[2].y;
        }
        std::vector<lib::TexturedVertex>& target = item.additive ? additive : normal;
        target.insert(target.end(), six.begin(), six.end());
    }
}

void ImagesFromOneTextureDrawer::draw(Tulo::Graphics& g)
{
    const ProfileScope scope("ImagesFromOneTextureDrawer::draw");
    m_impl->update_items_packets();
    for (const Packet& packet : m_impl->items_packets) {
        create_triangles(packet, m_impl->default_vertices, m_impl->additive_vertices);
        // Within a packet the normal items are drawn first and the additive ones over them,
        // whatever their order in the list.
        if (!m_impl->default_vertices.empty()) {
            const ProfileScope draw_scope("ImagesFromOneTextureDrawer::draw: draw_default");
            // The call takes a number of triangles, hence the vertex count divided by 3.
            g.DrawTrianglesTex(packet.texture, m_impl->default_vertices.data(),
                               static_cast<int>(m_impl->default_vertices.size() / 3));
        }
        if (!m_impl->additive_vertices.empty()) {
            const ProfileScope draw_scope("ImagesFromOneTextureDrawer::draw: draw_additve");
            // These two checks only log; the additive triangles are submitted either way.
            if (!display_is_3d())
                error_log << "DrawTrianglesTex в software draw_mode игнорирует" << std::endl;
            if (!g.GetDestination() || !g.GetDestination()->IsDirect3DTarget())
                error_log << "MemoryImage::DrawTrianglesTex draw_mode игнорирует" << std::endl;
            // The context's mode is kept and put back, so the next packet's normal triangles are
            // not drawn additively.
            const Tulo::DrawMode mode = g.GetDrawMode();
            g.SetDrawMode(Tulo::DrawMode::additive);
            g.DrawTrianglesTex(packet.texture, m_impl->additive_vertices.data(),
                               static_cast<int>(m_impl->additive_vertices.size() / 3));
            g.SetDrawMode(mode);
        }
    }
}

namespace images_drawer {

void init_item(ImagesFromOneTextureDrawer::Item& item, const SpotState& spot)
{
    const ProfileScope scope("images_drawer::init_item(Item&, const AnimationSpot&)");
    // A spot without an animation leaves the item exactly as it was passed in.
    if (spot.animation == nullptr)
        return;
    item.x0 = static_cast<float>(spot.frame_x);
    item.y0 = static_cast<float>(spot.frame_y);
    item.x1 = static_cast<float>(spot.frame_x + spot.frame_width);
    item.y1 = static_cast<float>(spot.frame_y + spot.frame_height);
    item.position = spot.draw_position;
    item.texture = spot.animation;
    item.holder.reset();
    // Angle, pivot, alpha and the additive flag are written only when the spot departs from the
    // plain values. Otherwise the item keeps what it already holds, which matters when an item is
    // used again.
    if (spot.angle != 0.0f) {
        item.angle = spot.angle;
        // The pivot is the middle of the unscaled frame, (20, 10) for a 40 by 20 frame;
        // create_triangles applies the scale to it, so the picture turns about its centre at any
        // scale.
        item.pivot = {(item.x1 - item.x0) / 2, (item.y1 - item.y0) / 2};
    }
    item.scale = spot.scale;
    // The fraction is cut off, not rounded: 0.5 gives 127.
    if (spot.alpha != 1.0f)
        item.alpha = static_cast<int>(spot.alpha * 255.0f);
    if (spot.additive)
        item.additive = true;
}

}  // namespace images_drawer

}  // namespace kovra::game::gui
