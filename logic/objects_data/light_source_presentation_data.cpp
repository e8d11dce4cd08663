/*
 * Reads the look of a light from XML: numbered animations, numbered ranges of change times and the
 * default image. Both lists are emptied first and then filled from number 0 up to the first
 * missing entry, so the object can be read again without keeping old entries.
 */
#include "logic/objects_data/light_source_presentation_data.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "logic/objects_data/presentation_data_xml.h"

namespace kovra::game::logic {

bool LightSourcePresentationData::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    // Checked before anything is assigned, so a record without an id leaves the object as it was.
    if (!reader.exists(path + "/@id"))
        return false;
    id = reader.value(path + "/@id");

    light_source_animations.clear();
    for (int n = 0;; ++n) {
        const std::string a = path + "/light_source_animation_" + std::to_string(n);
        // The file name decides whether an entry exists; the other attributes may be absent, and
        // num_rows, additive and play_time then take the defaults given here.
        if (!reader.exists(a + "/@file_name"))
            break;
        LightingAnimation animation;
        animation.file_name = reader.value(a + "/@file_name");
        animation.num_rows = reader.get_int(a + "/@num_rows", 1);
        animation.junction_point = presentation_xml::float_pair(reader, a + "/@junction_point");
        animation.additive = reader.get_bool(a + "/@additive", true);
        animation.play_time = reader.get_float(a + "/@play_time", 1.0f);
        animation.lighting_animation.read_xml(reader, a + "/lighting_animation");
        light_source_animations.push_back(std::move(animation));
    }

    animations_changing.clear();
    for (int n = 0;; ++n) {
        const std::string c = path + "/animations_changing/animation_" + std::to_string(n);
        // Both limits are needed: an entry with only one of them ends the list.
        if (!reader.exists(c + "/@times_min") || !reader.exists(c + "/@times_max"))
            break;
        animations_changing.push_back({reader.get_int(c + "/@times_min"), reader.get_int(c + "/@times_max")});
    }
    // One animation may go without a change entry; otherwise the counts must match. Three
    // animations with three entries pass, three with two are reported and reading goes on.
    KOVRA_EXPECT((light_source_animations.size() == 1 && animations_changing.size() == 0)
                 || light_source_animations.size() == animations_changing.size());

    lighting_image_default = reader.value(path + "/@lighting_image_default");
    // Kept apart from the position, so that an absent centre can be told from one stored as zero.
    lighting_default_center_pos_missing = !reader.exists(path + "/@lighting_default_center_pos");
    lighting_default_center_pos = presentation_xml::float_pair(reader, path + "/@lighting_default_center_pos");
    return true;
}

}  // namespace kovra::game::logic
