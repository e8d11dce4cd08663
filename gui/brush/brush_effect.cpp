/*
 * Turns live points or a replayed track into straight strokes over an image held in one of three
 * forms. Recording and playing take the same path: a start call sets the mode and lets
 * reset_alpha() restore the starting alpha, then each update passes two successive brush points to
 * Impl::stroke(), which picks the routine by form and mode. init() has to come first, since
 * strokes, saving and the rescaling in load() depend on what it sets. The track outlives stop()
 * and clear(), so it can be replayed on another image.
 */
#include "gui/brush/brush_effect.h"

#include "gui/brush/brush_data_file.h"
#include "gui/brush/brush_strokes.h"

#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "framework/image/memory_image.h"
#include "gui/lib/image_from_parts.h"
#include "gui/lib/triangle_grid.h"
#include "logic/geometry/interpolators_manager.h"
#include "logic/geometry/movement_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kovra::game::gui {

namespace {

constexpr unsigned parts_across = 10;

// Farther than any image reaches: a damaged track's positions stop here (no number at all goes
// to the far end), so that they fit an int.
constexpr float brush_track_reach = 1.0e6f;

// Rounds toward zero: 12.9 gives 12 and -3.7 gives -3. The comparison is written so that NaN fails
// it and takes the second branch; casting NaN or an oversized float to int would be undefined.
int truncated(float v)
{
    return v < brush_track_reach ? static_cast<int>(std::max(v, -brush_track_reach))
                                 : static_cast<int>(brush_track_reach);
}

math::Point2<int> truncated(math::Point2<float> p) { return {truncated(p.x()), truncated(p.y())}; }

// The size of one frame, which is smaller than GetWidth() x GetHeight() for an image of several
// frames. Saved tracks are scaled by this size, while init() lays out parts and mesh by the full
// size.
math::Point2<int> cel_size(const Tulo::MemoryImage& image) { return {image.GetCelWidth(), image.GetCelHeight()}; }

// Every pixel takes the alpha of the same pixel of alphas_from (same size), or 0 without it.
void set_alphas(Tulo::MemoryImage& image, Tulo::MemoryImage* alphas_from)
{
    std::uint32_t* bits = image.GetBits();
    const std::size_t count = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    const std::uint32_t* from = alphas_from ? alphas_from->GetBits() : nullptr;
    // The colour bytes stay even where alpha becomes 0 (0x80123456 turns into 0x00123456), because
    // later strokes change alpha alone and need the colour still there.
    for (std::size_t i = 0; i < count; ++i)
        bits[i] = (bits[i] & 0x00FFFFFFu) | (from ? from[i] & 0xFF000000u : 0u);
    image.MarkBitsChanged();
}

}  // namespace

struct BrushEffect::Impl {
    lib::TriangleGrid mesh;
    // Shared with the caller of init(), not copied. It is the alpha ceiling while appearing, the
    // alpha source when a disappearance starts, and the size reference for save() and load().
    std::shared_ptr<Tulo::MemoryImage> image_orig;
    int image_type = -1;
    lib::ImageFromParts parts;
    // For the simple form this is the copy that strokes write to. For the mesh form strokes leave
    // it alone, as their alpha goes into the mesh points; the parts form does not set it.
    std::shared_ptr<Tulo::MemoryImage> image;
    logic::InterpolatorsManager player;
    // Filled by recording or load(), handed to the player by start_play(). It is kept apart from
    // the image, so clear() leaves it.
    logic::MovementData track;
    int mode = mode_appearance;
    int state = state_idle;
    float record_time = 0.0f;
    float play_time = 0.0f;
    // The end of the previous recorded stroke, untruncated. Playback does not use it and asks the
    // player for both ends instead.
    math::Point2<float> last_position;
    lib::BrushParams brush_params;

    void reset_alpha();
    void stroke(math::Point2<int> p0, math::Point2<int> p1);
};

// Puts the image into the state a run starts from: fully transparent for appearance, original
// alpha for disappearance. It reads mode, so callers set that first. A mode other than these two
// leaves the image as it is.
void BrushEffect::Impl::reset_alpha()
{
    if (mode != mode_appearance && mode != mode_disappearance)
        return;
    const bool appear = mode == mode_appearance;
    switch (image_type) {
    case image_type_simple:
        if (!image || !image_orig)
            return;
        // Restoring alpha reads both images with one index, so different sizes would run past the
        // smaller one. They can differ because image() lets the user replace the pointer. Clearing
        // to 0 reads no second image and needs no check.
        if (!appear && (!KOVRA_EXPECT(image->GetWidth() == image_orig->GetWidth()) ||
                        !KOVRA_EXPECT(image->GetHeight() == image_orig->GetHeight())))
            return;
        set_alphas(*image, appear ? nullptr : image_orig.get());
        return;
    case image_type_from_parts:
        if (appear) {
            for (const auto& part : parts.parts())
                set_alphas(*part, nullptr);
        } else if (image_orig) {
            // Copying the whole image back restores its alpha and marks every part changed.
            parts.set_image(*image_orig);
            return;
        }
        // One pixel per part is enough, so the loops step by the part size: with parts 40 wide on
        // 400 pixels x takes 0, 40, ... 360. The minimum of 1 keeps the loops advancing if the
        // part size is 0.
        for (int y = 0; y < parts.size().y(); y += std::max(parts.part_size().y(), 1))
            for (int x = 0; x < parts.size().x(); x += std::max(parts.part_size().x(), 1))
                (void)parts.pixel(x, y);  // marks the part changed
        parts.commit_changes();
        return;
    case image_type_with_regular_triangles:
        for (unsigned y = 0; y < mesh.points_by_y(); ++y) {
            for (unsigned x = 0; x < mesh.points_by_x(); ++x) {
                std::uint32_t& color = mesh.point_color(x, y);
                // A disappearing mesh starts at full alpha, not at the alpha of the original
                // image: the points carry the brush's alpha only, and the image serves as their
                // texture.
                color = (color & 0x00FFFFFFu) | (appear ? 0u : 0xFF000000u);
                mesh.changed_points().insert({static_cast<int>(x), static_cast<int>(y)});
            }
        }
        return;
    default:
        report_expectation("false");
    }
}

// Draws one segment for both recording and playback. Equal ends are allowed and give a dot, as
// when the brush rests.
void BrushEffect::Impl::stroke(math::Point2<int> p0, math::Point2<int> p1)
{
    const bool appear = mode == mode_appearance;
    const bool disappear = mode == mode_disappearance;
    // size is a diameter: a brush of 12 reaches 6 pixels to each side. The radius limits which
    // points are visited, the params give the alpha at each distance.
    BrushStroke s{p0, p1, brush_params.size / 2.0f, brush_params};
    switch (image_type) {
    case image_type_simple:
        if (!image)
            return;
        if (appear && image_orig)
            stroke_appear(*image, *image_orig, s);
        else if (disappear)
            stroke_disappear(*image, s);
        image->MarkBitsChanged();
        return;
    case image_type_from_parts:
        if (appear && image_orig)
            stroke_appear(parts, *image_orig, s);
        else if (disappear)
            stroke_disappear(parts, s);
        parts.commit_changes();
        return;
    case image_type_with_regular_triangles: {
        // Fewer than two points along an axis leave no cell to measure, and the divisions below
        // need a cell size. A mesh that was cleared or not created ends here.
        if (mesh.points_by_x() < 2 || mesh.points_by_y() < 2)
            return;
        // Brush and path go into mesh points: cells per pixel, the same along both axes.
        const math::Point2<float> cell = mesh.cell_size();
        const float scale_by_x = 1.0f / cell.x();
        const float scale_by_y = 1.0f / cell.y();
        (void)KOVRA_EXPECT(std::abs(1 - scale_by_x / scale_by_y) < 0.1f);
        const float scale = (scale_by_x + scale_by_y) / 2.0f;
        s.p0 = {static_cast<int>(p0.x() * scale), static_cast<int>(p0.y() * scale)};
        s.p1 = {static_cast<int>(p1.x() * scale), static_cast<int>(p1.y() * scale)};
        // The added 2 keeps a small brush from slipping between mesh points. With cells of 10
        // pixels a brush of 4 would shrink to 0.4, a radius of 0.2 points; with the addition it is
        // 2.4, a radius of 1.2. The radius must be recomputed afterwards, since s was built with
        // the pixel size.
        s.params.size = brush_params.size * scale + 2.0f;
        s.params.smooth_len = brush_params.smooth_len * scale + 2.0f;
        s.radius = s.params.size / 2.0f;
        if (appear)
            stroke_appear(mesh, s);
        else if (disappear)
            stroke_disappear(mesh, s);
        return;
    }
    default:
        report_expectation("false");
    }
}

BrushEffect::BrushEffect() : m(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
BrushEffect::~BrushEffect() = default;

void BrushEffect::init(const std::shared_ptr<Tulo::MemoryImage>& image, int image_type, int mesh_step)
{
    if (!KOVRA_EXPECT(image))
        return;
    m->image_type = image_type;
    m->image_orig = image;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    switch (image_type) {
    case image_type_simple:
        m->image = std::make_shared<Tulo::MemoryImage>(*image);
        return;
    case image_type_from_parts:
        m->parts.create({width, height}, parts_across, parts_across);
        m->parts.set_image(*image);
        m->parts.commit_changes();
        return;
    case image_type_with_regular_triangles: {
        m->image = std::make_shared<Tulo::MemoryImage>(*image);
        // A step of 0 or less would divide by zero: such a mesh gets the fewest points.
        const int step = std::max(mesh_step, 1);
        // At a step of 10 an image of 400 x 300 gets 40 x 30 points; a step of 0 or less counts as
        // 1 and gives 400 x 300. A narrow image could divide down to 0 or 1 (15 / 10 = 1), so 2 is
        // the minimum, the least stroke() works with.
        m->mesh.create({static_cast<float>(width), static_cast<float>(height)},
                       static_cast<unsigned>(std::max(width / step, 2)), static_cast<unsigned>(std::max(height / step, 2)));
        return;
    }
    default:
        report_expectation("false");
    }
}

void BrushEffect::set_brush_params(const lib::BrushParams& params) { m->brush_params = params; }

const lib::BrushParams& BrushEffect::brush_params() const { return m->brush_params; }

void BrushEffect::start_record(math::Point2<float> start, const lib::BrushParams& params, int mode)
{
    (void)KOVRA_EXPECT(m->image_orig);
    m->mode = mode;
    set_brush_params(params);
    m->reset_alpha();
    m->state = state_recording;
    m->track.positions.clear();
    m->record_time = 0.0f;
    // The first key only fixes where the path begins. Nothing is stroked until update_record()
    // supplies a second point.
    m->track.positions.push_back({0.0f, {start.x(), start.y()}});
    m->last_position = start;
}

// Every call adds a key, even if the point has not moved, so pauses of the hand are replayed as
// pauses.
void BrushEffect::update_record(float dt, math::Point2<float> point)
{
    const ProfileScope scope("BrushEffect::update_record");
    if (m->state != state_recording)
        return;
    m->record_time += dt;
    m->track.positions.push_back({m->record_time, {point.x(), point.y()}});
    m->stroke(truncated(m->last_position), truncated(point));
    // Must follow the stroke, which starts from the old value. Each stroke thus begins where the
    // last one ended and the path has no gaps.
    m->last_position = point;
}

void BrushEffect::start_play(int mode, float play_time)
{
    (void)KOVRA_EXPECT(m->image_orig);
    m->mode = mode;
    m->state = state_playing;
    m->player.set_movement(m->track);
    m->reset_alpha();
    m->play_time = play_time;
}

// Strokes from the position before the player advances to the one after, so p0 has to be read
// first. The state stays at playing when the track ends; the user checks is_finished() and calls
// stop().
void BrushEffect::update_play(float dt)
{
    const ProfileScope scope("BrushEffect::update_play");
    if (m->state != state_playing)
        return;
    const logic::TimeSpan span = m->player.movement().span();
    const float duration = span.empty() ? 0.0f : span.end - span.start;
    const math::Point2<int> p0 = truncated(brush_position());
    // A playing time of 0, or a track without duration, is played whole at once.
    if (m->play_time > 0.0f && duration > 0.0f) {
        // Converts real time to track time: a track of 4 s played in 2 s advances by 0.2 s for a
        // dt of 0.1 s.
        m->player.update(duration / m->play_time * dt);
    } else if (!m->player.is_finished()) {
        m->player.update(m->player.movement().span().end - m->player.time());  // the last position
        m->player.update(1.0f);
    }
    const math::Point2<int> p1 = truncated(brush_position());
    m->stroke(p0, p1);
}

void BrushEffect::stop() { m->state = state_idle; }

int BrushEffect::state() const { return m->state; }

int BrushEffect::image_type() const { return m->image_type; }

float BrushEffect::play_time() const { return m->play_time; }

bool BrushEffect::is_finished() const { return m->player.is_finished(); }

// Measures the effect's own track, not the player's movement, so it is valid right after recording
// or loading, before start_play().
float BrushEffect::track_duration() const
{
    const logic::TimeSpan span = m->track.span();
    return span.empty() ? 0.0f : span.end - span.start;
}

// Reverses the scaling of update_play(): at 1 s into a 4 s track played in 2 s it returns 0.5. The
// early return also avoids dividing by a zero duration.
float BrushEffect::played_time() const
{
    const logic::TimeSpan span = m->player.movement().span();
    const float duration = span.empty() ? 0.0f : span.end - span.start;
    if (duration <= 0.0f)
        return m->play_time;
    return m->player.time() * m->play_time / duration;
}

math::Point2<float> BrushEffect::brush_position() const
{
    if (m->player.positions_empty())
        return {0.0f, 0.0f};
    const math::Vector2f p = m->player.position();
    return {p.x(), p.y()};
}

const logic::MovementData& BrushEffect::track() const { return m->track; }

bool BrushEffect::has_image() const
{
    switch (m->image_type) {
    case image_type_simple:
    case image_type_with_regular_triangles:
        return static_cast<bool>(m->image);
    case image_type_from_parts:
        return !m->parts.empty();
    default:
        return false;
    }
}

std::shared_ptr<Tulo::MemoryImage>& BrushEffect::image()
{
    (void)KOVRA_EXPECT(m->image_type == image_type_simple || m->image_type == image_type_with_regular_triangles);
    return m->image;
}

const std::shared_ptr<Tulo::MemoryImage>& BrushEffect::image() const
{
    // The cast lets both overloads share one check; the function called changes no member.
    return const_cast<BrushEffect*>(this)->image();
}

lib::ImageFromParts& BrushEffect::image_from_parts()
{
    (void)KOVRA_EXPECT(m->image_type == image_type_from_parts);
    return m->parts;
}

lib::TriangleGrid& BrushEffect::regular_triangles()
{
    (void)KOVRA_EXPECT(m->image_type == image_type_with_regular_triangles);
    return m->mesh;
}

void BrushEffect::clear()
{
    m->mesh.clear();
    m->image_orig.reset();
    m->image_type = -1;
    m->parts.clear();
    m->image.reset();
}

void BrushEffect::save(const std::string& path) const
{
    if (!KOVRA_EXPECT(m->image_orig))
        return;
    save_brush_data(path, BrushData{cel_size(*m->image_orig), m->brush_params, m->track});
}

void BrushEffect::load(const std::string& path)
{
    // Read into a local first, so an exception leaves the current track and brush as they were.
    BrushData data = load_brush_data(path);
    if (!m->image_orig)
        report_expectation("m->image_orig");
    else if (!data.rescale_to(cel_size(*m->image_orig)))
        error_log << "The brush data file \"" << path << "\" records an image of " << data.image_size.x() << " x "
                  << data.image_size.y() << "; its path is used unscaled" << std::endl;
    m->track = std::move(data.track);
    set_brush_params(data.params);
}

}  // namespace kovra::game::gui
