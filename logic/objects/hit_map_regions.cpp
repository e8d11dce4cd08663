/*
 * Turns a presentation's taking region into geometry for the two stages of a hit query. The box
 * for the map is in plane coordinates, the near test works on the shape in level coordinates, and
 * a region type handled in one switch needs a matching case in the other.
 */
#include "logic/objects/hit_map_regions.h"

#include "logic/geometry/shape.h"
#include "logic/objects_data/presentation_data.h"

namespace kovra::game::logic {

math::Rect2f hit_map_box(const PresentationData* presentation, math::Rect2f plane_box)
{
    if (!presentation)
        return {};
    switch (presentation->taking_region_type) {
    case take_by_image:
    case take_by_image_box:
        return plane_box;
    case take_by_box: {
        const math::Point2f centre = plane_box.center();
        const math::Rect2i taking = presentation->taking_box;
        const float width = static_cast<float>(taking.width());
        const float height = static_cast<float>(taking.height());
        // The taking box's left and top shift its centre from the plane box's centre. With centre
        // (100, 50) and a taking box at (10, 0) of size 40 by 20, left is 100 + 10 - 20 = 90 and
        // top is 50 + 0 - 10 = 40, giving (90, 40, 130, 60).
        const float left = centre.x() + static_cast<float>(taking.left()) - width * 0.5f;
        const float top = centre.y() + static_cast<float>(taking.top()) - height * 0.5f;
        return {left, top, left + width, top + height};
    }
    }
    return {};
}

bool is_near_point(const PresentationData& presentation, const Shape& shape, math::Rect2f tolerance_box, bool exact)
{
    switch (presentation.taking_region_type) {
    case take_by_image: {
        if (exact)
            return false;
        const math::Rect2f t = tolerance_box;
        // The four corners stand for the whole box; its inside is not sampled.
        const math::Point2f corners[] = {{t.left(), t.top()}, {t.right(), t.bottom()}, {t.left(), t.bottom()}, {t.right(), t.top()}};
        for (const math::Point2f corner : corners)
            if (shape.contains(corner))
                return true;
        return false;
    }
    case take_by_image_box:
        return shape.visible_box().intersects(tolerance_box);
    case take_by_box:
        return true;
    }
    return false;
}

}  // namespace kovra::game::logic
