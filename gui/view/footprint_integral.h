#pragma once
// The area-exact rasteriser's footprint colour, read from running sums of the source's rows: the
// integral of the texels over a footprint is the integral of the row sums along its edges
// (Green's theorem), so a footprint costs the grid cells its four edges cross instead of a
// polygon clip per texel under it. Equal to the clipped sum within rounding far below a level.

#include "gui/view/area_exact_rasteriser.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kovra::game::gui {

// The four channels' integral of the row sums along one edge of a footprint (red, green, blue,
// alpha). Footprints that meet along an edge share it: one gets it, the other its negation.
struct EdgeIntegral {
    double channel[4] = {};
};

class FootprintIntegral {
public:
    // Sums the rows of a width by height picture of 32-bit ARGB pixels.
    FootprintIntegral(const std::uint32_t* source, int width, int height);

    // What footprint_colour gives for the same source and footprint: the source averaged over the
    // quadrilateral (convex, corners in order), pixels outside the picture adding nothing; a
    // footprint without area takes the pixel under its centre.
    [[nodiscard]] Accumulated colour(std::span<const math::Point2<double>, 4> footprint) const;

    // The integral along the edge from p to q, row sums taken from the reference column. Edges
    // added up around a footprint must share their reference column; any column of the picture
    // gives the same sum, one near the footprint the smallest rounding.
    [[nodiscard]] EdgeIntegral along(math::Point2<double> p, math::Point2<double> q, int reference_column) const;
    // along() for the mapped lines of one pixel row: upper and lower hold the corners on the row's
    // top and bottom lines, one more than the pixels. verticals[i] runs from upper[i] to lower[i]
    // (as many as the corners), bottoms[i] from lower[i] to lower[i + 1] (as many as the pixels).
    void row_edges(std::span<const math::Point2<double>> upper, std::span<const math::Point2<double>> lower,
                   int reference_column, EdgeIntegral* verticals, EdgeIntegral* bottoms) const;
    // The reference column for footprints whose left-most x is min_x.
    [[nodiscard]] int reference_column(double min_x) const;
    // The footprint's colour from the sum of along() over its four edges in corner order.
    [[nodiscard]] Accumulated average(std::span<const math::Point2<double>, 4> footprint, const EdgeIntegral& around) const
    {
        // Twice the signed area, as a fan from the first corner (polygon_area's sum): taken from
        // the same corners as the integral, a plain colour comes out as itself.
        const math::Point2<double> origin = footprint[0];
        double twice = 0.0;
        for (std::size_t i = 2; i < 4; ++i) {
            const double ax = footprint[i - 1].x() - origin.x(), ay = footprint[i - 1].y() - origin.y();
            const double bx = footprint[i].x() - origin.x(), by = footprint[i].y() - origin.y();
            twice += ax * by - ay * bx;
        }
        const double area = (twice < 0 ? -twice : twice) * 0.5;
        if (!(area > 1e-12) || m_width == 0 || m_height == 0)
            return centre_colour(footprint);
        // Around a clockwise footprint the integral comes out negative.
        const double scale = (twice < 0 ? -1.0 : 1.0) / area;
        const double* c = around.channel;
        return {c[0] * scale, c[1] * scale, c[2] * scale, c[3] * scale};
    }

private:
    // A footprint without area (texels on one line) takes the pixel under its centre.
    [[nodiscard]] Accumulated centre_colour(std::span<const math::Point2<double>, 4> footprint) const;
    // along's work, inlined into the versions below.
    [[nodiscard]] EdgeIntegral walk(math::Point2<double> p, math::Point2<double> q, int reference_column) const;
    // along's and row_edges' work, built once per processor level; called only from their own
    // file, since clang neither exports a member's versions to other files nor lets a call
    // precede them.
    [[nodiscard]] EdgeIntegral along_per_level(math::Point2<double> p, math::Point2<double> q, int reference_column) const;
    void row_edges_per_level(std::span<const math::Point2<double>> upper, std::span<const math::Point2<double>> lower,
                             int reference_column, EdgeIntegral* verticals, EdgeIntegral* bottoms) const;

    const std::uint32_t* m_source;
    int m_width;
    int m_height;
    // Red, green, blue, alpha per column boundary and row: whole numbers, exact, half the memory
    // of doubles (a fresh cache's pages are a good part of its cost). Signed, so that two of a
    // row subtract before one conversion (a row of up to 8 million pixels fits).
    std::unique_ptr<std::int32_t[]> m_sums;
};

}  // namespace kovra::game::gui
