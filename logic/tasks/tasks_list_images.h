#pragma once
// The task list of the play mode by_image: each element is a presentation, shown as its
// picture, and the player finds an object that shows exactly that presentation now. The
// angle and mirror flags of an item only tell the interface how to draw the picture.

#include "base/text/str_dup.h"
#include "logic/tasks/tasks_list.h"

#include <cstdint>
#include <vector>

namespace kovra::game::logic {

class TasksListImages : public TasksList {
public:
    struct ImageItem {
        ImageItem() = default;
        ImageItem(BasicStrDup<char> name, float angle, std::uint8_t mirror_x, std::uint8_t mirror_y)
            : name(name), angle(angle), mirror_x(mirror_x), mirror_y(mirror_y)
        {
        }

        BasicStrDup<char> name;     // the presentation to find
        float angle = 0.0f;         // rotation of the picture in radians
        std::uint8_t mirror_x = 0;  // not 0: mirrored left to right
        std::uint8_t mirror_y = 0;  // not 0: mirrored top to bottom

        friend bool operator==(const ImageItem&, const ImageItem&) = default;
    };
    using Items = std::vector<ImageItem>;

    TasksListImages() : TasksList(TaskListType::images) {}
    TasksListImages(const TasksListImages&) = default;

    // Appends an element (the level's task generator).
    void add_item(const ImageItem& item) { m_items.push_back(item); }
    [[nodiscard]] const Items& items() const { return m_items; }

    [[nodiscard]] std::uint32_t size() const override { return static_cast<std::uint32_t>(m_items.size()); }
    [[nodiscard]] std::uint32_t num_needed(std::uint32_t index) const override { return is_taken(index) ? 0 : 1; }
    // A complete object whose current presentation is the name of an active element.
    [[nodiscard]] bool is_takeable(MaterialObj& obj) override;
    // While a bonus task runs: an object showing the presentation of its lowest element;
    // otherwise a takeable object or one that completes a compound. One at random, or none.
    void hint_objs(const LevelObjs& objs, MaterialObjs& result) override;
    std::int32_t take_element(MaterialObj& obj) override;
    // Every element not taken whose name is the object's current presentation, ascending.
    void matching_elements(MaterialObj& obj, std::vector<std::uint32_t>& result) override;

    // u8 version 0, the base record, then the items: u32 count and per item u8 version 0, the
    // name as a text, the angle (f32), mirror x and mirror y (u8 each).
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

private:
    Items m_items;
};

}  // namespace kovra::game::logic
