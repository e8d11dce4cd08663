#pragma once
// The spatial index of the walk's obstacles: boxes sorted into size classes (doubling from
// the base size by box height), each class a map ordered by (row, left). A query yields every
// obstacle whose box overlaps the query box strictly, classes in ascending size and, within a
// class, in (row, left) order; that order decides which of two obstacles met at one point wins.

#include "base/math/rect2.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace kovra::walk {

class Obstacle;

class ObstacleGrid {
public:
    using Visit = std::function<void(const std::shared_ptr<Obstacle>&)>;

    void clear() { m_levels.clear(); }
    [[nodiscard]] bool empty() const { return m_levels.empty(); }
    // A box with a coordinate that is not finite is not indexed (no query could find it).
    void insert(math::Rect2<float> box, std::shared_ptr<Obstacle> obstacle);
    void enumerate(math::Rect2<float> box, const Visit& visit) const;

private:
    struct Entry {
        math::Rect2<float> box;
        std::shared_ptr<Obstacle> obstacle;
    };
    using Key = std::pair<int, float>;  // (row, left)
    struct Level {
        float cell = 1.0f;
        float max_width = 0.0f;
        float max_height = 0.0f;
        std::multimap<Key, Entry> entries;
    };

    float m_base = 1.0f;
    std::map<float, Level> m_levels;
};

}  // namespace kovra::walk
