/*
 * Flip books that turn a time into a frame number, and the controller that hands this number to a
 * material as its texture index. One kind computes the frame from a start time and a fixed
 * duration, the other looks it up in keys; both pass the result through the same clamp to the
 * frame count. On update the controller maps the time into its own range, asks its animation for
 * the frame and sets it on its target. That range is copied from the animation, so it has to be
 * taken again when the animation's times change.
 */
#include "corvel/a3d/texture_animation.h"

#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/io/value_containers.h"
#include "corvel/a3d/material.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kovra::corvel::a3d {

namespace {

// Frame numbers are kept inside 0 .. count - 1 (signed comparisons, the upper bound first).
std::int32_t keep_below(std::int32_t frame, std::int32_t count)
{
    if (frame >= count)
        return count - 1;
    if (frame < 0)
        return 0;
    return frame;
}

// Truncation toward zero, with times outside the int range brought to its ends.
std::int32_t truncate_to_int(float v)
{
    // Converting NaN or a value outside the int range is undefined, so these cases are settled
    // before the cast. NaN fails every comparison and needs its own test.
    if (std::isnan(v))
        return 0;
    // The largest int has no exact float; the next float above it is 2^31, hence >= against that.
    if (v >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

void TextureSequence::save(io::OStream& out) const
{
    io::write_u32(out, 0);
    io::write_pod<4>(out, m_frame_duration);
    io::write_pod<4>(out, m_start_time);
    io::write_u32(out, static_cast<std::uint32_t>(m_frame_count));
}

void TextureSequence::load(io::IStream& in)
{
    std::uint32_t version = 0;
    // The version is read to move past it and has no effect on what follows.
    io::read_u32(in, version);
    io::read_pod<4>(in, m_frame_duration);
    io::read_pod<4>(in, m_start_time);
    std::uint32_t count = static_cast<std::uint32_t>(m_frame_count);
    io::read_u32(in, count);
    m_frame_count = static_cast<std::int32_t>(count);
}

std::int32_t TextureSequence::frame_at(float time) const
{
    if (m_frame_count < 2)
        return 0;
    // With start 1 and duration 0.25, time 1.6 gives 2.4 and so frame 2. A duration of 0 divides
    // to infinity, which ends on the last frame after the start and on frame 0 before it.
    return keep_below(truncate_to_int((time - m_start_time) / m_frame_duration), m_frame_count);
}

void TextureSwitcher::save(io::OStream& out) const
{
    // The version takes one byte here, against four in a sequence. The frame count is left out
    // because load works it out from the keys.
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, m_end_time);
    io::write_string_container(out, m_texture_names);
    m_frames.save(out);
}

void TextureSwitcher::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<4>(in, m_end_time);
    io::read_string_container(in, m_texture_names);
    m_frames.load(in);
    // Not stored: one past the highest frame number, so reading never cuts a frame off.
    std::int32_t highest = -1;
    for (const auto& key : m_frames.keys())
        highest = std::max(highest, key.value);
    // Keys for frames 4 and 1 give a count of 5, and no keys give 0. The comparison keeps the
    // addition from overflowing.
    m_frame_count = highest < std::numeric_limits<std::int32_t>::max() ? highest + 1 : highest;
}

std::int32_t TextureSwitcher::frame_at(float time) const
{
    // Without keys the count may be 0, after load or clear, and the clamp would then turn frame 0
    // into -1.
    if (m_frames.empty())
        return 0;
    return keep_below(m_frames.value_at(time), m_frame_count);
}

void TextureSwitcher::add_key(float time, std::int32_t frame)
{
    m_frames.add_key({frame, time});
}

void TextureSwitcher::clear()
{
    // The texture names and the end time are kept.
    m_frame_count = 0;
    m_frames.clear();
}

void TextureAnimationController::save(io::OStream& out) const
{
    g::Controller::save(out);
    io::write_shared(out, m_animation);
}

void TextureAnimationController::load(io::IStream& in)
{
    g::Controller::load(in);
    io::read_shared(in, m_animation);
    // Replaces the range read with the base record, so the times follow the animation that was
    // actually read.
    take_time_range_from_animation();
}

void TextureAnimationController::take_time_range_from_animation()
{
    set_time_begin(m_animation ? m_animation->time_begin() : 0.0f);
    set_time_end(m_animation ? m_animation->time_end() : 0.0f);
}

void TextureAnimationController::update(float time)
{
    // Returning here leaves the material's index as it was, rather than resetting it to 0.
    if (!enabled() || !m_animation)
        return;
    const std::int32_t frame = m_animation->frame_at(calc_local_time(time));
    // A target that is not a material is passed over.
    if (auto* material = dynamic_cast<Material*>(target()))
        material->set_texture_index(static_cast<std::uint32_t>(frame));
}

}  // namespace kovra::corvel::a3d
