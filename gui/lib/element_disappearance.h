#pragma once
// How interface elements (task list entries, the bonus panel's items, hint pictures, tooltips,
// compound parts, outlines of taken objects) appear and disappear. The owner updates the effect
// once a frame, draws it where the element stands, may draw its tool image above everything,
// and drops it once it reports that it is finished. To add an effect, derive and implement the
// pure operations.

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

namespace kovra::game::gui {

class ElementDisappearance {
public:
    virtual ~ElementDisappearance() = default;
    // Advances the effect by dt seconds.
    virtual void update(float dt) = 0;
    // Draws the effect with its top-left at the position: whole pixels while the element rests,
    // sub-pixel ones while it moves.
    virtual void draw(Tulo::Graphics& g, math::Point2<int> position) = 0;
    virtual void draw(Tulo::Graphics& g, math::Point2<float> position) = 0;
    // The tool image (brush, pen) over the element; nothing by default.
    virtual void draw_instrument(Tulo::Graphics& g, math::Point2<float> position, bool whole_pixels) {}
    [[nodiscard]] virtual bool is_finished() const = 0;
};

}  // namespace kovra::game::gui
