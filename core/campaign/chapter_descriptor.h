#pragma once
// A chapter of the campaign: its index, background and animation, and the id of the level it
// starts by itself. Each campaign kind derives its chapter with its levels or groups.

#include "core/campaign/level_action_descriptor.h"
#include "core/campaign/level_id.h"

#include <string>

namespace kovra::game::core {

class ChapterDescriptor {
public:
    explicit ChapterDescriptor(unsigned int index = 0) : index(index) {}
    virtual ~ChapterDescriptor() = default;

    // The chapter's automatic start id "c;n", or the empty text when it has none.
    [[nodiscard]] virtual LevelId start_level_auto() const = 0;
    // True when the chapter exists at the key (it has "/@background"); fills the common fields.
    virtual bool load(const corvel::XmlAttributesReader& table, const std::string& key);

    unsigned int index = 0;
    std::string background;
    std::string animation_3d_path;

protected:
    ChapterDescriptor(const ChapterDescriptor&) = default;
    ChapterDescriptor& operator=(const ChapterDescriptor&) = default;

    // "/@start_level_auto" (default -1): the empty id when negative, else index;n.
    [[nodiscard]] LevelId read_start_level_auto(const corvel::XmlAttributesReader& table, const std::string& key) const;
};

// A level shown as one button: the button id and the level's actions.
struct LevelButtonDescriptor {
    std::string level_button_id;
    LevelActions actions;
};

// The level at level_key: its "@level_button_id" and its actions.
[[nodiscard]] LevelButtonDescriptor read_level_button(const corvel::XmlAttributesReader& table, const std::string& level_key);

}  // namespace kovra::game::core
