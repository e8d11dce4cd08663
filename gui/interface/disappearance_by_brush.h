#pragma once
// A found entry painted away by a recorded brush stroke while the brush image follows the
// stroke. When the entry has a caption, the caption first fades in over the picture and is
// merged into it; then the merged picture is brushed away.
//
// The replay itself is the play screen's brush effect; this file only needs the few calls below
// of it (BrushReplay), and whoever owns the panel hands in a maker of replays.

#include "base/math/point2.h"
#include "gui/lib/element_disappearance.h"
#include "gui/lib/image_cache.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::game::gui {

// A brush track replayed over an image: the image starts whole (mode 1) or blank (mode 0) and
// the brush erases or reveals it along the track, stretched to a playing time.
class BrushReplay {
public:
    virtual ~BrushReplay() = default;
    // image_type 0: the image is kept as a private copy whose alpha the brush changes.
    virtual void set_image(const std::shared_ptr<Tulo::MemoryImage>& image, int image_type, int mesh_step) = 0;
    // Reads the track file; a missing file leaves an empty track (the replay ends at once).
    virtual void load(const std::string& track_file) = 0;
    virtual void start(int mode, float playing_time) = 0;
    virtual void update_play(float dt) = 0;
    [[nodiscard]] virtual bool is_finished() const = 0;
    // The picture as the brush has left it so far.
    [[nodiscard]] virtual std::shared_ptr<Tulo::Image> image() const = 0;
    // Where the brush is on its track; (0, 0) for an empty track.
    [[nodiscard]] virtual math::Point2<float> brush_position() const = 0;
};
using BrushReplayMaker = std::function<std::unique_ptr<BrushReplay>()>;

struct DisappearanceByBrushParams {
    std::string brush_path_fname;  // folder of the recorded tracks
    float playing_time = 0.0f;     // seconds of the replay
    float image1_appear_time = 0.0f;  // seconds of the caption's fade-in
    math::Point2<int> brush_shift;    // the brush image's offset from the stroke point

    // From the common skin: false, with nothing read, unless "brush_path_fname", "playing_time"
    // and "image1_appear_time" are all at the path.
    bool read(const std::string& path);
};

class DisappearanceByBrush final : public ElementDisappearance {
public:
    static constexpr const char* brush_image_path = "data/gui/effects/TaskElementDisappearance/brush";
    static constexpr const char* image_appear_sound = "data/sound/game/TasksList/DisappearanceByBrush/image_appear";
    static constexpr const char* brush_sound = "data/sound/game/TasksList/DisappearanceByBrush/brush";

    // Both pictures at the element's cell size; image_appear may be empty. Without a replay
    // (none could be made) the brushing ends at once, reported as "brush_effect". The sounds play
    // in the application of levels (none when null).
    DisappearanceByBrush(std::shared_ptr<Tulo::MemoryImage> image, std::shared_ptr<Tulo::MemoryImage> image_appear,
                         const DisappearanceByBrushParams& params, std::unique_ptr<BrushReplay> replay,
                         Tulo::AppSoundLevels* levels);

    void update(float dt) override;
    void draw(Tulo::Graphics& g, math::Point2<int> position) override;
    void draw(Tulo::Graphics& g, math::Point2<float> position) override;
    void draw_instrument(Tulo::Graphics& g, math::Point2<float> position, bool whole_pixels) override;
    [[nodiscard]] bool is_finished() const override;

    [[nodiscard]] int state() const { return m_state; }
    [[nodiscard]] float appear_alpha() const { return m_appear_alpha; }
    [[nodiscard]] const std::string& track_path() const { return m_track_path; }

private:
    void start_brushing();
    void draw_at(Tulo::Graphics& g, math::Point2<float> position, bool whole_pixels);

    int m_state = 0;  // 0 caption fading in, 1 brushing
    std::shared_ptr<Tulo::MemoryImage> m_image;
    std::shared_ptr<Tulo::MemoryImage> m_image_appear;
    lib::ImageCache m_images;
    std::shared_ptr<Tulo::Image> m_brush_image;
    float m_appear_alpha = 0.0f;
    DisappearanceByBrushParams m_params;
    std::unique_ptr<BrushReplay> m_replay;
    Tulo::AppSoundLevels* m_levels;
    std::string m_track_path;
};

}  // namespace kovra::game::gui
