#pragma once
// The storage of the hit map: one range-hash map of object boxes per level window and plane
// (boxes in plane coordinates), and where each object was last entered, so that the per-frame
// refresh only touches the objects whose box, window or plane changed.

#include "base/math/rect2.h"
#include "logic/geometry/hash_rangers_map.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kovra::game::logic {

template <class Obj>
class HitMapLayers {
public:
    using Map = lib::HashRangersMap<float, std::weak_ptr<Obj>>;

    // Where an object was last entered.
    struct Entry {
        typename Map::iterator record;
        std::int32_t window_index = 0;
        std::int32_t plane_index = 0;
    };

    HitMapLayers() { m_layers.reserve(3); }  // room for the windows of every play mode

    void reset()
    {
        m_layers.clear();
        m_registered.clear();
    }

    // One refresh step for an object: its entry stands while its record is alive and the
    // window, plane and box are unchanged; otherwise it is removed and the object entered
    // anew, but only when both indices are not negative and the box has an area.
    void update(const std::shared_ptr<Obj>& obj, std::int32_t window_index, std::int32_t plane_index, math::Rect2f box)
    {
        const auto found = m_registered.find(obj.get());
        if (found != m_registered.end()) {
            const Entry& entry = found->second;
            const auto& record = entry.record->second;
            if (!record.value.expired() && entry.window_index == window_index && entry.plane_index == plane_index &&
                same_box(record.box, box))
                return;
            map_at(entry.window_index, entry.plane_index).erase(entry.record);
            m_registered.erase(found);
        }
        if (window_index < 0 || plane_index < 0 || !(box.width() > 0) || !(box.height() > 0))
            return;
        grow_to(window_index, plane_index);
        const auto record = map_at(window_index, plane_index).insert(box, obj);
        m_registered[obj.get()] = Entry{record, window_index, plane_index};
    }

    [[nodiscard]] std::size_t window_count() const { return m_layers.size(); }
    // Plane slots of a window; 0 for a window without slots.
    [[nodiscard]] std::size_t plane_count(std::size_t window_index) const
    {
        return window_index < m_layers.size() ? m_layers[window_index].size() : 0;
    }
    // The map of a window's plane slot; the slot must exist.
    [[nodiscard]] const Map& map(std::size_t window_index, std::size_t plane_index) const
    {
        return *m_layers.at(window_index).at(plane_index);
    }
    // Where the object was last entered, or null.
    [[nodiscard]] const Entry* entry_of(const Obj* obj) const
    {
        const auto found = m_registered.find(obj);
        return found == m_registered.end() ? nullptr : &found->second;
    }

private:
    // Exact comparison on purpose: any change of the box re-enters the object.
    static bool same_box(math::Rect2f a, math::Rect2f b)
    {
        return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
    }

    void grow_to(std::int32_t window_index, std::int32_t plane_index)
    {
        if (m_layers.size() <= static_cast<std::size_t>(window_index))
            m_layers.resize(static_cast<std::size_t>(window_index) + 1);
        auto& planes = m_layers[window_index];
        while (planes.size() <= static_cast<std::size_t>(plane_index))
            planes.push_back(std::make_shared<Map>(1.0f));  // every slot gets a map of its own
    }

    Map& map_at(std::int32_t window_index, std::int32_t plane_index) { return *m_layers[window_index][plane_index]; }

    std::vector<std::vector<std::shared_ptr<Map>>> m_layers;  // [window][plane]
    std::map<const Obj*, Entry> m_registered;                 // by the object's address
};

}  // namespace kovra::game::logic
