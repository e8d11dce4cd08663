// Filling a presentation for a set of drawing parameters: loading the texture and its frames,
// baking the colour adjustments, and choosing between drawing the texture as it is, warping a
// still image once, or playing a strip of frames.

#include "gui/view/obj_drawer.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "corvel/a3d/animation_render.h"
#include "corvel/skins/animation_data.h"
#include "corvel/skins/skin.h"
#include "framework/image/draw_mode.h"
#include "framework/image/memory_image.h"
#include "gui/lib/image_cache.h"
#include "gui/view/colour_adjustment.h"
#include "gui/view/obj_drawer_support.h"
#include "gui/view/warped_cache.h"
#include "logic/objects_data/presentation_data.h"
#include "platform/path_resolver.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

namespace kovra::game::gui::obj_drawer {

using math::Point2;

namespace {

// Builds run on the loading worker and on the main thread; the skin's loading is not made for
// two threads at once, so the builds take their files one at a time.
std::mutex& loading_mutex()
{
    // The language guarantees that this is constructed once even when both threads arrive
    // together. load_texture, load_frames and prepare_a3d each take the lock for themselves and
    // must not call one another while holding it, because a std::mutex cannot be locked twice by
    // the same thread.
    static std::mutex mutex;
    return mutex;
}

// A texture of the presentation's own (never the skin's shared copy), so that its cel rows and
// pixels belong to this presentation alone.
std::shared_ptr<Tulo::MemoryImage> load_texture(const std::string& path)
{
    const std::lock_guard lock(loading_mutex());
    std::shared_ptr<Tulo::Image> image;
    if (corvel::Skin* skin = corvel::Skin::instance())
        image = skin->get_image(path, true);
    else {
        lib::ImageCache own;  // the installed loader, without sharing the picture
        image = lib::get_image(own, path);
    }
    // Null both when nothing was loaded and when the image is of another kind, so callers treat
    // the two alike as a missing picture.
    return std::dynamic_pointer_cast<Tulo::MemoryImage>(image);
}

// The frames of the texture: a frame file beside the image, else its cels in num_rows rows.
std::shared_ptr<corvel::AnimationData> load_frames(const Tulo::MemoryImage& image, int num_rows)
{
    {
        const std::lock_guard lock(loading_mutex());
        // An image without a file path cannot have a frame file beside it and goes straight to the
        // regular cels. The lock ends with this block, before those are built from the image
        // already in memory.
        if (corvel::Skin* skin = corvel::Skin::instance(); skin && !image.GetFilePath().empty())
            if (auto optimized = skin->load_optimized_animation(image.GetFilePath(), true))
                return optimized;
    }
    return std::make_shared<corvel::AnimationRegularData>(image, num_rows);
}

// One line naming the object, the presentation and the file.
void report_missing(const char* what, const Presentation& p, const std::string& path)
{
    std::string text = std::string(what) + " (";
    if (!p.obj_name.empty())
        text += "object \"" + p.obj_name + "\", ";
    text += "presentation \"" + p.name.str() + "\", file \"" + platform::normalize_separators(path) + "\")";
    report_expectation(text.c_str());
}

// Decides whether image_orig may share the loaded texture or needs a processed copy. An empty
// source_rect stands for the whole texture. Angle, scale and corners play no part here, because
// build_single_frame deals with them once the colours are baked.
bool is_plain(const logic::PositionDrawingParams& q, math::Rect2<int> source_rect)
{
    return q.brightness == 0 && q.contrast == 0 && q.saturation == 0 && q.hue == 0 && q.alpha == 0 && !q.tint &&
           !q.flip_horizontal && !q.flip_vertical && (source_rect.width() <= 0 || source_rect.height() <= 0);
}

float distance(const QuadVertex& a, const QuadVertex& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Opposite edges and the diagonals of the quad differ by less than 0.1.
bool quad_is_rectangle(const Quad& q)
{
    // Edge i runs from corner i to the next one, and edge 3 closes the quad back to corner 0. The
    // diagonals are needed too: (0,0), (100,0), (130,50), (30,50) has equal opposite edges, but
    // diagonals of about 139 and 86, so it is a slanted quad and no rectangle.
    const auto edge = [&q](int i) { return distance(q.v[static_cast<std::size_t>(i)], q.v[static_cast<std::size_t>((i + 1) % 4)]); };
    return std::fabs(edge(0) - edge(2)) < 0.1f && std::fabs(edge(1) - edge(3)) < 0.1f &&
           std::fabs(distance(q.v[0], q.v[2]) - distance(q.v[1], q.v[3])) < 0.1f;
}

// The parameters as a build stores them: without a size of their own, the frame's size with the
// junction point as centre.
logic::PositionDrawingParams sized_params(const logic::PositionDrawingParams& params, const Presentation& p)
{
    logic::PositionDrawingParams sized = params;
    // The centre is a fraction of the frame: a 200 by 100 frame with its junction at (50, 25) gets
    // the centre (0.25, 0.25). Until frames are loaded there is no size to take, and the
    // parameters come back unchanged.
    if (!sized.size_set && p.animation_orig_data && p.presentation_data) {
        const auto size = p.animation_orig_data->frame_size();
        const float w = static_cast<float>(size.width()), h = static_cast<float>(size.height());
        if (w > 0 && h > 0)
            sized.set_size({w, h}, {p.presentation_data->junction_point.x() / w,
                                    p.presentation_data->junction_point.y() / h});
    }
    return sized;
}

// Runs at the end of each update that has presentation data, so the early return is what keeps the
// animation from being loaded again every time.
void prepare_a3d(Presentation& p)
{
    if (p.presentation_data->out_type != logic::out_animation_3d || p.animation_3d)
        return;
    const std::string path = obj_a3d_path(*p.presentation_data);
    std::shared_ptr<corvel::a3d::Animation> animation;
    {
        const std::lock_guard lock(loading_mutex());
        animation = load_obj_animation(path);
    }
    if (!animation)
        report_missing("animation", p, path);
    // Created even when loading failed: its presence marks the attempt as made, so a missing file
    // is reported once and not on every update.
    p.animation_3d = std::make_shared<corvel::a3d::AnimationRender>();
    p.animation_3d->set_animation(animation);
}

void load_compound_parts(Presentation& p)
{
    // A rebuild replaces the parts; without this they would be appended to those of the previous
    // build.
    p.compound_parts.clear();
    for (const logic::CompoundPart& part : p.presentation_data->compound_out_data.parts) {
        const std::string path = objects_images_folder() + "/" + part.file_name;
        auto image = load_texture(path);
        if (!image)
            report_expectation(("Не найдена картинка: " + path).c_str());
        // A part whose image is missing still gets its entry, so that indices keep matching the
        // parts in the data. Readers therefore have to check the image for null, as pixel_hit
        // does.
        p.compound_parts.push_back({std::move(image), CompoundPartRecord::shown});
    }
}

// A single frame: drawn as it is at its natural size, else warped once into the image cache.
void build_single_frame(Presentation& p)
{
    const logic::PresentationData& data = *p.presentation_data;
    const corvel::AnimationFrame& frame = p.animation_orig_data->frame(0);
    const FrameRecord f{frame.offset, frame.source};
    const auto size = p.animation_orig_data->frame_size();
    const Point2<float> dimensions(static_cast<float>(size.width()), static_cast<float>(size.height()));
    if (f.rect.width() <= 0 || f.rect.height() <= 0 || dimensions.x() <= 0 || dimensions.y() <= 0) {
        report_missing("frame size > 0", p, obj_image_path(data));
        return;
    }
    // Has to come before the branches below: it may replace image_orig, which both of them read,
    // and change texture_scaling, which the first one checks.
    ObjDrawer::scale_image(p);
    const Quad quad_total = make_quad_total(p.params, f, dimensions);
    const bool rectangle = quad_is_rectangle(quad_total);
    // Natural size means no rotation and both edges within half a pixel of the frame. For a 200 by
    // 100 frame, a quad of 200.3 by 100 is drawn as it is, while one of 201 by 100 is warped.
    if (rectangle && p.params.angle == 0.0f && std::fabs(distance(quad_total.v[0], quad_total.v[1]) - dimensions.x()) < 0.5f &&
        std::fabs(distance(quad_total.v[1], quad_total.v[2]) - dimensions.y()) < 0.5f) {
        KOVRA_EXPECT(p.texture_scaling == 1.f);
        p.image_cache = p.image_orig;
        // The junction point is given in the full frame, so the frame's offset is taken off to
        // measure it from the stored pixels: junction (50, 40) with offset (10, 5) gives a shift
        // of (40, 35).
        p.image_cache_shift = {data.junction_point.x() - static_cast<float>(f.offset.x()),
                               data.junction_point.y() - static_cast<float>(f.offset.y())};
    } else {
        WarpedCache warped = warp_still_image(p.name.str(), p.params, f, dimensions, data.junction_point, *p.image_orig);
        p.image_cache = std::move(warped.image);
        p.image_cache_shift = warped.shift;
    }
    // Set only now that image and shift are both in place; drawn_position and the queries built on
    // it give no result without this flag.
    p.image_cache_shift_inited = true;
}

// Strips are played without warping or shrinking, so they need an unscaled texture and rectangular
// parameters. A breach is reported, but the build goes on.
void build_frames(Presentation& p, float play_time_override)
{
    const logic::PresentationData& data = *p.presentation_data;
    if (p.texture_scaling != 1)
        report_expectation("presentation.texture_scaling == 1");
    if (!p.params.is_rectangle())
        report_expectation("presentation.params.is_rectangle()");
    p.image_cache = p.image_orig;
    // Only the junction point is scaled, for instance (40, 60) at scale 0.5 gives (20, 30). No
    // frame offset is taken off here, unlike in the single-frame case.
    p.image_cache_shift = {data.junction_point.x() * p.params.scale, data.junction_point.y() * p.params.scale};
    p.image_cache_shift_inited = true;
    const float play_time = play_time_override > 0.0f ? play_time_override : data.play_time;
    // Written as a negation so that a NaN is reported as well as zero and negative times.
    if (!(play_time > 0))
        report_expectation("presentation.presentation_data->play_time > 0");
    p.animation_drawer.set_animation(p.image_cache.get(), p.animation_orig_data);
    p.animation_drawer.set_play_time(play_time);
    // A non-zero bound in animation_cycles_interval turns endless looping off, even where
    // animation_looped is set.
    p.animation_drawer.set_loop(data.animation_looped && data.animation_cycles_interval.x() == 0.0f &&
                                data.animation_cycles_interval.y() == 0.0f);
    p.animation_drawer.set_suppressed(false);
    p.animation_drawer.play();
}

}  // namespace

void ObjDrawer::update_presentation(Presentation& p, const logic::PositionDrawingParams& params,
                                    const CompoundStats& stats, bool rebuild_test, float play_time_override)
{
    const ProfileScope scope("ObjDrawer::update_presentation()");
    // Stored ahead of both early exits, so the flags stay current even when nothing is rebuilt.
    p.compound_parts_flags = stats;
    if (!p.presentation_data)
        return;
    const logic::PresentationData& data = *p.presentation_data;

    // An unchanged object costs this one comparison per frame.
    if (!(rebuild_test && sized_params(params, p) == p.params)) {
        {
            const ProfileScope step("create m_image_cache");
            // texture_scaling describes image_orig, so the two are dropped together; 1 stands for
            // a texture that was not shrunk.
            if (!(params == p.params)) {
                p.image_orig.reset();
                p.texture_scaling = 1.0f;
            }
        }
        std::shared_ptr<Tulo::MemoryImage> loaded;
        std::string path;
        // A texture already set on the presentation wins over the file, and nothing is read from
        // disk for it.
        if (p.texture) {
            loaded = p.texture;
        } else if (data.out_type != logic::out_animation_3d) {
            const ProfileScope step("image_orig loading");
            path = obj_image_path(data);
            loaded = load_texture(path);
            if (!loaded)
                report_missing("image_orig", p, path);
        } else {
            // A 3D animation has no texture to measure, so its shift is zero. It is still marked
            // as set, because the position queries would otherwise refuse to answer.
            p.image_cache_shift = {0.0f, 0.0f};
            p.image_cache_shift_inited = true;
        }
        if (data.out_type == logic::out_compound)
            load_compound_parts(p);

        // Stored before the outcome of loading is known. If no frames were ever loaded,
        // sized_params returns its input unchanged, so the next rebuild test finds the parameters
        // equal and a missing file is not tried again on every call.
        p.params = params;
        if (loaded) {
            {
                const ProfileScope step("animation_orig_data");
                p.animation_orig_data = load_frames(*loaded, data.num_rows);
                KOVRA_EXPECT(p.animation_orig_data);
            }
            // Repeated now that the frames exist, since the default size comes from them.
            p.params = sized_params(params, p);
            if (is_plain(p.params, p.source_rect)) {
                // Shared, not copied. scale_image keeps to this by putting a new image in
                // image_orig and leaving the pixels of the loaded one alone.
                p.image_orig = loaded;
            } else {
                // Emptied first, so that a null afterwards can only mean that create_image made
                // nothing.
                p.image_orig.reset();
                const math::Rect2<int> r = p.source_rect;
                create_image(p.image_orig, r.left(), r.top(), r.right(), r.bottom(), *loaded, p.params);
                if (!p.image_orig)
                    report_expectation("presentation.texture_prepared");
            }
            if (p.image_orig && p.animation_orig_data) {
                if (p.animation_orig_data->frame_count() == 1)
                    build_single_frame(p);
                else
                    build_frames(p, play_time_override);
                // Both were measured on the previous image_cache. visible_box fills its boxes
                // again when it finds them empty.
                p.frames_visible_boxes.clear();
                p.contours_frames.clear();
            }
        }
    }
    prepare_a3d(p);
}

// Shrinks image_orig to about the size it will have on screen, using the bounding box of the
// corners. texture_scaling records the factor and keeps its value on each early return.
void ObjDrawer::scale_image(Presentation& p)
{
    const ProfileScope scope("ObjDrawer::scale_image");
    if (!p.image_orig || !p.animation_orig_data)
        return;
    KOVRA_EXPECT(p.animation_orig_data->frame_count() == 1);
    float min_x = p.params.corners[0].x(), max_x = min_x, min_y = p.params.corners[0].y(), max_y = min_y;
    for (const Point2<float>& c : p.params.corners) {
        min_x = std::min(min_x, c.x()), max_x = std::max(max_x, c.x());
        min_y = std::min(min_y, c.y()), max_y = std::max(max_y, c.y());
    }
    const auto size = p.animation_orig_data->frame_size();
    const float W = static_cast<float>(size.width()), H = static_cast<float>(size.height());
    if (W <= 0 || H <= 0)
        return;
    // The larger ratio is used so that neither direction loses detail it needs: a 400 by 200 frame
    // in a box of 200 by 50 gives 0.5 and 0.25, so the copy is 200 by 100.
    const float s = std::max((max_x - min_x) / W, (max_y - min_y) / H);
    // A reduction of five percent or less is not worth a resampled copy. The negated test also
    // leaves the texture alone when the ratio is NaN.
    if (!(static_cast<double>(s) < static_cast<double>(0.95f)))
        return;  // textures are never enlarged
    const int w = static_cast<int>(s * W + 0.5f), h = static_cast<int>(s * H + 0.5f);
    if (w < 1 || h < 1)
        return;  // a collapsed quad keeps its texture; the warp draws nothing of it anyway
    auto shrunk = std::make_shared<Tulo::MemoryImage>();
    shrunk->SetSize(w, h);
    shrunk->ClearToTransparent();
    const Tulo::Rect whole{0, 0, w, h};
    shrunk->BlitStretched(p.image_orig.get(), whole, {0, 0, p.image_orig->GetWidth(), p.image_orig->GetHeight()}, whole,
                          Tulo::Color(255, 255, 255), Tulo::DrawMode::normal, false);
    p.image_orig = std::move(shrunk);
    p.texture_scaling = s;
}

}  // namespace kovra::game::gui::obj_drawer
