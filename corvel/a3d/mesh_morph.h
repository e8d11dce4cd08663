#pragma once
// A mesh whose vertices change over time: complete vertex lists (frames), a key track that
// maps the morph time to frame numbers, and indices into a frame. A controller in its list
// usually drives the morph time.

#include "corvel/a3d/controlled_obj.h"
#include "corvel/a3d/key_tracks.h"
#include "corvel/a3d/mesh.h"

#include <cstdint>
#include <vector>

namespace kovra::corvel::a3d {

class MeshMorph final : public g::ControlledObj {
public:
    static constexpr std::uint32_t record_version = 1;

    MeshMorph() = default;
    MeshMorph(const MeshMorph& other);
    MeshMorph(MeshMorph&& other) noexcept;

    // Record: u32 version 1; before version 1 nothing else. Then the frames (a container of
    // vertex containers), the key track in place, the indices and the controller list.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    void set_morph_time(float t) { m_morph_time = t; }
    [[nodiscard]] float morph_time() const { return m_morph_time; }

    std::vector<std::vector<Vertex>>& frames() { return m_frames; }
    [[nodiscard]] const std::vector<std::vector<Vertex>>& frames() const { return m_frames; }
    g::IntTrack& keys() { return m_keys; }
    [[nodiscard]] const g::IntTrack& keys() const { return m_keys; }
    std::vector<std::uint32_t>& indices() { return m_indices; }
    [[nodiscard]] const std::vector<std::uint32_t>& indices() const { return m_indices; }

private:
    std::vector<std::vector<Vertex>> m_frames;
    g::IntTrack m_keys;
    std::vector<std::uint32_t> m_indices;
    float m_morph_time = 0;
};

}  // namespace kovra::corvel::a3d
