/*
 * Draws one prepared look of an object and measures what it covers, with a branch per output type
 * in both draw and bounding_rect. For picture types the cached image is placed at the object
 * position less image_cache_shift, so the shift must be set before either is called. Compound
 * parts and 3D animations start from the unshifted object position instead. The fields are filled
 * from outside; these methods read them, apart from the animation's position and the single_frame
 * record, which they rewrite.
 */
#include "gui/view/presentation.h"

#include "base/config/config_store.h"
#include "base/config/config_value.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "corvel/a3d/animation_render.h"
#include "corvel/skins/animation_data.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/lib/drawing_functions.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_drawer_support.h"
#include "logic/objects_data/presentation_data.h"

#include <algorithm>
#include <sstream>

namespace kovra::game::gui::obj_drawer {

using math::Point2;
using math::Rect2;

namespace {

const corvel::ConfigValueReadOnly<bool> debug_out("debug/@debug_out", false);
// The screen size serves as the bounds of rain and 3D animations, which have no picture rectangle
// of their own.
const corvel::ConfigValueReadOnly<int> screen_lx("screen/@lx", 1024);
const corvel::ConfigValueReadOnly<int> screen_ly("screen/@ly", 768);

// Cuts toward zero, not down: 10.7 gives 10 and -0.5 gives 0.
int trunc_int(float v) { return static_cast<int>(v); }

Rect2<float> screen_rect()
{
    return {0.0f, 0.0f, static_cast<float>(screen_lx.value()), static_cast<float>(screen_ly.value())};
}

Point2<float> image_size(const Tulo::Image& image)
{
    return {static_cast<float>(image.GetWidth()), static_cast<float>(image.GetHeight())};
}

}  // namespace

// Read afresh at every draw, false when absent; the game's start-up owns the key's default.
bool acceleration_3d()
{
    return corvel::ConfigValueReadOnly<bool>::read(corvel::user_config(), "screen/@acceleration_3d", false);
}

void CompoundPartRecord::draw(Tulo::Graphics& g, Point2<float> point, bool integral) const
{
    // Tested before the image, so a hidden part without a picture is not reported.
    if (state != shown)
        return;
    if (!KOVRA_EXPECT(image))
        return;
    lib::draw_image_at(g, *image, point, integral);
}

Presentation::Presentation() = default;
Presentation::~Presentation() = default;

void Presentation::draw(Tulo::Graphics& g, Point2<float> position)
{
    const ProfileScope scope("Presentation::draw()");
    // Without data the presentation counts as a usual one, so a null image cache ends the call
    // before the expectations below are checked.
    const int kind = presentation_data ? presentation_data->out_type : logic::out_usual;
    if (!image_cache && (kind == logic::out_usual || kind == logic::out_compound))
        return;  // nothing to draw (a missing picture was reported when the cache was built)
    KOVRA_EXPECT(image_cache_shift_inited);
    KOVRA_EXPECT(presentation_data);
    const Point2<float> p(position.x() - image_cache_shift.x(), position.y() - image_cache_shift.y());
    const int out_type = presentation_data ? presentation_data->out_type : logic::out_usual;
    switch (out_type) {
    case logic::out_usual: {
        if (!image_cache)
            return;
        const bool accelerated = acceleration_3d();
        // An animation keeps its own position, so it is set anew before each draw: with the
        // fraction when sub-pixel drawing is on, truncated otherwise.
        if (has_animation()) {
            if (accelerated)
                animation_drawer.set_subpixel_position(p);
            else
                animation_drawer.set_position({trunc_int(p.x()), trunc_int(p.y())});
            animation_drawer.draw(&g);
        } else {
            lib::draw_image_at(g, *image_cache, p, !accelerated);
        }
        return;
    }
    case logic::out_cyclic: {
        if (!KOVRA_EXPECT(image_cache && presentation_data))
            return;
        const Point2<int> size = presentation_data->cyclic_out_data.output_size;
        // The image scrolls to the right through a fixed window and wraps.
        Tulo::Graphics clipped(g);
        clipped.IntersectClip(trunc_int(p.x()), trunc_int(p.y()), size.x(), size.y());
        // The second copy ends where the first begins and fills the gap on the left. With a window
        // and an image both 200 wide and phase 0.25, the copies start at p.x + 50 and p.x - 150,
        // and the clip cuts off what sticks out.
        const float x0 = p.x() + cyclic_phase * static_cast<float>(size.x());
        clipped.DrawImageFloat(image_cache.get(), x0, p.y());
        clipped.DrawImageFloat(image_cache.get(), x0 - static_cast<float>(image_cache->GetWidth()), p.y());
        return;
    }
    case logic::out_rain: {
        if (!KOVRA_EXPECT(image_cache && presentation_data))
            return;
        // The rain drawer gets no position, so moving the object does not move the rain; without a
        // drawer nothing is painted.
        if (rain_drawer)
            rain_drawer->draw(g);
        return;
    }
    case logic::out_animation_3d: {
        if (!KOVRA_EXPECT(animation_3d))
            return;
        // Takes the object position itself, without the image cache shift.
        animation_3d->render(&g, position.x(), position.y());
        if (debug_out.value()) {
            if (corvel::Skin* skin = corvel::Skin::instance()) {
                if (Tulo::Font* font = skin->try_font("DebugFont")) {
                    std::ostringstream text;
                    text << "animation_3d->time = " << animation_3d->time();
                    const std::string s = text.str();
                    g.SetFont(font);
                    g.SetColor(Tulo::Color(255, 255, 255));
                    g.DrawString(std::u16string(s.begin(), s.end()), trunc_int(position.x()), trunc_int(position.y()));
                }
            }
        }
        return;
    }
    case logic::out_compound: {
        if (!image_cache)
            return;
        const bool integral = !acceleration_3d();
        lib::draw_image_at(g, *image_cache, p, integral);
        // The base picture is already drawn here, so parts that do not match their data cost only
        // the parts.
        if (!parts_consistent())
            return;
        for (std::size_t i = 0; i < compound_parts.size(); ++i)
            if (compound_parts_flags[i])
                compound_parts[i].draw(g, part_position(position, i), integral);
        return;
    }
    default:
        return;
    }
}

Point2<float> Presentation::position_minus_shift(Point2<float> point) const
{
    if (!KOVRA_EXPECT(image_cache_shift_inited))
        return {};
    return {point.x() - image_cache_shift.x(), point.y() - image_cache_shift.y()};
}

Rect2<float> Presentation::bounding_rect(Point2<float> obj_position) const
{
    if (!presentation_data)
        return {};
    const int out_type = presentation_data->out_type;
    // Answered before the shift is checked, because these two types cover the screen wherever the
    // object is and whether or not a shift was set.
    if (out_type == logic::out_rain || out_type == logic::out_animation_3d)
        return screen_rect();
    if (!image_cache && (out_type == logic::out_usual || out_type == logic::out_compound))
        return {};  // a missing picture covers nothing (reported once, when the cache was built)
    if (!KOVRA_EXPECT(image_cache_shift_inited))
        return {};
    const Point2<float> p(obj_position.x() - image_cache_shift.x(), obj_position.y() - image_cache_shift.y());
    switch (out_type) {
    case logic::out_usual:
        if (!image_cache)
            return {};
        if (!has_animation())
            return rect_at(p, image_size(*image_cache));
        // An animation covers one frame, not the whole image that holds its frames; without frame
        // data it covers nothing.
        if (animation_orig_data) {
            const auto size = animation_orig_data->frame_size();
            return rect_at(p, {static_cast<float>(size.width()), static_cast<float>(size.height())});
        }
        return {};
    case logic::out_cyclic: {
        const Point2<int> size = presentation_data->cyclic_out_data.output_size;
        return rect_at(p, {static_cast<float>(size.x()), static_cast<float>(size.y())});
    }
    case logic::out_compound: {
        if (!image_cache || !parts_consistent())
            return {};
        Rect2<float> r = rect_at(p, image_size(*image_cache));
        for (std::size_t i = 0; i < compound_parts.size(); ++i) {
            // Unflagged or hidden parts are skipped before their image is checked, so they neither
            // widen the bounds nor cause a report.
            if (!part_counts(i))
                continue;
            if (!KOVRA_EXPECT(compound_parts[i].image))
                continue;
            // Grows the rectangle to take in the part: a 100 x 80 base at (0, 0) and a 30 x 20
            // part at (90, 10) give 120 x 80.
            unite(r, rect_at(part_position(obj_position, i), image_size(*compound_parts[i].image)));
        }
        return r;
    }
    default:
        return {};
    }
}

int Presentation::current_frame() const { return has_animation() ? animation_drawer.current_frame() : 0; }

// With an animation, i is handed on without a range check, so the caller must pass a valid frame.
// Without one, i is ignored.
FrameRecord Presentation::frame_record(int i)
{
    if (has_animation()) {
        if (!animation_orig_data)
            return {};
        const corvel::AnimationFrame& frame = animation_orig_data->frame(static_cast<unsigned>(i));
        return {frame.offset, frame.source};
    }
    // Only the size is used, so any object position would do. A 64 x 48 image gives the source
    // rectangle (0, 0, 64, 48) with no offset.
    const Rect2<float> r = bounding_rect({0.0f, 0.0f});
    single_frame = {{0, 0}, {0, 0, trunc_int(r.width()), trunc_int(r.height())}};
    return single_frame;
}

Point2<float> Presentation::part_position(Point2<float> obj_position, std::size_t part_index) const
{
    // The index is checked against the parts in the data, not against compound_parts. For a valid
    // one, an object at (100, 50) and a shift of (10, -5) give (110, 45).
    if (!presentation_data || part_index >= presentation_data->compound_out_data.parts.size()) {
        report_expectation("presentation_data && part_index < presentation_data->compound_out_data.parts.size()");
        return {};
    }
    const Point2<float> shift = presentation_data->compound_out_data.parts[part_index].shift;
    return {obj_position.x() + shift.x(), obj_position.y() + shift.y()};
}

// The loops in draw and bounding_rect use one index for the records, the flags and the data's
// parts, so all three lists must be equally long before they start.
bool Presentation::parts_consistent() const
{
    return presentation_data && compound_parts.size() == compound_parts_flags.size() &&
           compound_parts.size() == presentation_data->compound_out_data.parts.size();
}

bool Presentation::part_counts(std::size_t part_index) const
{
    // Both lengths are tested before indexing, so an index past either list yields false.
    return part_index < compound_parts.size() && part_index < compound_parts_flags.size() &&
           compound_parts_flags[part_index] && compound_parts[part_index].is_shown();
}

}  // namespace kovra::game::gui::obj_drawer
