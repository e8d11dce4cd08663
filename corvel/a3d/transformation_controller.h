#pragma once
// Places one mesh object of an animation over time: position, rotation and scale, each a
// constant or a shared key track, make its matrix at the current time. It drives no target;
// its update rebuilds its own matrix. Held in place by mesh objects and the animation's table
// of named transformations (no factory of its own).

#include "base/math/quaternion.h"
#include "base/math/vector3.h"
#include "base/objects/ptr_ref.h"
#include "corvel/a3d/controller.h"
#include "corvel/a3d/key_tracks.h"
#include "corvel/a3d/matrix4.h"

namespace kovra::g {

class TransformationController final : public Controller {
public:
    TransformationController() = default;
    // Shares the three tracks with the source.
    TransformationController(const TransformationController& other) = default;

    // Record: the controller record, the position, rotation and scale tracks as shared
    // references, position (3 f32), rotation (x, y, z, w), scale (3 f32), base matrix (16 f32,
    // row-major). Loading replaces the time range by the tracks' (100000 .. 0 without tracks).
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // When enabled: the transform at the local time into the current matrix.
    void update(float time) override;

    // p x inverse(base) x scale x rotation x translation at a local time. A track's rotation
    // is normalised (one of length 0 counts as none); a stored rotation is used as it stands.
    void build_transform(float local_time, Matrix4& out) const;

    [[nodiscard]] const Matrix4& matrix() const { return m_matrix; }
    [[nodiscard]] const Matrix4& base_matrix() const { return m_base_matrix; }
    void set_base_matrix(const Matrix4& m) { m_base_matrix = m; }

    void set_position(math::Vector3<float> p) { m_position = p; }
    void set_rotation(math::Quaternion<float> q) { m_rotation = q; }
    void set_scale(math::Vector3<float> s) { m_scale = s; }
    [[nodiscard]] math::Vector3<float> position() const { return m_position; }
    [[nodiscard]] math::Quaternion<float> rotation() const { return m_rotation; }
    [[nodiscard]] math::Vector3<float> scale() const { return m_scale; }
    void set_position_track(PtrRef<Vector3Track> t) { m_position_track = std::move(t); }
    void set_rotation_track(PtrRef<QuaternionTrack> t) { m_rotation_track = std::move(t); }
    void set_scale_track(PtrRef<Vector3Track> t) { m_scale_track = std::move(t); }
    [[nodiscard]] const PtrRef<Vector3Track>& position_track() const { return m_position_track; }

    // The time range from the tracks' stored times, as loading computes it.
    void take_time_range_from_tracks();

private:
    PtrRef<Vector3Track> m_position_track;
    PtrRef<QuaternionTrack> m_rotation_track;
    PtrRef<Vector3Track> m_scale_track;
    math::Vector3<float> m_position;
    math::Quaternion<float> m_rotation;
    math::Vector3<float> m_scale{1, 1, 1};
    float m_tracks_begin = 0;
    float m_tracks_end = 1;
    Matrix4 m_matrix;
    Matrix4 m_base_matrix;
};

}  // namespace kovra::g
