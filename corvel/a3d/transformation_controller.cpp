/*
 * Samples position, rotation and scale at a moment, multiplies them into one matrix, and stores
 * and restores the data this needs. update turns the caller's time into local time and hands it to
 * build_transform, which takes each part from its track or, where there is none, from the
 * constant. load mirrors save field by field and then derives the time range from the tracks it
 * has just read.
 */
#include "corvel/a3d/transformation_controller.h"

#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"


namespace kovra::g {

namespace {

void write_floats(io::OStream& out, std::initializer_list<float> values)
{
    for (float v : values)
        io::write_pod<4>(out, v);
}

// The parameter doubles as the read buffer: a read that stores nothing in it returns the fallback
// unchanged.
float read_float(io::IStream& in, float fallback)
{
    io::read_pod<4>(in, fallback);
    return fallback;
}

// The rotation matrix of the conjugate of q, applied to row vectors.
Matrix4 rotation_of_conjugate(math::Quaternion<float> q)
{
    // Negating x, y and z gives the conjugate. The formula does not divide by the length, so only
    // a unit quaternion yields a pure rotation. A quarter turn about z (z = w = 0.707) gives row 0
    // = (0, -1, 0), so the x axis goes to -y.
    const float x = -q.x(), y = -q.y(), z = -q.z(), w = q.w();
    Matrix4 r;
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y + w * z);
    r.at(0, 2) = 2 * (x * z - w * y);
    r.at(1, 0) = 2 * (x * y - w * z);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z + w * x);
    r.at(2, 0) = 2 * (x * z + w * y);
    r.at(2, 1) = 2 * (y * z - w * x);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

template <class Track>
void widen_range(const PtrRef<Track>& track, TrackTimeRange& range)
{
    if (track)
        range.widen(track->time_min(), track->time_max());
}

}  // namespace

// The order of the writes is the record format; load has to change together with it.
void TransformationController::save(io::OStream& out) const
{
    Controller::save(out);
    io::write_ptr_ref(out, m_position_track);
    io::write_ptr_ref(out, m_rotation_track);
    io::write_ptr_ref(out, m_scale_track);
    write_floats(out, {m_position.x(), m_position.y(), m_position.z()});
    write_floats(out, {m_rotation.x(), m_rotation.y(), m_rotation.z(), m_rotation.w()});
    write_floats(out, {m_scale.x(), m_scale.y(), m_scale.z()});
    for (float v : m_base_matrix.m)
        io::write_pod<4>(out, v);
}

void TransformationController::load(io::IStream& in)
{
    Controller::load(in);
    io::read_ptr_ref(in, m_position_track);
    io::read_ptr_ref(in, m_rotation_track);
    io::read_ptr_ref(in, m_scale_track);
    {
        // Declarators are initialised from left to right, which keeps the reads in stream order;
        // as arguments of one function call their order would not be fixed.
        const float x = read_float(in, m_position.x()), y = read_float(in, m_position.y()),
                    z = read_float(in, m_position.z());
        m_position = {x, y, z};
    }
    {
        const float x = read_float(in, m_rotation.x()), y = read_float(in, m_rotation.y()),
                    z = read_float(in, m_rotation.z()), w = read_float(in, m_rotation.w());
        m_rotation = {x, y, z, w};
    }
    {
        const float x = read_float(in, m_scale.x()), y = read_float(in, m_scale.y()), z = read_float(in, m_scale.z());
        m_scale = {x, y, z};
    }
    for (float& v : m_base_matrix.m)
        io::read_pod<4>(in, v);
    // Has to follow the track reads, since the range comes from the tracks and replaces the one
    // set before.
    take_time_range_from_tracks();
}

// The track setters do not call this, so the range stays stale after a track is exchanged until
// someone does.
void TransformationController::take_time_range_from_tracks()
{
    TrackTimeRange range;
    widen_range(m_position_track, range);
    widen_range(m_rotation_track, range);
    widen_range(m_scale_track, range);
    m_tracks_begin = range.begin;
    m_tracks_end = range.end;
    set_time_range(range);
}

void TransformationController::update(float time)
{
    // A disabled controller keeps the matrix of its last update.
    if (!enabled())
        return;
    build_transform(calc_local_time(time), m_matrix);
}

void TransformationController::build_transform(float t, Matrix4& out) const
{
    const math::Vector3<float> p = m_position_track ? m_position_track->value_at(t) : m_position;
    const math::Quaternion<float> q = m_rotation_track ? m_rotation_track->value_at(t).normalized() : m_rotation;
    const math::Vector3<float> s = m_scale_track ? m_scale_track->value_at(t) : m_scale;

    // Only some elements are written, here and in the translation, so both rely on a new Matrix4
    // being the identity.
    Matrix4 scale;
    scale.at(0, 0) = s.x();
    scale.at(1, 1) = s.y();
    scale.at(2, 2) = s.z();
    Matrix4 translation;
    translation.at(3, 0) = p.x();
    translation.at(3, 1) = p.y();
    translation.at(3, 2) = p.z();
    // With row vectors the leftmost factor acts first, so the translation is neither scaled nor
    // rotated. With identity base and rotation, scale 2 and position (10, 0, 0) take the point (1,
    // 0, 0) to (2, 0, 0) and then to (12, 0, 0).
    out = inverse(m_base_matrix) * scale * rotation_of_conjugate(q) * translation;
}

}  // namespace kovra::g
