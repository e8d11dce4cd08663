#pragma once
// Moves, scales and turns a material's texture over time: offsets along u and v, scales along
// u and v and an angle (radians), each a constant or a float key track held in place, make the
// material's texture matrix. Scaling and turning are about the centre (0.5, 0.5).

#include "corvel/a3d/controller.h"
#include "corvel/a3d/key_tracks.h"
#include "corvel/a3d/matrix4.h"

namespace kovra::corvel::a3d {

class TextureTransformationController final : public g::Controller {
public:
    enum Value { offset_u, offset_v, scale_u, scale_v, angle, value_count };

    TextureTransformationController() = default;
    TextureTransformationController(const TextureTransformationController& other) = default;

    // Record: the controller record, the five tracks in place (offset u, offset v, scale u,
    // scale v, angle), then the five constants in the same order. Loading replaces the time
    // range by the tracks' stored times (empty tracks included).
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // When enabled: the texture matrix at the local time, handed to the target material.
    void update(float time) override;

    void build_texture_matrix(float local_time, g::Matrix4& out) const;

    [[nodiscard]] g::FloatTrack& track(Value v) { return m_tracks[v]; }
    [[nodiscard]] const g::FloatTrack& track(Value v) const { return m_tracks[v]; }
    [[nodiscard]] float constant(Value v) const { return m_constants[v]; }
    void set_constant(Value v, float value) { m_constants[v] = value; }
    [[nodiscard]] const g::Matrix4& matrix() const { return m_matrix; }

    void take_time_range_from_tracks();

private:
    g::FloatTrack m_tracks[value_count];
    float m_constants[value_count] = {0, 0, 1, 1, 0};
    float m_tracks_begin = 0;
    float m_tracks_end = 1;
    g::Matrix4 m_matrix;
};

}  // namespace kovra::corvel::a3d
