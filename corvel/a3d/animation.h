#pragma once
// One loaded a3d animation. For a requested time it brings every mesh object to that time
// through its controllers, projects the meshes onto the screen plane (x as it is, y negated,
// no perspective) and keeps the triangle lists of that time sorted by depth, drawn deepest
// first through a drawing context. One animation may be shared by several players; it is used
// by one thread at a time.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "base/math/vector2.h"
#include "corvel/a3d/material.h"
#include "corvel/a3d/mesh_object.h"
#include "corvel/a3d/transformation_controller.h"
#include "framework/image/draw_primitives.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kovra::corvel::a3d {

// The triangles of one mesh object at one time, three vertices each, with the material they
// are drawn with (its opacity, blend mode and texture are read when drawing).
struct RenderChunk {
    std::vector<Tulo::TriVertex> vertices;
    const Material* material = nullptr;  // not owned
};

class Animation {
public:
    // The most triangles handed to the drawing context in one call.
    static constexpr int max_triangles_per_draw = 5000;

    Animation() = default;
    // Copies the objects (their controllers cloned), textures and named transformations; the
    // triangles are built anew for the copy.
    Animation(const Animation& other);
    Animation& operator=(const Animation&) = delete;

    // Every mesh object to time t: its transformation, then its material's and its morph's controllers.
    void set_time(float t);
    // Makes sure the triangles belong to time t (a second request for the same time costs nothing).
    void get_render_chunks(float t);
    // Draws the animation at time t with its origin at (x, y) of the context. The context's draw
    // mode and tint flag are put back; its colour is left as the last chunk set it.
    void render(Tulo::Graphics* g, float x, float y, float t);
    // The bounds of every triangle vertex at time t (left, top, right, bottom), in animation
    // coordinates; an animation without triangles gives an inverted rectangle.
    [[nodiscard]] math::Rect2<float> dimensions(float t);
    // The colour (0xAARRGGBB) the animation draws at p at time t, or 0.
    [[nodiscard]] std::uint32_t get_pixel(math::Point2<int> p, float t);
    // The span of all controllers' time ranges (ranges of no length left out); 0 when none.
    [[nodiscard]] float duration() const;
    // Where the origin of a named transformation lies at time t; (0, 0) for an unknown name.
    [[nodiscard]] math::Vector2<float> node_position(const std::string& name, float t);

    std::vector<MeshObject>& objects() { return m_objects; }
    [[nodiscard]] const std::vector<MeshObject>& objects() const { return m_objects; }
    TextureCache& texture_cache() { return m_texture_cache; }
    std::map<std::string, g::TransformationController>& named_transformations() { return m_named_transformations; }
    [[nodiscard]] const std::map<std::string, g::TransformationController>& named_transformations() const
    {
        return m_named_transformations;
    }
    [[nodiscard]] const std::multimap<float, RenderChunk>& render_chunks() const { return m_render_chunks; }

private:
    void build_chunks();

    std::vector<MeshObject> m_objects;
    TextureCache m_texture_cache;
    std::map<std::string, g::TransformationController> m_named_transformations;
    std::optional<float> m_last_time;
    std::multimap<float, RenderChunk> m_render_chunks;
    std::vector<Tulo::TriVertex> m_scratch;  // reused by every draw
};

}  // namespace kovra::corvel::a3d
