/*
 * Reads the lock's values from the table into plain fields, entirely in the constructor, so a
 * refused value leaves no half-read settings behind. The radius is checked before the drum
 * positions are gathered and the opening animation is read.
 */
#include "minigames/combination_lock/combination_lock_settings.h"

#include "minigames/common/point_conversion.h"
#include "minigames/common/settings_readers.h"
#include "minigames/common/xml_value_or_default.h"

#include "base/exception.h"
#include "base/xml/xml_attributes_reader.h"

#include <cmath>

namespace kovra::combination_lock {

CombinationLockSettings::CombinationLockSettings(const corvel::XmlAttributesReader& reader, const std::string& id,
                                                 MousePosition mouse)
{
    mouse_position = std::move(mouse);
    graphics_dir = reader.value(id + "/@graphics_dir");
    background = reader.value(id + "/@background");
    lang_xml_path = reader.value(id + "/@lang_xml_path");
    const std::string rollers = id + "/rollers";
    roller_image = reader.value(rollers + "/@image_fname");
    roller_image_rows = corvel::xml_value_or_default(reader, rollers + "/@image_num_rows", 0);
    font_id = reader.value(rollers + "/@font_id");
    rotation_time = corvel::xml_value_or_default(reader, rollers + "/@rotation_time", 0.0f);
    radius = corvel::xml_value_or_default(reader, rollers + "/@radius", 0.0f);
    symbol_ly_for_init_pos = corvel::xml_value_or_default(reader, rollers + "/@symbol_ly_for_init_pos", 0.0f);
    symbol_drawing_num_rows = corvel::xml_value_or_default(reader, rollers + "/@symbol_drawing_num_rows", 0);
    // The negated comparison also refuses NaN, for which every ordering test is false; infinity
    // needs the second test. A value of -3 under the id "lock" is reported as
    // "lock/rollers/@radius" = "-3".
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        const std::string key = rollers + "/@radius";
        throw Exception(("\"" + key + "\" = \"" + reader.value(key) + "\": the drum needs a positive radius").c_str());
    }
    // Drums are numbered from 0 and the first missing number ends the list: roller0, roller1 and
    // roller3 give two drums. The order matters, as drum n is compared with character n of the
    // combination.
    for (int n = 0;; ++n) {
        const std::string key = rollers + "/roller" + std::to_string(n) + "/@position";
        if (!reader.contains(key))
            break;
        roller_positions.push_back(math::to_point2i(parse_point2f(reader.value(key))));
    }
    const std::string animation = id + "/complete_animation";
    complete_animation.image_path = reader.value(animation + "/@image_path");
    complete_animation.play_time = corvel::xml_value_or_default(reader, animation + "/@play_time", 0.0f);
    complete_animation.position = parse_point2i(reader.value(animation + "/@position"));
}

}  // namespace kovra::combination_lock
