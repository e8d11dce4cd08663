#pragma once
// What one plane of a hit-map query found: the object whose pixels are under the point (the
// front one, by drawing level) and the objects near the point, put in the order the callers
// expect: front first, the object under the point last among those of its level.

#include "base/math/point2.h"
#include "base/math/rect2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kovra::game::logic {

// The square of the given side centred on the point.
[[nodiscard]] inline math::Rect2f hit_search_box(math::Point2f point, float side)
{
    const float left = point.x() - side * 0.5f;
    const float top = point.y() - side * 0.5f;
    return {left, top, left + side, top + side};
}

template <class Obj>
class PointHitCollector {
public:
    using Level = std::uint32_t;

    // exact: only the object under the point is wanted.
    explicit PointHitCollector(bool exact) : m_exact(exact) {}

    [[nodiscard]] bool exact() const { return m_exact; }

    // An object whose pixels are under the point: it becomes the best one unless the best one
    // so far is alive and of the same or a higher level (the one visited first wins a tie).
    void offer_under_point(const std::shared_ptr<Obj>& obj, Level level)
    {
        if (m_best.expired() || level > m_best_level) {
            m_best = obj;
            m_best_level = level;
        }
    }
    // An object near the point, in visit order.
    void add_near(const std::shared_ptr<Obj>& obj, Level level) { m_near.push_back({obj, level}); }

    // The best object, empty when none was found or it has gone since.
    [[nodiscard]] std::shared_ptr<Obj> best() const { return m_best.lock(); }

    // With exact: the best object alone, or nothing. Otherwise the near objects not below
    // the best one's level, and the best one, by descending level; within a level the one
    // added last comes first, so the best one ends its level.
    [[nodiscard]] std::vector<std::weak_ptr<Obj>> results()
    {
        const std::shared_ptr<Obj> best = m_best.lock();
        if (best) {
            // Drop the near objects behind the best one; the last entry moves into the gap.
            for (std::size_t i = 0; i < m_near.size();) {
                if (m_near[i].level < m_best_level) {
                    m_near[i] = m_near.back();
                    m_near.pop_back();
                } else {
                    ++i;
                }
            }
        }
        if (m_exact)
            return best ? std::vector<std::weak_ptr<Obj>>{best} : std::vector<std::weak_ptr<Obj>>{};
        std::multimap<Level, std::weak_ptr<Obj>> by_level;  // equal levels keep insertion order
        if (best)
            by_level.emplace(m_best_level, best);
        for (const Near& near : m_near)
            by_level.emplace(near.level, near.obj);
        std::vector<std::weak_ptr<Obj>> ordered;
        ordered.reserve(by_level.size());
        for (auto it = by_level.rbegin(); it != by_level.rend(); ++it)
            ordered.push_back(it->second);
        return ordered;
    }

private:
    struct Near {
        std::weak_ptr<Obj> obj;
        Level level = 0;
    };

    bool m_exact;
    std::weak_ptr<Obj> m_best;
    Level m_best_level = 0;
    std::vector<Near> m_near;
};

}  // namespace kovra::game::logic
