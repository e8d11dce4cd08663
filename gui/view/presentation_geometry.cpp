// Where the current presentation of an object drawer lies on the screen and which of its pixels
// are solid: drawn position, bounding rectangle, visible box, texture point to screen and the
// pixel hit test. They never build a cache.

#include "gui/view/obj_drawer.h"

#include "base/log/report.h"
#include "corvel/a3d/animation_render.h"
#include "corvel/skins/animation_data.h"
#include "core/skin/visible_pixel.h"
#include "framework/image/memory_image.h"
#include "gui/view/obj_drawer_support.h"
#include "logic/geometry/drawing_quad.h"
#include "logic/objects_data/presentation_data.h"

#include <algorithm>

namespace kovra::game::gui::obj_drawer {

using math::Point2;
using math::Rect2;

namespace {

// The pixel of the image at point minus origin is visible; outside the image it is not.
bool image_pixel_visible(Tulo::Image* image, Point2<float> origin, Point2<float> point)
{
    // A null image and one that is not a memory image both end up null here, and are reported and
    // counted as not visible.
    auto* memory = dynamic_cast<Tulo::MemoryImage*>(image);
    if (!memory || memory->GetWidth() <= 0 || memory->GetHeight() <= 0) {
        report_expectation("image.mBits");
        return false;
    }
    // The cast cuts toward zero, so 7.9 falls in column 7 and -1.2 gives -1, which the range test
    // below rejects.
    const int x = static_cast<int>(point.x() - origin.x());
    const int y = static_cast<int>(point.y() - origin.y());
    // As unsigned, a negative coordinate becomes a huge number, so one comparison per axis covers
    // both ends of the range.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(memory->GetWidth()) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(memory->GetHeight()))
        return false;
    return core::is_visible_pixel(memory->GetBits()[y * memory->GetWidth() + x], 0.0f);
}

// The range is half open, and an empty one has no visible pixel. Nothing is checked against the
// image here, so the caller has to clip first, as trimmed_box does.
bool column_has_visible_pixel(const std::uint32_t* bits, int width, int x, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        if (core::is_visible_pixel(bits[y * width + x], 0.0f))
            return true;
    return false;
}

bool row_has_visible_pixel(const std::uint32_t* bits, int width, int y, int left, int right)
{
    for (int x = left; x < right; ++x)
        if (core::is_visible_pixel(bits[y * width + x], 0.0f))
            return true;
    return false;
}

// The box of the visible pixels of a frame, in frame coordinates; a frame without any trims to
// an empty box at the bottom-right of its rectangle.
Rect2<int> trimmed_box(Tulo::MemoryImage& image, FrameRecord f)
{
    Rect2<int> r = f.rect;
    r.intersect({0, 0, image.GetWidth(), image.GetHeight()});  // a damaged frame file stays in the image
    const std::uint32_t* bits = image.GetBits();
    const int w = image.GetWidth();
    int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    // Each edge moves inward until it meets a visible pixel. With a rectangle from 20 to 30 and
    // visible columns 23 to 27, left stops at 23 and right at 28, one past the last visible
    // column.
    while (left < r.right() && !column_has_visible_pixel(bits, w, left, r.top(), r.bottom()))
        ++left;
    while (top < r.bottom() && !row_has_visible_pixel(bits, w, top, r.left(), r.right()))
        ++top;
    // Bounded by left and not by the rectangle: in a frame with nothing visible, left has already
    // reached the right edge, so this loop does not run and the width is zero.
    while (right > left && !column_has_visible_pixel(bits, w, right - 1, r.top(), r.bottom()))
        --right;
    while (bottom > top && !row_has_visible_pixel(bits, w, bottom - 1, r.left(), r.right()))
        --bottom;
    // Taken from the frame's own rectangle and not from the clipped one, so clipping does not move
    // the box. With rect.left 64 and offset 5, column 70 of the image becomes 5 + 70 - 64 = 11 in
    // the frame.
    const int dx = f.offset.x() - f.rect.left(), dy = f.offset.y() - f.rect.top();
    return {dx + left, dy + top, dx + right, dy + bottom};
}

Rect2<float> screen_rect_of(const Presentation& p)
{
    return p.bounding_rect({0.0f, 0.0f});  // rain and a3d: the whole screen wherever they are
}

}  // namespace

// Brings i into the range from low up to but not including high by whole steps of its length: for
// 0 and 8, 10 becomes 2 and -3 becomes 5. An empty or reversed range returns i as it is, because
// the loops could not finish with such a step.
int wrap_index(int i, const int& low, const int& high)
{
    const int range = high - low;
    if (range < 1)
        return i;
    while (i < low)
        i += range;
    while (i >= high)
        i -= range;
    return i;
}

// The fallback (0, 0) looks like a real position, and asking too early is reported. Callers in
// this file therefore check that position and shift are set before they ask.
Point2<float> ObjDrawer::drawn_position() const
{
    if (!m_presentation_last || !m_obj_position_inited || !m_presentation_last->image_cache_shift_inited) {
        report_expectation("m_obj_position_inited && presentation.image_cache_shift_inited");
        return {};
    }
    return m_presentation_last->position_minus_shift(m_obj_position);
}

Rect2<float> ObjDrawer::bounding_rect() const
{
    if (!m_presentation_last || !m_obj_position_inited)
        return {};
    return m_presentation_last->bounding_rect(m_obj_position);
}

// Although const, this fills frames_visible_boxes of the current presentation. The first call
// after a rebuild scans every frame and later calls only look up, so two threads must not call it
// for the same presentation at once.
Rect2<float> ObjDrawer::visible_box() const
{
    Presentation* p = m_presentation_last;
    if (!p || !p->presentation_data)
        return {};
    const bool ready = m_obj_position_inited && p->image_cache_shift_inited;
    switch (p->presentation_data->out_type) {
    case logic::out_usual: {
        auto* image = dynamic_cast<Tulo::MemoryImage*>(p->image_cache.get());
        if (!image || !ready)
            return {};
        if (!p->animation_orig_data) {
            report_expectation("m_presentation_last->animation_orig_data");
            return {};
        }
        // Empty means not measured yet or cleared by update_presentation. All frames are measured
        // together, so that the index of a box is the index of its frame.
        if (p->frames_visible_boxes.empty()) {
            const unsigned frames = p->animation_orig_data->frame_count();
            p->frames_visible_boxes.reserve(frames);
            for (unsigned i = 0; i < frames; ++i)
                p->frames_visible_boxes.push_back(trimmed_box(*image, p->frame_record(static_cast<int>(i))));
        }
        const int frame_index = p->current_frame();
        // The unsigned comparison turns away a negative frame index as well as one past the end.
        if (static_cast<unsigned>(frame_index) >= p->frames_visible_boxes.size()) {
            report_expectation("(UInt)frame_index < m_presentation_last->frames_visible_boxes.size()");
            return {};
        }
        const Rect2<int> box = p->frames_visible_boxes[static_cast<std::size_t>(frame_index)];
        const Point2<float> at = drawn_position();
        // The box is relative to the drawn position: drawn at x 100, a box from 11 to 19 starts at
        // 111 on the screen and is 8 wide.
        return rect_at({at.x() + static_cast<float>(box.left()), at.y() + static_cast<float>(box.top())},
                       {static_cast<float>(box.width()), static_cast<float>(box.height())});
    }
    case logic::out_cyclic: {
        if (!ready)
            return {};
        const Point2<int> size = p->presentation_data->cyclic_out_data.output_size;
        return rect_at(drawn_position(), {static_cast<float>(size.x()), static_cast<float>(size.y())});
    }
    case logic::out_rain:
    case logic::out_animation_3d:
        return screen_rect_of(*p);
    case logic::out_compound:
        return ready ? bounding_rect() : Rect2<float>();
    default:
        return {};
    }
}

Point2<float> ObjDrawer::texture_point_to_screen(Point2<float> t) const
{
    const Presentation* p = m_presentation_last;
    if (!p || !p->presentation_data)
        return {};
    // Handled before the image checks, because a 3D animation has no texture or shift that they
    // could accept. The point is simply an offset from the object's position.
    if (p->presentation_data->out_type == logic::out_animation_3d) {
        KOVRA_EXPECT(m_obj_position_inited);
        return {m_obj_position.x() + t.x(), m_obj_position.y() + t.y()};
    }
    const bool ready = m_obj_position_inited && p->image_cache_shift_inited;
    // The comparison with out_compound depends on the order of the output kinds: those numbered
    // after it are turned away.
    if (!p->image_orig || !p->image_cache || !p->animation_orig_data || !ready ||
        p->presentation_data->out_type > logic::out_compound)
        return {};
    // The smallest corner coordinates give the top-left of the quad's bounding box, which is the
    // point that the drawn position stands for.
    float min_x = p->params.corners[0].x(), min_y = p->params.corners[0].y();
    for (const Point2<float>& c : p->params.corners)
        min_x = std::min(min_x, c.x()), min_y = std::min(min_y, c.y());
    const auto size = p->animation_orig_data->frame_size();
    const float W = static_cast<float>(size.width()), H = static_cast<float>(size.height());
    if (W <= 0 || H <= 0)
        return {};
    // image_point takes a fraction of the frame, so (50, 25) in a frame of 200 by 100 is passed as
    // (0.25, 0.25).
    const Point2<float> q = logic::image_point(p->params, {t.x() / W, t.y() / H}, W, H);
    const Point2<float> at = drawn_position();
    // Measured from the box's top-left: with a smallest corner x of -50, a mapped x of -20 lies 30
    // to the right of the drawn position, so drawing at 300 gives 330.
    return {at.x() + q.x() - min_x, at.y() + q.y() - min_y};
}

bool ObjDrawer::pixel_hit(Point2<float> s) const
{
    Presentation* p = m_presentation_last;
    if (!p || !p->presentation_data)
        return false;
    const bool ready = m_obj_position_inited && p->image_cache_shift_inited;
    const int out_type = p->presentation_data->out_type;
    switch (out_type) {
    case logic::out_usual:
    case logic::out_cyclic: {
        auto* image = dynamic_cast<Tulo::MemoryImage*>(p->image_cache.get());
        if (!image || !ready)
            return false;
        if (!p->animation_orig_data)
            report_expectation("m_presentation_last->animation_orig_data");
        const FrameRecord f = p->current_frame_record();
        const Point2<float> at = drawn_position();
        const int lx = static_cast<int>(s.x() - at.x()), ly = static_cast<int>(s.y() - at.y());
        // Goes from the screen back to the image, the reverse of the step at the end of
        // trimmed_box: 11 to the right of the drawn position, with rect.left 64 and offset 5, is
        // column 70.
        const int x = f.rect.left() + lx - f.offset.x();
        const int y = f.rect.top() + ly - f.offset.y();
        // Tested before any pixel is read, since neighbouring cels in the same image would
        // otherwise answer for this frame.
        if (!f.rect.contains({x, y}))
            return false;
        if (out_type == logic::out_cyclic) {
            const Point2<int> size = p->presentation_data->cyclic_out_data.output_size;
            if (static_cast<unsigned>(x) >= static_cast<unsigned>(size.x()) ||
                static_cast<unsigned>(y) >= static_cast<unsigned>(size.y()))
                return false;
        }
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(image->GetWidth()) ||
            static_cast<unsigned>(y) >= static_cast<unsigned>(image->GetHeight()))
            return false;  // a frame file that reaches past its image
        return core::is_visible_pixel(image->GetBits()[y * image->GetWidth() + x], 0.0f);
    }
    case logic::out_animation_3d: {
        if (!p->animation_3d)
            return false;
        // There is no image to index, so the renderer is asked for the pixel at an offset from the
        // object's position.
        const math::Point2<int> at(static_cast<int>(s.x() - m_obj_position.x()),
                                   static_cast<int>(s.y() - m_obj_position.y()));
        return core::is_visible_pixel(p->animation_3d->get_pixel(at), 0.0f);
    }
    case logic::out_compound: {
        if (!p->image_cache || !ready || !p->parts_consistent())
            return false;
        // The base image is asked first and the parts follow in order. One visible pixel is
        // enough, so what is drawn on top does not matter here.
        if (image_pixel_visible(p->image_cache.get(), drawn_position(), s))
            return true;
        for (std::size_t i = 0; i < p->compound_parts.size(); ++i) {
            // Parts that do not count at the moment are passed over before their image is looked
            // at, so a missing picture is reported only for a part that counts.
            if (!p->part_counts(i))
                continue;
            if (!KOVRA_EXPECT(p->compound_parts[i].image))
                continue;
            if (image_pixel_visible(p->compound_parts[i].image.get(), p->part_position(m_obj_position, i), s))
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace kovra::game::gui::obj_drawer
