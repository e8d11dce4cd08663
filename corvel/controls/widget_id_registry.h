#pragma once
// The skinned wrappers of framework widgets (edit box, list box, slider) each share one
// listener per class: the widget reports by id, and the class's registry finds the wrapper
// that owns the id. Ids run 1, 2, 3 ... for the whole run and are never reused.

#include <map>

namespace kovra::corvel::impl {

template <class Box, class Listener>
class WidgetIdRegistry {
public:
    // The class's one registry, made on first use and kept to the end of the program.
    [[nodiscard]] static WidgetIdRegistry& instance()
    {
        static WidgetIdRegistry registry;
        return registry;
    }

    // The next id, now standing for the box.
    int add(Box* box)
    {
        m_boxes[++m_counter] = box;
        return m_counter;
    }
    void remove(int id) { m_boxes.erase(id); }
    // Null for an id that is not (or no longer) registered.
    [[nodiscard]] Box* find(int id) const
    {
        const auto found = m_boxes.find(id);
        return found == m_boxes.end() ? nullptr : found->second;
    }
    [[nodiscard]] Listener* listener() { return &m_listener; }

private:
    std::map<int, Box*> m_boxes;
    int m_counter = 0;
    Listener m_listener;
};

}  // namespace kovra::corvel::impl
