#pragma once
// Resamples a texture into a destination triangle by triangle as an exact box filter: each
// destination pixel gets the source averaged over its footprint in the source (every source
// pixel weighted by the exact area of the footprint it covers), weighted by the exact area of the
// pixel that the triangle covers. Triangles sharing an edge add up without a seam. Used while
// image caches are built, never per frame.
//
// Areas come from the shoelace formula in double precision (the pixel squares are exact), and a
// warp of many triangles adds up in floating point before each channel is stored rounded to the
// nearest level, so that float noise on full coverage never turns 255 into 254. The sums are kept
// in single precision (half the memory a warp streams through): a few triangles per pixel round
// them by about a hundred-thousandth of a level.

#include "base/math/point2.h"
#include "gui/lib/textured_vertex.h"
#include "framework/framework_fwd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kovra::game::gui {

// A vertex of a textured triangle: where it lands (pixel (x, y) is the square from (x, y) to
// (x + 1, y + 1)) and where it samples, as fractions of the source's size.
struct PixelTexel {
    math::Point2<float> pixel;
    math::Point2<float> texel;
};
using PixelTexelTriangle = std::array<PixelTexel, 3>;

// The area of a convex polygon; 0 below three points.
[[nodiscard]] double polygon_area(std::span<const math::Point2<double>> polygon);
// The area of the part of the convex polygon inside the unit square with top-left (x, y).
[[nodiscard]] double coverage_area(double x, double y, std::span<const math::Point2<double>> polygon);

// Channels (red, green, blue, alpha) on the 0 to 255 scale, not premultiplied.
struct Accumulated {
    double red = 0, green = 0, blue = 0, alpha = 0;
};

// The source averaged over a quadrilateral given in source pixels; source pixels outside the
// image add nothing. A footprint without area takes the pixel under its centre.
[[nodiscard]] Accumulated footprint_colour(const std::uint32_t* source, int width, int height,
                                           std::span<const math::Point2<double>, 4> footprint);

class FootprintIntegral;

// The sum of the triangles drawn into a width by height destination, kept unrounded.
class CoverageAccumulator {
public:
    // Starts from the destination's pixels.
    explicit CoverageAccumulator(Tulo::MemoryImage& destination);
    ~CoverageAccumulator();
    CoverageAccumulator(const CoverageAccumulator&) = delete;
    CoverageAccumulator& operator=(const CoverageAccumulator&) = delete;

    // Adds one triangle sampled from the source. Triangles with a corner that is not a finite
    // number, or without area in the destination, add nothing.
    void add_triangle(Tulo::MemoryImage& source, const PixelTexelTriangle& triangle);
    // Writes every channel, at most 255, rounded to the nearest level; signals changed pixels.
    void store(Tulo::MemoryImage& destination) const;

private:
    int m_width = 0;
    int m_height = 0;
    // Accumulated's channels in single precision; each sum is worked out in double.
    struct Pixel {
        float red, green, blue, alpha;
    };
    std::vector<Pixel> m_pixels;
    // The last source's row sums, kept while triangles of one source follow each other.
    std::unique_ptr<FootprintIntegral> m_integral;
    const Tulo::MemoryImage* m_integral_source = nullptr;
    std::uint32_t m_integral_change = 0;
    struct LineBuffers;
    std::unique_ptr<LineBuffers> m_lines;
};

// One triangle straight into the destination's pixels (read, add, store).
void draw_textured_triangle(Tulo::MemoryImage& destination, Tulo::MemoryImage& source,
                            const PixelTexelTriangle& triangle);

}  // namespace kovra::game::gui
