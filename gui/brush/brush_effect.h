#pragma once
// Makes an image appear or disappear under a moving brush: each stroke raises (appearance) or
// lowers (disappearance) the alpha along the brush path. The path is recorded live from the
// mouse or played back from a recorded track stretched to a playing time. The effect draws
// nothing itself: the user draws image(), image_from_parts() or regular_triangles().

#include "gui/lib/brush_params.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

class BrushEffect {
public:
    // Image kinds; the skins name them "simple", "from_parts" and "regular_triangles".
    enum ImageType : int {
        image_type_simple = 0,                  // a private copy of the image
        image_type_from_parts = 1,              // the image in 10 x 10 parts
        image_type_with_regular_triangles = 2,  // alpha on the points of a mesh textured by the image
    };
    enum Mode : int { mode_appearance = 0, mode_disappearance = 1 };
    enum State : int { state_idle = 0, state_recording = 1, state_playing = 2 };

    BrushEffect();
    ~BrushEffect();
    BrushEffect(const BrushEffect&) = delete;
    BrushEffect& operator=(const BrushEffect&) = delete;

    // Takes the image (its alpha is the ceiling of appearance) as the given kind; mesh_step is
    // the mesh's cell size in pixels for kind 2. A null image changes nothing.
    void init(const std::shared_ptr<Tulo::MemoryImage>& image, int image_type, int mesh_step);
    void set_brush_params(const lib::BrushParams& params);
    [[nodiscard]] const lib::BrushParams& brush_params() const;

    // Recording: the track restarts with the key {0, start}; every update appends a key at the
    // recorded time and strokes from the previous point.
    void start_record(math::Point2<float> start, const lib::BrushParams& params, int mode);
    void update_record(float dt, math::Point2<float> point);
    // Playing: the whole track is replayed in play_time seconds.
    void start_play(int mode, float play_time);
    void update_play(float dt);
    // Back to idle; the image keeps the alpha reached.
    void stop();

    [[nodiscard]] int state() const;
    [[nodiscard]] int image_type() const;
    [[nodiscard]] float play_time() const;
    [[nodiscard]] bool is_finished() const;
    // Seconds from the track's first to its last key; 0 for an empty track.
    [[nodiscard]] float track_duration() const;
    // Seconds of playback done, to compare with play_time(); play_time() once a track without
    // duration is played.
    [[nodiscard]] float played_time() const;
    // Where the brush is on the played track; (0, 0) without position keys.
    [[nodiscard]] math::Point2<float> brush_position() const;
    [[nodiscard]] const logic::MovementData& track() const;

    [[nodiscard]] bool has_image() const;
    [[nodiscard]] std::shared_ptr<Tulo::MemoryImage>& image();
    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& image() const;
    [[nodiscard]] lib::ImageFromParts& image_from_parts();
    [[nodiscard]] lib::TriangleGrid& regular_triangles();
    // Back to no image.
    void clear();

    // The brush data file: the image's cel size, the brush and the track. Both throw
    // kovra::io::Failure naming the file when it cannot be written or read; a failed load
    // changes nothing. Loading rescales the track and brush to the current image's cel size.
    void save(const std::string& path) const;
    void load(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::game::gui
