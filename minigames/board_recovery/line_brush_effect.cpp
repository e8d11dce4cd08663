/*
 * Paints a working copy of a picture along a brush path and tells the caller when the path comes
 * too near the outside of the drawn shape. A caller gives the picture to set_image, calls start,
 * then calls update once per mouse step; update hands one whole-pixel segment to stroke. Stroke
 * reads colours from the untouched original and writes the copy, and m_distances, indexed like the
 * pixels, remembers the closest pass so far.
 */
#include "minigames/board_recovery/line_brush_effect.h"

#include "framework/image/memory_image.h"

#include "base/log/report.h"

#include <limits>

namespace kovra::board_recovery {

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

struct Channels {
    int red, green, blue, alpha;
};

// Alpha 0 stays 0, unlike Tulo::Color(int).
Channels unpack_color(std::uint32_t word)
{
    return {static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF), static_cast<int>(word & 0xFF),
            static_cast<int>(word >> 24)};
}

// Each channel must already be 0..255, as nothing is masked here and a larger value would spill
// into its neighbour. Stroke keeps to this by scaling with a factor of at most 1.
std::uint32_t pack_color(int red, int green, int blue, int alpha)
{
    return (static_cast<std::uint32_t>(alpha) << 24) | (static_cast<std::uint32_t>(red) << 16)
           | (static_cast<std::uint32_t>(green) << 8) | static_cast<std::uint32_t>(blue);
}

}  // namespace

float brush_alpha_at_distance(float d, const BrushParams& params)
{
    const float half = params.size * 0.5f;
    if (d > half)
        return 0.0f;
    // With smooth_len 0 this test and the one above cover every distance, so the division below
    // never sees a zero.
    if (d <= half - params.smooth_len)
        return params.alpha_max;
    const float t = (d - (half - params.smooth_len)) / params.smooth_len;
    return params.alpha_max * (1.0f - t * t);
}

LineBrushEffect::LineBrushEffect() = default;
LineBrushEffect::~LineBrushEffect() = default;

void LineBrushEffect::set_image(const std::shared_ptr<Tulo::MemoryImage>& image)
{
    m_orig = image;
    m_curr = image ? std::make_shared<Tulo::MemoryImage>(*image) : nullptr;
}

void LineBrushEffect::start(math::Point2<float> p, const BrushParams& params)
{
    // A missing picture is reported but the effect still runs; stroke then returns infinity and
    // update answers false.
    if (!m_orig || !m_curr)
        report_expectation("m->image_orig && m->image_curr");
    m_params = params;
    m_mode = mode_transparent;
    m_distances.clear();
    if (m_curr) {
        std::uint32_t* bits = m_curr->GetBits();
        const std::size_t count = static_cast<std::size_t>(m_curr->GetWidth()) * static_cast<std::size_t>(m_curr->GetHeight());
        // Strips alpha alone; the colour bits stay in the copy until a stroke overwrites the whole
        // word.
        for (std::size_t i = 0; bits && i < count; ++i)
            bits[i] &= 0x00FFFFFFu;
        m_curr->MarkBitsChanged();
        m_distances.assign(count, infinity);
    }
    m_state = state_running;
    m_time = 0.0f;
    m_last = p;
}

bool LineBrushEffect::update(float dt, math::Point2<float> q)
{
    if (m_state != state_running)
        return false;
    m_time += dt;
    const math::Point2<int> a{static_cast<int>(m_last.x()), static_cast<int>(m_last.y())};
    const math::Point2<int> b{static_cast<int>(q.x()), static_cast<int>(q.y())};
    const float closest = stroke(a, b);
    m_last = q;
    return closest <= 1.0f;
}

float LineBrushEffect::stroke(math::Point2<int> a, math::Point2<int> b)
{
    float closest = infinity;
    if (m_mode != mode_transparent) {
        report_expectation("false");
        return closest;
    }
    if (!m_orig || !m_curr)
        return closest;
    const int width = m_curr->GetWidth();
    const int height = m_curr->GetHeight();
    // Both pictures are read at one index: with different sizes nothing is painted.
    if (width != m_orig->GetWidth() || height != m_orig->GetHeight()) {
        report_expectation("image_curr.GetWidth() == image_orig.GetWidth() && image_curr.GetHeight() == image_orig.GetHeight()");
        return closest;
    }
    // The table gets its size in start, so a picture of another size set later is not painted
    // until the next start.
    if (m_distances.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return closest;
    std::uint32_t* curr = m_curr->GetBits();
    const std::uint32_t* orig = m_orig->GetBits();
    const float radius = m_params.size * 0.5f;
    for_each_pixel_near_segment(a, b, radius, [&](int x, int y, float d) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            closest = std::min(closest, d);
            return;
        }
        // The profile value decides whether a pixel is touched at all, not how strong it becomes;
        // the strength comes from f below.
        const int alpha = static_cast<int>(brush_alpha_at_distance(d, m_params));
        if ((alpha < 0 || alpha > 255) && !m_reported_alpha) {
            report_expectation("0 <= brush_alpha_ && brush_alpha_ <= 255");
            m_reported_alpha = true;
        }
        if (alpha <= 0)
            return;
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        const Channels o = unpack_color(orig[i]);
        if (m_distances[i] > d) {
            m_distances[i] = d;
            const float ratio = d / radius;
            const float f = std::sqrt(std::max(0.0f, 1.0f - ratio * ratio));
            curr[i] = pack_color(static_cast<int>(static_cast<float>(o.red) * f),
                                 static_cast<int>(static_cast<float>(o.green) * f),
                                 static_cast<int>(static_cast<float>(o.blue) * f),
                                 static_cast<int>(static_cast<float>(o.alpha) * f));
        }
        // Kept apart from the distance test above, so a step over pixels that an earlier pass came
        // closer to still measures its own approach.
        if (o.alpha == 0)
            closest = std::min(closest, d);
    });
    m_curr->MarkBitsChanged();
    return closest;
}

}  // namespace kovra::board_recovery
