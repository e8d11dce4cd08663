/*
 * Turns mesh objects into triangle lists for one time, and answers drawing, bounds and pixel
 * requests from them. Those requests go through get_render_chunks, which moves the objects to the
 * time and has build_chunks project them, unless the lists already belong to that time. The time
 * is the only key of this cache, so a change to the objects does not by itself cause a rebuild.
 * The lists point at materials inside the object list, which must not be resized while they are in
 * use. The duration and node position are worked out from controllers without touching the lists.
 */
#include "corvel/a3d/animation.h"

#include "base/debug/profiler.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace kovra::corvel::a3d {

namespace {

Tulo::TriVertex project(const Vertex& v, const g::Matrix4& placement, const g::Matrix4& texture, float& depth)
{
    // The position enters with w 1 so that the placement's translation counts, and the result is
    // not divided by w. Depth is the negated z: a vertex placed at z 5 gets depth -5 and sorts
    // before one at z -5.
    const g::Vector4 p = g::transform({v.position.x(), v.position.y(), v.position.z(), 1}, placement);
    const g::Vector4 uv = g::transform({v.uv.x(), v.uv.y(), 1, 1}, texture);
    depth = -p.z;
    return {p.x, -p.y, uv.x, uv.y, v.color};
}

// The packed colours blend as two signed numbers, not channel by channel.
std::uint32_t blend_colors(std::uint32_t a, std::uint32_t b, float f)
{
    const auto sa = static_cast<std::int32_t>(a);
    const auto sb = static_cast<std::int32_t>(b);
    // The difference is taken in 64 bits because two 32-bit values can lie further apart than 32
    // bits hold. For example, 0xFFFFFFFF is -1 and 0x00000001 is 1, so f 0.5 gives -1 + 2 * 0.5 =
    // 0.
    const double blended = std::trunc(static_cast<double>(sa) + static_cast<double>(std::int64_t{sb} - sa) * f);
    // Tested before the cast, since converting a double outside the target's range is undefined.
    // The negated form also catches NaN, for which both comparisons are false.
    if (!(blended >= std::numeric_limits<std::int32_t>::min() && blended <= std::numeric_limits<std::int32_t>::max()))
        return a;  // f outside 0..1 (or not a number) can leave the range
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(blended));
}

Vertex blend(const Vertex& a, const Vertex& b, float f)
{
    // Weights a, so f 0 yields a and f 1 yields b: with f 0.25, x values 0 and 8 blend to 2.
    const float g = 1 - f;
    Vertex v;
    v.position = {a.position.x() * g + b.position.x() * f, a.position.y() * g + b.position.y() * f,
                  a.position.z() * g + b.position.z() * f};
    v.uv = {a.uv.x() * g + b.uv.x() * f, a.uv.y() * g + b.uv.y() * f};
    v.color = blend_colors(a.color, b.color, f);
    return v;
}

// The frame a key names, or null when the key names none.
const std::vector<Vertex>* frame_of(const MeshMorph& morph, int number)
{
    if (number < 0 || static_cast<std::size_t>(number) >= morph.frames().size())
        return nullptr;
    return &morph.frames()[static_cast<std::size_t>(number)];
}

// The morph's vertices at its morph time, one per index. False (nothing made) when the data
// does not hold together: no keys, a key naming no frame, an index past a frame.
bool morph_vertices(const MeshMorph& morph, std::vector<Vertex>& out)
{
    const auto& keys = morph.keys().keys();
    if (keys.empty())
        return false;
    const float m = morph.morph_time();
    // Finds the first key later than m, which makes a the last key at or before m. Ahead of the
    // first key or from the last one on there is no pair, and a single frame is used unblended.
    // With keys at 0, 10 and 20, m 12.5 picks 10 and 20 and f becomes 0.25; m 25 picks 20 alone.
    const auto next = keys.upper_bound(m);
    const auto a = next == keys.begin() ? keys.begin() : std::prev(next);
    const bool has_b = next != keys.begin() && next != keys.end();
    const std::vector<Vertex>* frame_a = frame_of(morph, a->value);
    const std::vector<Vertex>* frame_b = has_b ? frame_of(morph, next->value) : frame_a;
    if (!frame_a || !frame_b)
        return false;
    // Both frames are read with the same indices, so the smaller one sets the limit: with 8 and 6
    // vertices, index 6 is refused.
    const std::size_t usable = std::min(frame_a->size(), frame_b->size());
    if (!indices_within(morph.indices(), usable))
        return false;
    out.clear();
    out.reserve(morph.indices().size());
    if (!has_b) {
        for (std::uint32_t i : morph.indices())
            out.push_back((*frame_a)[i]);
        return true;
    }
    // Here a->time <= m < next->time, so the divisor is above zero.
    const float f = (m - a->time) / (next->time - a->time);
    for (std::uint32_t i : morph.indices())
        out.push_back(blend((*frame_a)[i], (*frame_b)[i], f));
    return true;
}

// Opacity 0..1 as the colour's alpha byte, truncated.
int alpha_byte(float alpha)
{
    // 0.5 gives 127.5 and so 127. The negated test below sends NaN to 0 together with negative
    // values, and the upper limit is applied before the cast to int.
    const float a = alpha * 255.0f;
    if (!(a > 0))
        return 0;
    return a >= 255.0f ? 255 : static_cast<int>(a);
}

}  // namespace

// The triangle lists and their time are not copied, because the lists point at the other
// animation's materials. With no time stored, the first request builds the copy's own.
Animation::Animation(const Animation& other)
    : m_objects(other.m_objects),
      m_texture_cache(other.m_texture_cache),
      m_named_transformations(other.m_named_transformations)
{
}

// Moves the controllers only. The triangle lists and m_last_time stay as they were;
// get_render_chunks is what keeps them in step.
void Animation::set_time(float t)
{
    ProfileScope scope("Animation::set_time");
    for (MeshObject& object : m_objects) {
        object.transformation.update(t);
        object.material.update(t);
        object.morph.update(t);
    }
}

void Animation::get_render_chunks(float t)
{
    ProfileScope scope("Animation::get_render_chunks");
    // No time is stored before the first request, so even t 0 builds then.
    if (m_last_time && *m_last_time == t)
        return;
    // The objects must be moved first, as build_chunks reads their matrices and morph times. The
    // old lists are cleared because the multimap would otherwise keep them beside the new ones.
    set_time(t);
    m_last_time = t;
    m_render_chunks.clear();
    build_chunks();
}

void Animation::build_chunks()
{
    // Kept outside the loop so that their memory is reused from object to object.
    std::vector<Vertex> morphed;
    std::vector<Tulo::TriVertex> projected;
    std::vector<float> depths;
    for (const MeshObject& object : m_objects) {
        const g::Matrix4& placement = object.transformation.matrix();
        const g::Matrix4& texture = object.material.texture_matrix();
        RenderChunk chunk{{}, &object.material};
        float depth = 0;
        // A static mesh takes precedence: an object that has one never gets its morph drawn.
        if (!object.mesh.indices.empty()) {
            ProfileScope scope("Animation::render.create_static_mesh_chunks");
            const Mesh& mesh = object.mesh;
            if (!indices_within(mesh.indices, mesh.vertices.size()))
                continue;  // a damaged mesh is left out rather than read past its vertices
            // Each vertex is projected once, however many triangles share it.
            projected.clear();
            // Sized before the loop because project writes each depth through a reference into it.
            depths.resize(mesh.vertices.size());
            for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
                projected.push_back(project(mesh.vertices[i], placement, texture, depths[i]));
            chunk.vertices.reserve(mesh.indices.size());
            for (std::uint32_t i : mesh.indices)
                chunk.vertices.push_back(projected[i]);
            // One vertex, that of the last index, decides the order of the whole chunk. The morph
            // branch ends with the same choice, as each project call overwrites depth.
            depth = depths[mesh.indices.back()];
        } else if (!object.morph.indices().empty()) {
            ProfileScope scope("Animation::render.create_morph_mesh_chunks");
            // On failure morphed may still hold the previous object's vertices, so the object has
            // to be skipped.
            if (!morph_vertices(object.morph, morphed))
                continue;
            chunk.vertices.reserve(morphed.size());
            for (const Vertex& v : morphed)
                chunk.vertices.push_back(project(v, placement, texture, depth));
        } else {
            continue;
        }
        if (std::isnan(depth))
            depth = 0;  // the depth order cannot hold a value that compares with nothing
        // Equal depths keep their insertion order, so such objects are drawn in the order of
        // m_objects.
        m_render_chunks.emplace(depth, std::move(chunk));
    }
}

void Animation::render(Tulo::Graphics* g, float x, float y, float t)
{
    ProfileScope scope("Animation::render");
    const int saved_mode = g->GetDrawMode();
    const bool saved_tint = g->GetTintImages();
    g->SetTintImages(true);
    get_render_chunks(t);
    for (const auto& [depth, chunk] : m_render_chunks) {
        // Whole triangles only: 10 vertices give 3, and the last vertex is left out.
        const int triangles = static_cast<int>(chunk.vertices.size() / 3);
        const Material& material = *chunk.material;
        g->SetColor(Tulo::Color(255, 255, 255, alpha_byte(material.alpha())));
        g->SetDrawMode(static_cast<int>(material.blend_mode()));
        // A chunk without a texture draws nothing, though it has already set the context's colour
        // and mode.
        Tulo::Image* texture = material.current_texture().get();
        if (!texture)
            continue;
        // Large chunks go in batches: a mesh of many triangles is drawn whole, never dropped.
        for (int first = 0; first < triangles; first += max_triangles_per_draw) {
            // 12000 triangles go out as 5000, 5000 and 2000.
            const int count = std::min(max_triangles_per_draw, triangles - first);
            {
                ProfileScope copy_scope("Animation::render.copy_triangles");
                const auto begin = chunk.vertices.begin() + 3 * first;
                // The offset is added to a copy, because the stored chunk must stay in animation
                // coordinates for later draws and for dimensions.
                m_scratch.assign(begin, begin + 3 * count);
                for (Tulo::TriVertex& v : m_scratch) {
                    v.x += x;
                    v.y += y;
                }
            }
            ProfileScope draw_scope("Animation::render.DrawTrianglesTex");
            g->DrawTrianglesTex(texture, m_scratch.data(), count);
        }
    }
    g->SetTintImages(saved_tint);
    g->SetDrawMode(saved_mode);
}

math::Rect2<float> Animation::dimensions(float t)
{
    ProfileScope scope("Animation::dimensions");
    get_render_chunks(t);
    float min_x = 9999999.0f, min_y = 9999999.0f, max_x = -999999.0f, max_y = -999999.0f;
    for (const auto& [depth, chunk] : m_render_chunks)
        for (const Tulo::TriVertex& v : chunk.vertices) {
            // The four tests are independent because one vertex may have to move both ends: a
            // single vertex at (3, 4) yields 3, 4, 3, 4. Chunks without a texture count here too,
            // although render skips them.
            if (v.x < min_x)
                min_x = v.x;
            if (v.y < min_y)
                min_y = v.y;
            if (v.x > max_x)
                max_x = v.x;
            if (v.y > max_y)
                max_y = v.y;
        }
    return {min_x, min_y, max_x, max_y};
}

std::uint32_t Animation::get_pixel(math::Point2<int> p, float t)
{
    ProfileScope scope("Animation::get_pixel");
    const math::Point2<float> at(static_cast<float>(p.x()), static_cast<float>(p.y()));
    // Besides sparing the drawing for points outside, this brings the triangles to time t, so
    // render below finds them ready.
    if (!dimensions(t).contains(at))
        return 0;
    Tulo::MemoryImage image(nullptr);
    image.SetSize(2, 2);
    // Only this pixel is read back, so only it is cleared; it stays 0 when nothing is drawn over
    // it.
    image.GetBits()[0] = 0;
    Tulo::Graphics g(&image);
    // Shifts the animation so that the requested point falls on pixel (0, 0): for (30, 40) the
    // origin goes to (-30, -40).
    render(&g, -at.x(), -at.y(), t);
    return image.GetBits()[0];
}

float Animation::duration() const
{
    float earliest = std::numeric_limits<float>::max();
    float latest = std::numeric_limits<float>::min();
    const auto visit = [&](const g::Controller& c) {
        if (c.time_begin() == c.time_end())
            return;
        if (c.time_begin() < earliest)
            earliest = c.time_begin();
        if (c.time_end() > latest)
            latest = c.time_end();
    };
    // Gaps between ranges count: 0..10 and 20..30 together span 30.
    for (const MeshObject& object : m_objects) {
        visit(object.transformation);
        for (const auto* list : {&object.material.controllers(), &object.morph.controllers()})
            for (const auto& entry : *list)
                if (entry)
                    visit(*entry);
    }
    if (latest == std::numeric_limits<float>::min() || earliest == std::numeric_limits<float>::max())
        return 0;
    return latest - earliest;
}

math::Vector2<float> Animation::node_position(const std::string& name, float t)
{
    // Looked up with find, as operator[] would add an entry for an unknown name.
    const auto it = m_named_transformations.find(name);
    if (it == m_named_transformations.end())
        return {0, 0};
    g::TransformationController& node = it->second;
    g::Matrix4 local;
    node.build_transform(node.calc_local_time(t), local);
    const g::Matrix4 placed = node.base_matrix() * local;
    // Transforming (0, 0, 0, 1) yields where the node's own origin ends up. Its y is negated as in
    // project, so the result shares the triangles' coordinates.
    const g::Vector4 origin = g::transform({0, 0, 0, 1}, placed);
    return {origin.x, -origin.y};
}

}  // namespace kovra::corvel::a3d
