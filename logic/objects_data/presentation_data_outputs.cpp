/*
 * Reads and writes the nested blocks for cyclic output, rain and compound pictures, each at a path
 * or node that the caller supplies. Scalars and texts are attributes of the block itself, while
 * the darkening animation and the compound parts are children with names of their own. Each reader
 * assigns all fields of its block, so nothing from an earlier read stays. Readers and writers
 * share attribute names and must change together.
 */
#include "logic/objects_data/presentation_data_outputs.h"

#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node.h"
#include "core/game_lib_strings.h"
#include "logic/objects_data/presentation_data_xml.h"

namespace kovra::game::logic {

namespace {

using presentation_xml::bool_text;
using presentation_xml::float_text;
using presentation_xml::pair_text;
using presentation_xml::set_attribute;

// Pairs whose key has no default: an absent key reads as the empty text.
math::Point2f float_pair_of_text(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    const auto pair = lib::str_to_vector2f(reader.value(key));
    return {pair.x(), pair.y()};
}

// Unlike presentation_xml::int_pair, this puts no "0;0" in place of an absent key: the parser is
// given whatever text the reader returns.
math::Point2i int_pair_of_text(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    const auto pair = lib::str_to_vector2i(reader.value(key));
    return {pair.x(), pair.y()};
}

}  // namespace

void CyclicOutData::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    // An absent cycle_time gives 0 and does not keep the earlier value.
    cycle_time = reader.get_float(path + "/@cycle_time", 0.0f);
    output_size = int_pair_of_text(reader, path + "/@output_size");
}

void CyclicOutData::write_xml(corvel::xml::Node& node) const
{
    set_attribute(node, "cycle_time", float_text(cycle_time));
    set_attribute(node, "output_size", pair_text(output_size));
}

// The numeric defaults repeat the member initialisers, so for those fields an absent attribute
// gives the same value as a fresh RainData.
void RainData::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    const std::string at = path + "/@";
    drop_image_path = reader.value(at + "drop_image_path");
    drop_landing_image_path = reader.value(at + "drop_landing_image_path");
    // The speed and angle pairs go to the parser without a default, while the two raining
    // intervals further down fall back to "0;0" when their keys are absent.
    speed_interval = float_pair_of_text(reader, at + "speed_interval");
    angle_interval = float_pair_of_text(reader, at + "angle_interval");
    num_per_sec = reader.get_float(at + "num_per_sec", 0.0f);
    acceleration = reader.get_float(at + "acceleration", 0.0f);
    drop_landing_animation_time = reader.get_float(at + "drop_landing_animation_time", 0.0f);
    drop_landing_animation_center = int_pair_of_text(reader, at + "drop_landing_animation_center");
    raining_time_interval = presentation_xml::float_pair(reader, at + "raining_time_interval");
    between_rainings_time_interval = presentation_xml::float_pair(reader, at + "between_rainings_time_interval");
    darkening_image_path = reader.value(at + "darkening_image_path");
    // The key list is a child element, so its path is built from the bare path and not from the
    // attribute prefix.
    darkening_animation_data.read_xml(reader, path + "/darkening_animation_data");
    // The default here is 1, not 0 as for the other numbers, the same as the member's initial
    // value.
    darkening_increasing_decreasing_speed = reader.get_float(at + "darkening_increasing_decreasing_speed", 1.0f);
}

// Writes every field, empty texts and zeros included, so the block does not depend on the reader's
// defaults.
void RainData::write_xml(corvel::xml::Node& node) const
{
    set_attribute(node, "drop_image_path", drop_image_path);
    set_attribute(node, "drop_landing_image_path", drop_landing_image_path);
    set_attribute(node, "speed_interval", pair_text(speed_interval));
    set_attribute(node, "angle_interval", pair_text(angle_interval));
    set_attribute(node, "num_per_sec", float_text(num_per_sec));
    set_attribute(node, "acceleration", float_text(acceleration));
    set_attribute(node, "drop_landing_animation_time", float_text(drop_landing_animation_time));
    set_attribute(node, "drop_landing_animation_center", pair_text(drop_landing_animation_center));
    set_attribute(node, "raining_time_interval", pair_text(raining_time_interval));
    set_attribute(node, "between_rainings_time_interval", pair_text(between_rainings_time_interval));
    set_attribute(node, "darkening_image_path", darkening_image_path);
    // The child is created first and then filled in place. The attribute set after it still
    // belongs to the rain node, not to this child.
    darkening_animation_data.write_xml(*corvel::xml::add_child(node, "darkening_animation_data"));
    set_attribute(node, "darkening_increasing_decreasing_speed", float_text(darkening_increasing_decreasing_speed));
}

bool CompoundOutData::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    // Parts are appended below, so the old ones must go first.
    parts.clear();
    for (int n = 0;; ++n) {
        const std::string part = path + "/part_" + std::to_string(n);
        // A part needs both attributes, and the first incomplete one ends the list: if part_1 has
        // no shift, only part_0 is kept, even when part_2 is complete.
        if (!reader.exists(part + "/@file_name") || !reader.exists(part + "/@shift"))
            break;
        const auto shift = lib::str_to_vector2f(reader.value(part + "/@shift"));
        parts.push_back({reader.value(part + "/@file_name"), {shift.x(), shift.y()}});
    }
    // Read from the block itself and even when no part was found, so the flag is set whatever the
    // method returns.
    install_parts_in_order = reader.get_bool(path + "/@install_parts_in_order", false);
    return !parts.empty();
}

void CompoundOutData::write_xml(corvel::xml::Node& node) const
{
    // The child names count up from 0 in list order. This keeps the order that
    // install_parts_in_order relies on and leaves no gap at which reading would stop early.
    for (std::size_t n = 0; n < parts.size(); ++n) {
        auto child = corvel::xml::add_child(node, "part_" + std::to_string(n));
        set_attribute(*child, "file_name", parts[n].file_name);
        set_attribute(*child, "shift", pair_text(parts[n].shift));
    }
    set_attribute(node, "install_parts_in_order", bool_text(install_parts_in_order));
}

}  // namespace kovra::game::logic
