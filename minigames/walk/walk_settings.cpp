/*
 * Fills the settings of one walk game from the attributes found under its base path. The
 * constructor does all the reading: the figures' values go into the `persons` block, and the
 * finish values stay beside it in the settings themselves.
 */
#include "minigames/walk/walk_settings.h"

#include "minigames/common/settings_readers.h"

#include "base/xml/xml_attributes_reader.h"

namespace kovra::walk {

namespace {

// The element's path is put before each attribute name, so "a/hero_speed_params" reads
// "a/hero_speed_params/@speed_max_abs"; the hero and the enemies share this layout.
SpeedParams read_speed_params(const corvel::XmlAttributesReader& reader, const std::string& element)
{
    SpeedParams params;
    params.speed_max_abs = read_float(reader, element + "/@speed_max_abs");
    params.acceleration_abs = read_float(reader, element + "/@acceleration_abs");
    params.back_acceleration_abs = read_float(reader, element + "/@back_acceleration_abs");
    params.rotation_speed_abs = read_float(reader, element + "/@rotation_speed_abs");
    return params;
}

}  // namespace

WalkSettings::WalkSettings(const corvel::XmlAttributesReader& reader, const std::string& base_path,
                           MousePosition mouse)
{
    mouse_position = std::move(mouse);
    persons.graphics_dir = read_text(reader, base_path + "/@graphics_dir");
    persons.hero_speed_params = read_speed_params(reader, base_path + "/hero_speed_params");
    persons.enemy_speed_params = read_speed_params(reader, base_path + "/enemy_speed_params");
    persons.turn_to_hero_radius = read_float(reader, base_path + "/enemy/@turn_to_hero_radius");
    persons.turn_to_hero_speed = read_float(reader, base_path + "/enemy/@turn_to_hero_speed");
    persons.hero_start_position = parse_point2f(read_text(reader, base_path + "/hero_start/@position"));
    // Read only when present, so a missing angle leaves the default that the persons' settings
    // start with.
    if (reader.exists(base_path + "/hero_start/@angle"))
        persons.hero_start_angle = read_float(reader, base_path + "/hero_start/@angle");
    hero_finish_position = parse_point2f(read_text(reader, base_path + "/hero_finish/@position"));
    hero_finish_radius = read_float(reader, base_path + "/hero_finish/@radius");
    hero_finish_animation_play_time = read_float(reader, base_path + "/hero_finish/@animation_play_time");
}

}  // namespace kovra::walk
