#pragma once
// The brush reveal of one board-recovery line: a working copy of the line picture starts fully
// transparent, and every mouse step uncovers it under a round brush moved along the segment
// from the previous to the current position, each pixel scaled by the hemispherical profile of
// the closest brush centre that passed it. The same pass measures how close the brush centre
// came to the outside of the line (a transparent pixel or the picture's border).

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kovra::board_recovery {

struct BrushParams {
    float size = 0.0f;        // diameter, pixels
    float alpha_max = 0.0f;   // at the centre, 0..255
    float smooth_len = 0.0f;  // width of the soft rim, pixels
};

// The brush profile at distance d: 0 beyond size / 2, alpha_max within size / 2 - smooth_len,
// alpha_max * (1 - t * t) on the rim, t the rim's fraction.
[[nodiscard]] float brush_alpha_at_distance(float d, const BrushParams& params);

// Calls visit(x, y, d) for every pixel within radius r of the segment a-b (d its distance to
// the segment), row by row from the top, left to right, scanning only a band around the segment.
template <class Visit>
void for_each_pixel_near_segment(math::Point2<int> a, math::Point2<int> b, float r, Visit&& visit);

class LineBrushEffect {
public:
    enum Mode : int { mode_transparent = 0, mode_orig_alpha = 1 };
    enum State : int { state_stopped = 0, state_running = 1 };

    LineBrushEffect();
    ~LineBrushEffect();

    // The line picture; the working copy starts as a copy of it.
    void set_image(const std::shared_ptr<Tulo::MemoryImage>& image);
    // Clears the working copy to transparent and the distances to infinity; runs from p.
    void start(math::Point2<float> p, const BrushParams& params);
    // Uncovers along the step to q; true when the step's centre line came within 1.0 pixel of
    // the outside of the line. False while stopped, and without pictures of one size.
    bool update(float dt, math::Point2<float> q);
    void stop() { m_state = state_stopped; }
    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& image() const { return m_curr; }
    [[nodiscard]] int mode() const { return m_mode; }
    [[nodiscard]] int state() const { return m_state; }
    [[nodiscard]] float time() const { return m_time; }

private:
    float stroke(math::Point2<int> a, math::Point2<int> b);

    std::shared_ptr<Tulo::MemoryImage> m_orig;
    std::shared_ptr<Tulo::MemoryImage> m_curr;
    std::vector<float> m_distances;
    int m_mode = mode_transparent;
    int m_state = state_stopped;
    float m_time = 0.0f;
    math::Point2<float> m_last;
    BrushParams m_params;
    bool m_reported_alpha = false;
};

template <class Visit>
void for_each_pixel_near_segment(math::Point2<int> a, math::Point2<int> b, float r, Visit&& visit)
{
    const auto root = [](long long squared) { return std::sqrt(static_cast<float>(squared)); };
    if (a.y() == b.y()) {
        const int y0 = a.y();
        const int xmin = std::min(a.x(), b.x());
        const int xmax = std::max(a.x(), b.x());
        const int k = static_cast<int>(r);
        for (int y = y0 - k - 1; y <= y0 + k + 1; ++y) {
            const long long dy = y - y0;
            for (int x = xmin - k - 1; x <= xmax + k + 1; ++x) {
                const long long dx = x < xmin ? x - xmin : (x > xmax ? x - xmax : 0);
                const float d = dx == 0 ? static_cast<float>(dy < 0 ? -dy : dy) : root(dx * dx + dy * dy);
                if (d <= r)
                    visit(x, y, d);
            }
        }
        return;
    }
    const math::Point2<int> t = a.y() < b.y() ? a : b;
    const math::Point2<int> bottom = a.y() < b.y() ? b : a;
    const int xmin = std::min(a.x(), b.x());
    const int xmax = std::max(a.x(), b.x());
    const float dx = static_cast<float>(xmax - xmin);
    const float dy = static_cast<float>(bottom.y() - t.y());
    const float len = std::sqrt(dx * dx + dy * dy);
    const float half = std::fabs(r * len / dy);
    const int w = static_cast<int>(half * 2.0f + 0.5f);
    const int s = (bottom.x() > t.x()) - (bottom.x() < t.x());
    const float off = -(static_cast<float>(s) * r * dx / dy + half);
    const int big_r = static_cast<int>(r + 0.5f);
    const int xlo = xmin - big_r;
    const int xhi = xmax + big_r;
    const float start = static_cast<float>(t.x()) + off;
    const float slope = static_cast<float>(bottom.x() - t.x()) / static_cast<float>(bottom.y() - t.y());
    const long long ex = b.x() - a.x();
    const long long ey = b.y() - a.y();
    const long long ee = ex * ex + ey * ey;
    for (int y = t.y() - big_r; y <= bottom.y() + big_r; ++y) {
        const int left = static_cast<int>(start + static_cast<float>(y - (t.y() - big_r)) * slope);
        const int right = left + w;
        for (int x = std::max(left, xlo); x <= std::min(right, xhi); ++x) {
            const long long px = x - a.x();
            const long long py = y - a.y();
            const long long pe = px * ex + py * ey;
            float d = 0.0f;
            if (pe < 0) {
                d = root(px * px + py * py);
            } else if (pe > ee) {
                const long long qx = x - b.x();
                const long long qy = y - b.y();
                d = root(qx * qx + qy * qy);
            } else {
                const long long pn = px * ey - py * ex;  // n = (e.y, -e.x)
                d = static_cast<float>(pn < 0 ? -pn : pn) / root(ee);
            }
            if (d <= r)
                visit(x, y, d);
        }
    }
}

}  // namespace kovra::board_recovery
