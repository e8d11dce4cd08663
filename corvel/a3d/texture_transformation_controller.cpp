/*
 * Evaluates five values, each from its key track or, when that track is empty, from its constant,
 * and folds them into one texture matrix. update() maps the time to local time, rebuilds the
 * cached matrix and hands it to the target if that is a Material. save() and load() walk tracks,
 * then constants, so their order must stay the same in both.
 */
#include "corvel/a3d/texture_transformation_controller.h"

#include "base/io/stream_values.h"
#include "corvel/a3d/material.h"

#include <cmath>

namespace kovra::corvel::a3d {

void TextureTransformationController::save(io::OStream& out) const
{
    g::Controller::save(out);
    for (const g::FloatTrack& t : m_tracks)
        t.save(out);
    for (float v : m_constants)
        io::write_pod<4>(out, v);
}

void TextureTransformationController::load(io::IStream& in)
{
    g::Controller::load(in);
    for (g::FloatTrack& t : m_tracks)
        t.load(in);
    for (float& v : m_constants)
        io::read_pod<4>(in, v);
    take_time_range_from_tracks();
}

void TextureTransformationController::take_time_range_from_tracks()
{
    g::TrackTimeRange range;
    for (const g::FloatTrack& t : m_tracks)
        range.widen(t.time_min(), t.time_max());
    m_tracks_begin = range.begin;
    m_tracks_end = range.end;
    set_time_range(range);
}

void TextureTransformationController::update(float time)
{
    if (!enabled())
        return;
    build_texture_matrix(calc_local_time(time), m_matrix);
    if (auto* material = dynamic_cast<Material*>(target()))
        material->set_texture_matrix(m_matrix);
}

void TextureTransformationController::build_texture_matrix(float t, g::Matrix4& out) const
{
    float v[value_count];
    for (int i = 0; i < value_count; ++i)
        v[i] = m_tracks[i].empty() ? m_constants[i] : m_tracks[i].value_at(t);

    g::Matrix4 m;
    // The centre moves to the origin before turning and scaling, and back afterwards. With scale_u
    // 2 and no offset or angle, entry (2, 0) goes from -0.5 to -1 to -0.5, so u = 0.5 stays at 0.5
    // * 2 - 0.5 = 0.5.
    m.at(2, 0) = -v[offset_u] - 0.5f;
    m.at(2, 1) = -v[offset_v] - 0.5f;
    if (v[angle] != 0) {
        const float c = std::cos(-v[angle]);
        const float s = std::sin(-v[angle]);
        for (int r = 0; r < 4; ++r) {
            const float a = m.at(r, 0), b = m.at(r, 1);
            m.at(r, 0) = a * c - b * s;
            m.at(r, 1) = a * s + b * c;
        }
    }
    if (v[scale_u] != 1 || v[scale_v] != 1) {
        for (int r = 0; r < 4; ++r) {
            m.at(r, 0) *= v[scale_u];
            m.at(r, 1) *= v[scale_v];
        }
    }
    m.at(2, 0) += 0.5f;
    m.at(2, 1) += 0.5f;
    out = m;
}

}  // namespace kovra::corvel::a3d
