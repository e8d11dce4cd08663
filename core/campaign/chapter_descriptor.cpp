/*
 * Reads a chapter's common attributes and its level buttons from a table in which each value is
 * found by a key with the attribute's path added.
 */
#include "core/campaign/chapter_descriptor.h"

#include "base/xml/xml_attributes_reader.h"

namespace kovra::game::core {

bool ChapterDescriptor::load(const corvel::XmlAttributesReader& table, const std::string& key)
{
    const std::string background_key = key + "/@background";
    // The background doubles as the existence test: without it no field is changed.
    if (!table.exists(background_key))
        return false;
    background = table.value(background_key);
    animation_3d_path = table.value_or(key + "/@animation_3d_path", std::string());
    return true;
}

LevelId ChapterDescriptor::read_start_level_auto(const corvel::XmlAttributesReader& table, const std::string& key) const
{
    const int level = table.get_int(key + "/@start_level_auto", -1);
    // 0 is a real level, so a negative number marks "none": in chapter 2, a value of 0 gives
    // "2;0".
    return level < 0 ? LevelId() : make_level_id(static_cast<int>(index), level);
}

LevelButtonDescriptor read_level_button(const corvel::XmlAttributesReader& table, const std::string& level_key)
{
    LevelButtonDescriptor level;
    level.level_button_id = table.value(level_key + "/@level_button_id");
    read_level_actions(level.actions, table, level_key);
    return level;
}

}  // namespace kovra::game::core
