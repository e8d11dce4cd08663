#pragma once
// One prepared look of a level object: the loaded texture, the image actually drawn (the texture
// itself, or a warped, rotated or scaled copy of it), where that image sits relative to the object
// position, the running animation and what hit tests and contours need. The object drawer keeps
// one per presentation name and rebuilds it when the drawing parameters change.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "base/text/str_dup.h"
#include "corvel/controls/animation_spot.h"
#include "gui/view/warped_cache.h"
#include "logic/geometry/position_drawing_params.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
class PresentationData;
}  // namespace kovra::game::logic

namespace kovra::game::gui::obj_drawer {

// One part of a compound presentation: its image (possibly missing) and whether it is shown.
struct CompoundPartRecord {
    enum State : int { shown = 0, hidden = 1 };

    std::shared_ptr<Tulo::MemoryImage> image;
    int state = shown;

    // A shown part draws its image at the point (integral: truncated); a missing image is
    // reported as "image".
    void draw(Tulo::Graphics& g, math::Point2<float> point, bool integral) const;
    void set_shown() { state = shown; }
    void set_hidden() { state = hidden; }
    [[nodiscard]] bool is_shown() const { return state == shown; }
};

class Presentation {
public:
    Presentation();
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // Draws the image cache with its top-left at position minus the image cache shift, by out type.
    void draw(Tulo::Graphics& g, math::Point2<float> position);

    // The point minus the image cache shift; (0, 0) when the shift is not set.
    [[nodiscard]] math::Point2<float> position_minus_shift(math::Point2<float> point) const;
    // The rectangle the presentation covers at the object position (the whole screen for rain and
    // a3d); zero without data or shift.
    [[nodiscard]] math::Rect2<float> bounding_rect(math::Point2<float> obj_position) const;
    // Frame i of the animation, or (without one) the whole image cache as one frame.
    [[nodiscard]] FrameRecord frame_record(int i);
    [[nodiscard]] FrameRecord current_frame_record() { return frame_record(current_frame()); }
    // The frame the animation shows; 0 without animation.
    [[nodiscard]] int current_frame() const;
    [[nodiscard]] bool has_animation() const { return animation_drawer.image() != nullptr; }
    // The object position plus the part's position in the data; (0, 0) for a bad index.
    [[nodiscard]] math::Point2<float> part_position(math::Point2<float> obj_position, std::size_t part_index) const;
    // As many part records as part flags as parts in the data.
    [[nodiscard]] bool parts_consistent() const;
    // The part is drawn and hit: its flag is set and its record shown.
    [[nodiscard]] bool part_counts(std::size_t part_index) const;

    BasicStrDup<char> name;
    std::string obj_name;  // the object it is built for, named when a file is missing
    logic::PositionDrawingParams params;  // the parameters the cache was built for
    std::vector<bool> compound_parts_flags;
    std::shared_ptr<const logic::PresentationData> presentation_data;
    std::shared_ptr<corvel::AnimationData> animation_orig_data;  // frames of the texture
    std::shared_ptr<Tulo::MemoryImage> image_orig;               // the prepared texture
    std::shared_ptr<Tulo::MemoryImage> texture;  // given in place of the picture file (a mask's image)
    float texture_scaling = 1.0f;
    std::shared_ptr<Tulo::Image> image_cache;  // what is drawn
    math::Point2<float> image_cache_shift;     // object position to the top-left of image_cache
    bool image_cache_shift_inited = false;
    corvel::AnimationSpot animation_drawer;    // plays a multi-frame image cache
    float next_cycle_start = std::numeric_limits<float>::infinity();  // play time of the next loop
    std::vector<std::shared_ptr<Tulo::MemoryImage>> contours_frames;
    std::vector<math::Rect2<int>> frames_visible_boxes;
    float cyclic_phase = 0.0f;
    std::shared_ptr<PresentationRain> rain_drawer;
    std::shared_ptr<corvel::a3d::AnimationRender> animation_3d;
    std::vector<CompoundPartRecord> compound_parts;
    FrameRecord single_frame;
    // The part of the image the texture is cut from (empty: the whole image). Kept here rather
    // than in the shared data, so every rebuild cuts it again.
    math::Rect2<int> source_rect;
};

// Sub-pixel drawing of objects: the user setting "screen/@acceleration_3d".
[[nodiscard]] bool acceleration_3d();

}  // namespace kovra::game::gui::obj_drawer
