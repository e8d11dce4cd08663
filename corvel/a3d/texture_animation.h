#pragma once
// Flip-book textures: a texture animation says which of a material's textures belongs to a
// time (frames of equal length one after another, or a step track of frame numbers), and its
// controller hands that number to the material at every update. Texture animations may be
// shared by several controllers.

#include "corvel/a3d/controller.h"
#include "corvel/a3d/key_tracks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel::a3d {

class TextureAnimation : public io::Object {
public:
    void save(io::OStream&) const override {}
    void load(io::IStream&) override {}

    // The texture number at a time.
    [[nodiscard]] virtual std::int32_t frame_at(float time) const = 0;
    [[nodiscard]] virtual float time_begin() const = 0;
    [[nodiscard]] virtual float time_end() const = 0;
};

// Frames of equal length from the start time on; before it the first, after the last frame
// the last one.
class TextureSequence final : public TextureAnimation {
public:
    // Record: u32 version 0 (ignored when read), f32 frame duration, f32 start time, u32 frame count.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    [[nodiscard]] std::int32_t frame_at(float time) const override;
    [[nodiscard]] float time_begin() const override { return m_start_time; }
    [[nodiscard]] float time_end() const override
    {
        return static_cast<float>(m_frame_count) * m_frame_duration + m_start_time;
    }

    void set_frame_count(std::int32_t count) { m_frame_count = count; }
    [[nodiscard]] std::int32_t frame_count() const { return m_frame_count; }
    void set_fps(float fps) { m_frame_duration = 1.0f / fps; }
    [[nodiscard]] float fps() const { return 1.0f / m_frame_duration; }
    void set_start_time(float t) { m_start_time = t; }

private:
    std::int32_t m_frame_count = 0;
    float m_frame_duration = 0.033f;
    float m_start_time = 0;
};

// A step track of frame numbers; frame numbers are kept below the frame count.
class TextureSwitcher final : public TextureAnimation {
public:
    // Record: u8 version 0 (ignored), f32 end time, the texture names (a container of strings,
    // kept but not used), the frame track in place. The frame count is not stored: reading
    // sets it one past the highest frame number of the track.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    [[nodiscard]] std::int32_t frame_at(float time) const override;
    [[nodiscard]] float time_begin() const override { return 0; }
    [[nodiscard]] float time_end() const override { return m_end_time; }

    void add_key(float time, std::int32_t frame);
    void clear();
    void set_frame_count(std::int32_t count) { m_frame_count = count; }
    [[nodiscard]] std::int32_t frame_count() const { return m_frame_count; }
    void set_end_time(float t) { m_end_time = t; }
    [[nodiscard]] const g::FrameTrack& frames() const { return m_frames; }
    std::vector<std::string>& texture_names() { return m_texture_names; }

private:
    std::vector<std::string> m_texture_names;
    std::int32_t m_frame_count = 0;
    g::FrameTrack m_frames;
    float m_end_time = 1e12f;
};

class TextureAnimationController final : public g::Controller {
public:
    TextureAnimationController() = default;
    // Shares the texture animation with the source.
    TextureAnimationController(const TextureAnimationController& other) = default;

    // Record: the controller record, then the texture animation as a shared reference (every
    // controller of a stream that names one animation shares one owner). Loading takes the
    // time range from the animation; without one the range is 0 .. 0 and updates do nothing.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // When enabled: the frame at the local time becomes the target material's texture index.
    void update(float time) override;

    [[nodiscard]] const std::shared_ptr<TextureAnimation>& animation() const { return m_animation; }
    void set_animation(std::shared_ptr<TextureAnimation> animation) { m_animation = std::move(animation); }
    void take_time_range_from_animation();

private:
    std::shared_ptr<TextureAnimation> m_animation;
};

}  // namespace kovra::corvel::a3d
