// The outlines drawn around a highlighted object: one per frame of a usual presentation, one of
// the rendered picture of an a3d or compound presentation, built once per cache.

#include "gui/view/obj_drawer.h"

#include "base/log/report.h"
#include "core/skin/contour.h"
#include "corvel/skins/animation_data.h"
#include "framework/image/memory_image.h"
#include "gui/view/obj_drawer_support.h"
#include "gui/view/presentation_images.h"
#include "logic/objects_data/presentation_data.h"

namespace kovra::game::gui::obj_drawer {

namespace {

// Returns null when no contour comes back; create_contours stores that null as it is.
std::shared_ptr<Tulo::MemoryImage> outline(Tulo::MemoryImage& image, math::Rect2<int> area, float alpha_k)
{
    const Tulo::Color c = contour_color();
    const auto contour = core::create_contour(MemoryImagePixels(image), area, alpha_k,
                                              lib::Rgb{c.GetRed(), c.GetGreen(), c.GetBlue()}, contour_width(),
                                              contour_alpha0(), contour_alpha1(), true);
    return contour ? to_memory_image(*contour) : nullptr;
}

}  // namespace

void ObjDrawer::create_contours(Presentation& p)
{
    // Cleared first, so each early return leaves the list empty, which draw_contour takes as
    // nothing to draw.
    p.contours_frames.clear();
    if (!p.image_cache || !p.presentation_data)
        return;
    // Goes into the outlines as they are built; a later change of the alpha reaches them only
    // through a rebuild.
    const float alpha_k = p.params.alpha;
    switch (p.presentation_data->out_type) {
    case logic::out_usual: {
        if (!p.animation_orig_data) {
            report_expectation("cache.animation_orig_data");
            return;
        }
        // The outline is made from pixels read in memory, so another kind of image gets none.
        auto* image = dynamic_cast<Tulo::MemoryImage*>(p.image_cache.get());
        if (!image)
            return;
        const unsigned frames = p.animation_orig_data->frame_count();
        // One slot per frame, with null kept for a frame without an outline: draw_contour finds
        // the outline by frame number, so skipping a slot would shift the later ones.
        p.contours_frames.resize(frames);
        for (unsigned i = 0; i < frames; ++i)
            p.contours_frames[i] = outline(*image, p.frame_record(static_cast<int>(i)).rect, alpha_k);
        return;
    }
    case logic::out_cyclic:
    case logic::out_rain:
        report_expectation("called ObjDrawer::create_contours() for unimplemented out_type");
        return;
    case logic::out_animation_3d:
    case logic::out_compound: {
        const auto picture = render_presentation_to_image(p);
        if (!picture)
            return;
        // The whole picture is one frame, so its outline is at index 0.
        p.contours_frames.push_back(
            outline(*picture, {0, 0, picture->GetWidth(), picture->GetHeight()}, alpha_k));
        return;
    }
    default:
        return;
    }
}

}  // namespace kovra::game::gui::obj_drawer
