#include "gui/view/area_exact_rasteriser.h"

#include "framework/image/memory_image.h"
#include "gui/view/footprint_integral.h"

#include <algorithm>
#include <optional>
#include <cassert>
#include <cmath>

namespace kovra::game::gui {

namespace {

using Point = math::Point2<double>;

// A triangle clipped by four sides, or a quadrilateral, never needs more; the crossings inserted
// before duplicates go are counted too.
constexpr int max_points = 24;

// A corner of a clipped polygon: plain numbers, so that a polygon's room is not zeroed first.
struct Corner {
    double x, y;
};

struct Polygon {
    Corner points[max_points];
    int count = 0;

    void add(Corner p)
    {
        assert(count < max_points);
        if (count < max_points)
            points[count++] = p;
    }
};

int sign(double v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// One side of the square: the line x = c (vertical) or y = c, keeping the points on the side the
// inward direction (+1 or -1) points to.
struct Side {
    bool vertical;
    double c;
    int inward;
};

double offset(Corner p, const Side& side)
{
    return (side.vertical ? p.x : p.y) - side.c;
}

Corner crossing(Corner p, Corner n, const Side& side)
{
    if (side.vertical)
        return {side.c, p.y + (side.c - p.x) * (n.y - p.y) / (n.x - p.x)};
    return {p.x + (side.c - p.y) * (n.x - p.x) / (n.y - p.y), side.c};
}

// The polygon's part on the inner side into out (emptied first).
void clip(const Polygon& polygon, const Side& side, Polygon& out)
{
    out.count = 0;
    const double first_offset = offset(polygon.points[0], side);
    double op = first_offset;
    for (int i = 0; i < polygon.count; ++i) {
        const int next = i + 1 == polygon.count ? 0 : i + 1;
        const Corner p = polygon.points[i];
        const Corner n = polygon.points[next];
        const double on = next == 0 ? first_offset : offset(n, side);
        if (sign(op) * side.inward >= 0)
            out.add(p);
        if (sign(op) != sign(on))
            out.add(crossing(p, n, side));
        op = on;
    }
    // Points that touch a side were added twice; the closer of any two neighbours goes.
    constexpr double close = 0.0001 * 0.0001;
    for (int i = 0; i < out.count && out.count > 0;) {
        const Corner p = out.points[i];
        const Corner n = out.points[i + 1 == out.count ? 0 : i + 1];
        const double dx = n.x - p.x, dy = n.y - p.y;
        if (out.count > 1 && dx * dx + dy * dy < close) {
            std::copy(out.points + i + 1, out.points + out.count, out.points + i);
            --out.count;
        } else {
            ++i;
        }
    }
}

// polygon_area of the corners.
double corners_area(const Corner* polygon, int count)
{
    if (count < 3)
        return 0.0;
    const Corner origin = polygon[0];
    double twice = 0.0;
    for (int i = 2; i < count; ++i) {
        const double ax = polygon[i - 1].x - origin.x, ay = polygon[i - 1].y - origin.y;
        const double bx = polygon[i].x - origin.x, by = polygon[i].y - origin.y;
        twice += ax * by - ay * bx;
    }
    return std::fabs(twice) * 0.5;
}

// The edges of a convex polygon as lines a x + b y + c, positive inside: a unit square whose
// corners all lie clearly on one side of them is wholly inside or wholly outside, and its
// coverage needs no clipping. Squares near an edge are clipped (the single-square queries; a
// triangle's rows take their edge squares' coverage from RowCoverage).
class ConvexEdges {
public:
    explicit ConvexEdges(std::span<const Point> polygon)
    {
        if (polygon.size() < 3 || polygon.size() > m_edges.size())
            return;
        const double turn = signed_twice_area(polygon);
        if (!(std::fabs(turn) > 0))
            return;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point p = polygon[i], n = polygon[(i + 1) % polygon.size()];
            double a = p.y() - n.y(), b = n.x() - p.x();
            if (turn < 0)
                a = -a, b = -b;
            const double length = std::hypot(a, b);
            if (!(length > 0)) {
                m_count = 0;
                return;
            }
            m_edges[m_count++] = {a / length, b / length, -(a * p.x() + b * p.y()) / length};
        }
        for (const Point& q : polygon) {
            m_min_x = std::min(m_min_x, q.x()), m_max_x = std::max(m_max_x, q.x());
            m_min_y = std::min(m_min_y, q.y()), m_max_y = std::max(m_max_y, q.y());
        }
    }

    enum class Place { inside, outside, across };
    // Where the unit square with top-left (x, y) lies; "across" whenever it is not clear.
    [[nodiscard]] Place place(double x, double y) const
    {
        if (m_count == 0)
            return Place::across;
        // Distances well above the clipping's rounding, far below any area that counts.
        constexpr double margin = 1e-6;
        if (x >= m_max_x + margin || x + 1 <= m_min_x - margin || y >= m_max_y + margin || y + 1 <= m_min_y - margin)
            return Place::outside;
        bool inside = true;
        for (int i = 0; i < m_count; ++i) {
            const Edge& e = m_edges[static_cast<std::size_t>(i)];
            const double c00 = e.a * x + e.b * y + e.c;
            const double least = c00 + std::min(e.a, 0.0) + std::min(e.b, 0.0);
            const double most = c00 + std::max(e.a, 0.0) + std::max(e.b, 0.0);
            if (most < -margin)
                return Place::outside;
            inside = inside && least > margin;
        }
        return inside ? Place::inside : Place::across;
    }

private:
    struct Edge {
        double a = 0, b = 0, c = 0;
    };
    static double signed_twice_area(std::span<const Point> polygon)
    {
        double twice = 0;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point p = polygon[i], n = polygon[(i + 1) % polygon.size()];
            twice += p.x() * n.y() - n.x() * p.y();
        }
        return twice;
    }

    std::array<Edge, 4> m_edges{};
    int m_count = 0;
    double m_min_x = 1e300, m_max_x = -1e300, m_min_y = 1e300, m_max_y = -1e300;
};

// 1 and 0 where the unit square lies clearly inside or outside the polygon (what clipping gives
// them); nothing where an edge crosses it.
std::optional<double> settled_coverage(double x, double y, const ConvexEdges& edges)
{
    switch (edges.place(x, y)) {
    case ConvexEdges::Place::inside:
        return 1.0;
    case ConvexEdges::Place::outside:
        return 0.0;
    case ConvexEdges::Place::across:
        break;
    }
    return std::nullopt;
}

// The coverage of a unit square by a convex polygon: settled where it can be, else clipped.
double square_coverage(double x, double y, std::span<const Point> polygon, const ConvexEdges& edges)
{
    if (const std::optional<double> settled = settled_coverage(x, y, edges))
        return *settled;
    return coverage_area(x, y, polygon);
}

Accumulated unpack(std::uint32_t p)
{
    return {static_cast<double>((p >> 16) & 0xFF), static_cast<double>((p >> 8) & 0xFF),
            static_cast<double>(p & 0xFF), static_cast<double>(p >> 24)};
}

template <class Sum>
void add_scaled(Sum& to, const Accumulated& c, double weight)
{
    to.red += c.red * weight;
    to.green += c.green * weight;
    to.blue += c.blue * weight;
    to.alpha += c.alpha * weight;
}

// The columns (or rows) [first, last) of an image side that a span from lo to hi touches.
struct Range {
    int first = 0;
    int last = 0;
};
Range touched(double lo, double hi, int size)
{
    const double first = lo > 0 ? std::floor(lo) : 0.0;
    const double last = std::min(std::ceil(hi), static_cast<double>(size));
    if (!(last > first))
        return {};
    return {static_cast<int>(first), static_cast<int>(last)};
}

// The coverage of the unit squares of one pixel row by a convex polygon. The polygon is cut to
// the row once; a square's share is the difference of the areas of that piece left of its two
// sides (one cut each, shared with the square beside it), and a square clearly inside or outside
// takes 1 or 0.
class RowCoverage {
public:
    RowCoverage(const Polygon& polygon, int y) : m_y(y)
    {
        Polygon below;
        clip(polygon, {false, static_cast<double>(y), 1}, below);
        if (below.count > 2)
            clip(below, {false, static_cast<double>(y) + 1, -1}, m_row);
        if (m_row.count < 3)
            return;
        m_min_x = m_max_x = m_row.points[0].x;
        for (int i = 1; i < m_row.count; ++i) {
            m_min_x = std::min(m_min_x, m_row.points[i].x);
            m_max_x = std::max(m_max_x, m_row.points[i].x);
        }
        m_area = corners_area(m_row.points, m_row.count);
    }

    // The columns of a row width wide that the piece touches.
    [[nodiscard]] Range columns(int width) const { return m_row.count < 3 ? Range{} : touched(m_min_x, m_max_x, width); }

    [[nodiscard]] double at(int x, const ConvexEdges& edges)
    {
        if (const std::optional<double> settled = settled_coverage(x, m_y, edges))
            return *settled;
        const double left = m_left_of == x ? m_area_left : area_left_of(x);
        m_area_left = area_left_of(x + 1.0);
        m_left_of = x + 1;
        return m_area_left - left;
    }

private:
    [[nodiscard]] double area_left_of(double c) const
    {
        if (c <= m_min_x)
            return 0.0;
        if (c >= m_max_x)
            return m_area;
        // The shoelace sum of the piece cut at x = c, without building it: corners relative to a
        // point on the cut, so that the stretch along the cut adds nothing.
        double twice = 0.0;
        for (int i = 0; i < m_row.count; ++i) {
            const Corner p = m_row.points[i], n = m_row.points[i + 1 == m_row.count ? 0 : i + 1];
            const double px = p.x - c, py = p.y - m_y, nx = n.x - c, ny = n.y - m_y;
            const bool p_left = px <= 0, n_left = nx <= 0;
            if (p_left && n_left) {
                twice += px * ny - py * nx;
            } else if (p_left != n_left) {
                const double cut_y = py + (0 - px) * (ny - py) / (nx - px);
                twice += p_left ? px * cut_y : -cut_y * nx;
            }
        }
        return std::fabs(twice) * 0.5;
    }

    int m_y;
    Polygon m_row;
    double m_min_x = 0, m_max_x = 0, m_area = 0;
    // The area left of column m_left_of, the last one worked out.
    int m_left_of = -1;
    double m_area_left = 0;
};

void prefetch_for_writing(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

bool finite(math::Point2<float> p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

std::uint32_t level(double v)
{
    const double clamped = v > 0 ? (v < 255.0 ? v : 255.0) : 0.0;
    return static_cast<std::uint32_t>(clamped + 0.5);
}

}  // namespace

double polygon_area(std::span<const Point> polygon)
{
    if (polygon.size() < 3)
        return 0.0;
    const Point origin = polygon[0];
    double twice = 0.0;
    for (std::size_t i = 2; i < polygon.size(); ++i) {
        const double ax = polygon[i - 1].x() - origin.x(), ay = polygon[i - 1].y() - origin.y();
        const double bx = polygon[i].x() - origin.x(), by = polygon[i].y() - origin.y();
        twice += ax * by - ay * bx;
    }
    return std::fabs(twice) * 0.5;
}

double coverage_area(double x, double y, std::span<const Point> polygon)
{
    Polygon buffers[2];
    Polygon* p = &buffers[0];
    Polygon* out = &buffers[1];
    for (const Point& point : polygon)
        p->add({point.x(), point.y()});
    const Side sides[4] = {{true, x, 1}, {false, y, 1}, {true, x + 1, -1}, {false, y + 1, -1}};
    for (const Side& side : sides) {
        if (p->count <= 2)
            break;
        clip(*p, side, *out);
        std::swap(p, out);
    }
    return corners_area(p->points, p->count);
}

Accumulated footprint_colour(const std::uint32_t* source, int width, int height, std::span<const Point, 4> footprint)
{
    double min_x = footprint[0].x(), max_x = min_x, min_y = footprint[0].y(), max_y = min_y;
    for (const Point& p : footprint) {
        min_x = std::min(min_x, p.x()), max_x = std::max(max_x, p.x());
        min_y = std::min(min_y, p.y()), max_y = std::max(max_y, p.y());
    }
    const double area = polygon_area(footprint);
    if (!(area > 1e-12)) {
        // A footprint without area (texels on one line) takes the pixel under its centre.
        const double cx = (min_x + max_x) * 0.5, cy = (min_y + max_y) * 0.5;
        if (!(cx >= 0 && cy >= 0 && cx < width && cy < height))
            return {};
        return unpack(source[static_cast<std::size_t>(cy) * width + static_cast<std::size_t>(cx)]);
    }
    const Range columns = touched(min_x, max_x, width);
    const Range rows = touched(min_y, max_y, height);
    const ConvexEdges edges(footprint);
    Accumulated sum;
    for (int x = columns.first; x < columns.last; ++x) {
        for (int y = rows.first; y < rows.last; ++y) {
            const double covered = square_coverage(x, y, footprint, edges);
            if (covered > 0)
                add_scaled(sum, unpack(source[static_cast<std::size_t>(y) * width + x]), covered);
        }
    }
    return {sum.red / area, sum.green / area, sum.blue / area, sum.alpha / area};
}

// What add_triangle keeps per column of a triangle's box while it walks the rows, kept from one
// triangle to the next so that their room is taken once: the mapped corners on the lines y
// (upper) and y + 1 (lower), the integrals along the vertical edges between them and along the
// horizontal edges of the two lines, each line's entries with the line they were taken on. The
// lower line of a row is the upper one of the row below.
struct CoverageAccumulator::LineBuffers {
    std::vector<Point> upper_corners, lower_corners;
    std::vector<int> upper_corner_lines, lower_corner_lines;
    std::vector<EdgeIntegral> verticals, upper_edges, lower_edges;
    std::vector<int> upper_lines, lower_lines;

    void reset(std::size_t span)
    {
        for (auto* corners : {&upper_corners, &lower_corners})
            corners->resize(span + 1);
        for (auto* lines : {&upper_corner_lines, &lower_corner_lines})
            lines->assign(span + 1, -1);
        verticals.resize(span + 1);
        for (auto* edges : {&upper_edges, &lower_edges})
            edges->resize(span);
        for (auto* lines : {&upper_lines, &lower_lines})
            lines->assign(span, -1);
    }
};

CoverageAccumulator::CoverageAccumulator(Tulo::MemoryImage& destination)
    : m_width(std::max(destination.GetWidth(), 0)), m_height(std::max(destination.GetHeight(), 0))
{
    const std::size_t count = static_cast<std::size_t>(m_width) * m_height;
    if (count == 0)
        return;
    // Filled in one pass, without zeroing first.
    m_pixels.reserve(count);
    const std::uint32_t* bits = destination.GetBits();
    for (std::size_t i = 0; i < count; ++i) {
        const Accumulated a = unpack(bits[i]);
        m_pixels.push_back({static_cast<float>(a.red), static_cast<float>(a.green), static_cast<float>(a.blue),
                            static_cast<float>(a.alpha)});
    }
}

CoverageAccumulator::~CoverageAccumulator() = default;

void CoverageAccumulator::add_triangle(Tulo::MemoryImage& source, const PixelTexelTriangle& triangle)
{
    for (const PixelTexel& v : triangle)
        if (!finite(v.pixel) || !finite(v.texel))
            return;
    const int source_width = source.GetWidth();
    const int source_height = source.GetHeight();
    if (source_width <= 0 || source_height <= 0 || m_pixels.empty())
        return;

    const auto at = [](math::Point2<float> p) { return Point(p.x(), p.y()); };
    const Point a = at(triangle[0].pixel), b = at(triangle[1].pixel), c = at(triangle[2].pixel);
    const Point polygon[3] = {a, b, c};

    // q - A = s (C - A) + t (B - A); texel = A.texel + s (C.texel - A.texel) + t (B.texel - A.texel).
    const double e1x = c.x() - a.x(), e1y = c.y() - a.y();
    const double e2x = b.x() - a.x(), e2y = b.y() - a.y();
    const double det = e1x * e2y - e1y * e2x;
    if (det == 0.0)
        return;
    const Point ta = at(triangle[0].texel), tb = at(triangle[1].texel), tc = at(triangle[2].texel);
    const double du_s = tc.x() - ta.x(), dv_s = tc.y() - ta.y();
    const double du_t = tb.x() - ta.x(), dv_t = tb.y() - ta.y();
    const auto footprint_corner = [&](double qx, double qy) {
        const double rx = qx - a.x(), ry = qy - a.y();
        const double s = (rx * e2y - ry * e2x) / det;
        const double t = (e1x * ry - e1y * rx) / det;
        return Point((ta.x() + s * du_s + t * du_t) * source_width, (ta.y() + s * dv_s + t * dv_t) * source_height);
    };
    const Range columns = touched(std::min({a.x(), b.x(), c.x()}), std::max({a.x(), b.x(), c.x()}), m_width);
    const Range rows = touched(std::min({a.y(), b.y(), c.y()}), std::max({a.y(), b.y(), c.y()}), m_height);
    if (columns.last <= columns.first)
        return;
    const std::uint32_t* texels = source.GetBits();
    if (!m_integral || m_integral_source != &source || m_integral_change != source.GetChangeCount()) {
        m_integral = std::make_unique<FootprintIntegral>(texels, source_width, source_height);
        m_integral_source = &source;
        m_integral_change = source.GetChangeCount();
    }
    const ConvexEdges edges(polygon);
    // One reference column for every footprint of the triangle, so that neighbouring footprints
    // share the integral along their common edge.
    const int reference = m_integral->reference_column(std::min({ta.x(), tb.x(), tc.x()}) * source_width);
    // Per column of the triangle's box: a pixel's top edge and corners are the bottom ones of the
    // pixel above.
    const std::size_t span = static_cast<std::size_t>(columns.last - columns.first);
    if (!m_lines)
        m_lines = std::make_unique<LineBuffers>();
    m_lines->reset(span);
    auto& [upper_corners, lower_corners, upper_corner_lines, lower_corner_lines, verticals, upper_edges, lower_edges,
           upper_lines, lower_lines] = *m_lines;
    Polygon outline;
    for (const Point& p : polygon)
        outline.add({p.x(), p.y()});
    // Row by row, as the accumulator, the row sums and the source lie in memory.
    for (int y = rows.first; y < rows.last; ++y) {
        std::swap(upper_edges, lower_edges);
        std::swap(upper_lines, lower_lines);
        std::swap(upper_corners, lower_corners);
        std::swap(upper_corner_lines, lower_corner_lines);
        RowCoverage coverage(outline, y);
        const Range touched_here = coverage.columns(m_width);
        const int first = std::max(columns.first, touched_here.first), last = std::min(columns.last, touched_here.last);
        if (first >= last)
            continue;
        const std::size_t offset = static_cast<std::size_t>(first - columns.first);
        const std::size_t count = static_cast<std::size_t>(last - first);
        Pixel* row = &m_pixels[static_cast<std::size_t>(y) * m_width];
        // The row's accumulated pixels are seldom in the cache any more: asked for now, they come
        // while the edges are walked.
        constexpr std::size_t pixels_per_line = std::max<std::size_t>(1, 64 / sizeof(Pixel));
        for (std::size_t i = 0; i < count; i += pixels_per_line)
            prefetch_for_writing(row + first + i);
        for (std::size_t i = offset; i <= offset + count; ++i) {
            const double x = static_cast<double>(columns.first) + static_cast<double>(i);
            if (upper_corner_lines[i] != y) {
                upper_corners[i] = footprint_corner(x, y);
                upper_corner_lines[i] = y;
            }
            lower_corners[i] = footprint_corner(x, y + 1.0);
            lower_corner_lines[i] = y + 1;
        }
        const Point* upper = upper_corners.data() + offset;
        const Point* lower = lower_corners.data() + offset;
        m_integral->row_edges(std::span<const Point>(upper, count + 1), std::span<const Point>(lower, count + 1),
                              reference, verticals.data(), lower_edges.data() + offset);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t column = offset + i;
            lower_lines[column] = y + 1;
            const int x = first + static_cast<int>(i);
            const double covered = coverage.at(x, edges);
            if (!(covered > 0))
                continue;
            if (upper_lines[column] != y) {
                upper_edges[column] = m_integral->along(upper[i], upper[i + 1], reference);
                upper_lines[column] = y;
            }
            // Around the footprint: along the top, down the right, back along the bottom and up
            // the left.
            const double* top = upper_edges[column].channel;
            const double* right = verticals[i + 1].channel;
            const double* bottom = lower_edges[column].channel;
            const double* left = verticals[i].channel;
            EdgeIntegral around;
            for (int k = 0; k < 4; ++k)
                around.channel[k] = top[k] + right[k] - bottom[k] - left[k];
            const Point footprint[4] = {upper[i], upper[i + 1], lower[i + 1], lower[i]};
            const Accumulated colour = m_integral->average(std::span<const Point, 4>(footprint), around);
            add_scaled(row[x], colour, covered);
        }
    }
}

void CoverageAccumulator::store(Tulo::MemoryImage& destination) const
{
    if (destination.GetWidth() != m_width || destination.GetHeight() != m_height || m_pixels.empty())
        return;
    std::uint32_t* bits = destination.GetBits();
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const Pixel& p = m_pixels[i];
        bits[i] = level(p.alpha) << 24 | level(p.red) << 16 | level(p.green) << 8 | level(p.blue);
    }
    destination.MarkBitsChanged();
}

void draw_textured_triangle(Tulo::MemoryImage& destination, Tulo::MemoryImage& source,
                            const PixelTexelTriangle& triangle)
{
    CoverageAccumulator accumulator(destination);
    accumulator.add_triangle(source, triangle);
    accumulator.store(destination);
}

}  // namespace kovra::game::gui
