/*
 * Looks for strips of one marking colour on an element's opaque pixels and turns each into one
 * connection of that element. ConnectionFinder checks its input and hands over to Strips, whose
 * scan starts a flood fill at each unvisited marked pixel. The fill yields a bounding box, its
 * longer direction gives two candidate edges, and the edge with fewer opaque pixels just outside
 * it goes to add_connection. Coordinates are those of the element's image; the offset is added
 * only when the marking mask is read.
 */
#include "minigames/pipe_move/connection_finder.h"

#include "minigames/common/mask_splitter.h"
#include "minigames/pipe_move/pipe_move_element.h"

#include "framework/image/memory_image.h"

#include "base/log/report.h"

#include <algorithm>
#include <vector>

namespace kovra::pipe_move {

namespace {

using minigames::mask_color_key;

using Point = math::Point2<int>;

int sign(int v) { return (v > 0) - (v < 0); }

class Strips {
public:
    Strips(PipeMoveElement& element, Point offset, Tulo::MemoryImage& image, Tulo::MemoryImage& mask)
        : m_element(element), m_offset(offset), m_width(image.GetWidth()), m_height(image.GetHeight()),
          m_pixels(image.GetBits()), m_mask_width(mask.GetWidth()),
          m_mask_height(mask.GetHeight()), m_mask(mask.GetBits()),
          m_visited(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(std::max(m_height, 0)), false)
    {
    }

    void find()
    {
        for (int x = 0; x < m_width; ++x)
            for (int y = 0; y < m_height; ++y)
                if (!visited({x, y}) && is_marked({x, y}))
                    trace({x, y});
    }

private:
    [[nodiscard]] bool is_opaque(Point p) const
    {
        // The bounds come first, so a point off the image counts as transparent and is not read.
        // count_opaque relies on this when it looks past the border.
        return p.x() >= 0 && p.y() >= 0 && p.x() < m_width && p.y() < m_height
               && (m_pixels[p.y() * m_width + p.x()] >> 24) != 0;
    }
    // The marking word under an element pixel; 0 (unmarked) outside the mask.
    [[nodiscard]] std::uint32_t mark(Point p) const
    {
        const int x = p.x() + m_offset.x();
        const int y = p.y() + m_offset.y();
        if (x < 0 || y < 0 || x >= m_mask_width || y >= m_mask_height)
            return 0;
        return m_mask[y * m_mask_width + x];
    }
    [[nodiscard]] bool is_marked(Point p) const { return is_opaque(p) && (mark(p) >> 24) != 0; }
    [[nodiscard]] bool visited(Point p) const { return m_visited[static_cast<std::size_t>(p.y()) * m_width + p.x()]; }
    void visit(Point p) { m_visited[static_cast<std::size_t>(p.y()) * m_width + p.x()] = true; }

    // Both ends are counted. The two points must share a row or a column, as the step is only a
    // sign per axis and the walk stops only on hitting the end exactly.
    [[nodiscard]] int count_opaque(Point from, Point to) const
    {
        const Point step{sign(to.x() - from.x()), sign(to.y() - from.y())};
        int count = 0;
        for (Point p = from;; p = {p.x() + step.x(), p.y() + step.y()}) {
            count += is_opaque(p) ? 1 : 0;
            if (p == to)
                return count;
        }
    }

    void trace(Point start)
    {
        const std::uint32_t color = mask_color_key(mark(start));
        std::vector<Point> queue{start};
        // Marked when queued, not when taken out, so no pixel enters the queue twice.
        visit(start);
        int left = start.x(), top = start.y(), right = start.x(), bottom = start.y();
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const Point q = queue[head];
            const Point around[4] = {{q.x() - 1, q.y()}, {q.x() + 1, q.y()}, {q.x(), q.y() - 1}, {q.x(), q.y() + 1}};
            for (const Point n : around) {
                // is_opaque goes first, as it rejects points off the image that visited would use
                // as an index.
                if (!is_opaque(n) || visited(n) || mask_color_key(mark(n)) != color)
                    continue;
                visit(n);
                queue.push_back(n);
                left = std::min(left, n.x());
                top = std::min(top, n.y());
                right = std::max(right, n.x());
                bottom = std::max(bottom, n.y());
            }
        }
        const int size_x = right - left + 1;
        const int size_y = bottom - top + 1;
        // A strip should be one pixel thick: 6 x 1 passes, while 1 x 1 and 6 x 2 are reported and
        // still registered.
        if ((size_x == 1) == (size_y == 1))
            report_expectation("(connection_size.x() == 1) ^ (connection_size.y() == 1)");
        const Tulo::Color colour(static_cast<std::int32_t>(color));
        // Both edges run left to right or top to bottom. PipeBoard::attach_scan compares end minus
        // begin, so a flipped edge would fail to match.
        if (size_x >= size_y)
            register_connection({{left, top}, {right, top}}, {0, -1}, {{left, bottom}, {right, bottom}}, {0, 1}, colour);
        else
            register_connection({{left, top}, {left, bottom}}, {-1, 0}, {{right, top}, {right, bottom}}, {1, 0}, colour);
    }

    struct Segment {
        Point first;
        Point second;
    };
    // A strip with 0 opaque pixels above and 6 below gives n0 = 0 < n1 = 6, so its upper edge is
    // registered with direction (0, -1). On equal counts the second edge wins.
    void register_connection(Segment s0, Point d0, Segment s1, Point d1, const Tulo::Color& color)
    {
        const auto beyond = [](Point p, Point d) { return Point{p.x() + d.x(), p.y() + d.y()}; };
        const int n0 = count_opaque(beyond(s0.first, d0), beyond(s0.second, d0));
        const int n1 = count_opaque(beyond(s1.first, d1), beyond(s1.second, d1));
        KOVRA_EXPECT((n0 == 0) ^ (n1 == 0));
        if (n0 < n1)
            m_element.add_connection(s0.first, s0.second, color, d0);
        else
            m_element.add_connection(s1.first, s1.second, color, d1);
    }

    PipeMoveElement& m_element;
    Point m_offset;
    int m_width;
    int m_height;
    const std::uint32_t* m_pixels;
    int m_mask_width;
    int m_mask_height;
    const std::uint32_t* m_mask;
    std::vector<bool> m_visited;
};

}  // namespace

ConnectionFinder::ConnectionFinder(PipeMoveElement& element, math::Point2<int> offset,
                                   const std::shared_ptr<Tulo::MemoryImage>& mask)
{
    const auto& image = element.image();
    if (!KOVRA_EXPECT(element.image()) || !mask || !image->GetBits() || !mask->GetBits())
        return;
    Strips(element, offset, *image, *mask).find();
}

}  // namespace kovra::pipe_move
