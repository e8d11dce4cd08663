#pragma once
// Frame animations: which rectangle of a sprite sheet each frame shows and where it is drawn
// (no timing: the spot that plays it decides). Frames come from the image's cel grid, or from
// an "_anim.dat" file beside the image that lists trimmed frames with their offsets.

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel {

struct AnimationFrame {
    math::Point2i offset;     // added to the animation's position when drawn
    math::Rect2i source;      // the part of the image shown (right and bottom exclusive)
};

class AnimationData {
public:
    virtual ~AnimationData() = default;
    [[nodiscard]] virtual unsigned frame_count() const = 0;
    [[nodiscard]] virtual const math::Dimensions2i& frame_size() const = 0;
    // The frame, or an all-zero record for an index at or past the count.
    [[nodiscard]] virtual const AnimationFrame& frame(unsigned index) const = 0;
};

// Frames and frame size held in memory, as both kinds keep them.
class AnimationFrames : public AnimationData {
public:
    [[nodiscard]] unsigned frame_count() const override { return static_cast<unsigned>(m_frames.size()); }
    [[nodiscard]] const math::Dimensions2i& frame_size() const override { return m_frame_size; }
    [[nodiscard]] const AnimationFrame& frame(unsigned index) const override;

protected:
    std::vector<AnimationFrame> m_frames;
    math::Dimensions2i m_frame_size;
};

// The image's cels, column by column: frame c x rows + r is cel (c, r).
class AnimationRegularData final : public AnimationFrames {
public:
    explicit AnimationRegularData(const Tulo::Image& image);
    // The same cut into rows (1 for fewer) and the image's columns, leaving the image's own cel
    // grid alone: users that share one image may each cut it their own way.
    AnimationRegularData(const Tulo::Image& image, int rows);
};

// Trimmed frames read from (or written to) an "_anim.dat" file.
class AnimationOptimizedData final : public AnimationFrames {
public:
    AnimationOptimizedData() = default;
    // False (animation empty) when the file is missing, cannot be opened, or ends before its
    // frames and frame size are complete (that is logged, naming the file).
    bool load(const std::string& path);
    // Writes the file; a file that cannot be written throws the stream's failure.
    bool save(const std::string& path) const;
    void add_frame(const AnimationFrame& frame) { m_frames.push_back(frame); }
    void set_frame_size(math::Dimensions2i size) { m_frame_size = size; }

private:
    bool read_file(const std::string& path);
};

// Whether the file exists in a pack file or on disk.
[[nodiscard]] bool anim_file_exists(const std::string& path);
// "data/a/b.png" -> "data/a/"; "b.png"; "b". A name without folder has an empty folder.
[[nodiscard]] std::string path_folder(const std::string& path);
[[nodiscard]] std::string path_file_name(const std::string& path);
[[nodiscard]] std::string path_stem(const std::string& path);
// The frame file of an image file: folder + stem + "_anim.dat".
[[nodiscard]] std::string anim_file_path(const std::string& image_path);

}  // namespace kovra::corvel
