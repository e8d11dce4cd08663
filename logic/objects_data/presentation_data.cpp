/*
 * Turns a presentation record into XML attributes and back, and compares two records. Reading
 * first settles the identity, then the plain attributes, the optional light and the numbered keys,
 * and at last lets out_type choose which nested block to read. Writing goes through the same names
 * in nearly the same order, so a name changed on one side has to change on the other. Number and
 * pair texts come from the presentation_xml helpers, enumeration texts from the tables of the
 * enumerations. mask_box and draw_offset take part in comparison alone: neither reading nor
 * writing touches them.
 */
#include "logic/objects_data/presentation_data.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node.h"
#include "logic/objects_data/presentation_data_xml.h"

namespace kovra::game::logic {

namespace {

using presentation_xml::bool_text;
using presentation_xml::float_text;
using presentation_xml::pair_text;
using presentation_xml::set_attribute;

// Builds a new light at each call instead of refilling the old one, because copies of a
// PresentationData share their light through the pointer and would otherwise change too. The
// caller has already found the presentation_id, so it is not tested again here.
std::shared_ptr<presentation_data::LightSource> read_light_source(const corvel::XmlAttributesReader& xml_reader,
                                                                  const std::string& path)
{
    const std::string fire_point_key = path + "/light_source/@fire_point";
    // A light without a fire_point is reported; for an absent key int_pair falls back to "0;0".
    KOVRA_EXPECT(xml_reader.exists(fire_point_key));
    auto light = std::make_shared<presentation_data::LightSource>();
    light->presentation_id = xml_reader.value(path + "/light_source/@presentation_id");
    // The point is read as whole numbers and then widened: "12; 30" becomes {12.0f, 30.0f}.
    const math::Point2i fire_point = presentation_xml::int_pair(xml_reader, fire_point_key);
    light->fire_point = {static_cast<float>(fire_point.x()), static_cast<float>(fire_point.y())};
    // The fallback is a table text, not a value, so it goes through the same conversion:
    // "below_obj" is entry 1, which equals the field's own default.
    light->draw_order = draw_order_from_str(xml_reader.value_or(path + "/light_source/@draw_order", "below_obj"));
    light->turn_on_obj_key = xml_reader.value(path + "/light_source/@turn_on_obj_key");
    light->turn_off_available = xml_reader.get_bool(path + "/light_source/@turn_off_available", false);
    return light;
}

// Fills a node that the caller has already added under the name "light_source". The five attribute
// names must stay those that read_light_source asks for.
void write_light_source(corvel::xml::Node& node, const presentation_data::LightSource& light)
{
    set_attribute(node, "presentation_id", light.presentation_id.str());
    set_attribute(node, "fire_point", pair_text(light.fire_point));
    set_attribute(node, "draw_order", draw_order_to_str(light.draw_order));
    set_attribute(node, "turn_on_obj_key", light.turn_on_obj_key);
    set_attribute(node, "turn_off_available", bool_text(light.turn_off_available));
}

}  // namespace

bool PresentationData::read_xml(const corvel::XmlAttributesReader& xml_reader, const std::string& path)
{
    // Attributes of the record itself are addressed through this prefix: for the path "a/b", the
    // id is at "a/b/@id". Children start from the bare path instead, as in "a/b/taking_box/@size".
    const std::string at = path + "/@";
    const std::string value_xml_path = at + "file_name";
    // A record without an id goes by its file name, so id and file_name then hold the same text.
    // If that key is absent too, the test below leaves before any field has been changed.
    const std::string id_key = xml_reader.exists(at + "id") ? at + "id" : value_xml_path;
    if (!xml_reader.exists(id_key))
        return false;
    id = xml_reader.value(id_key);

    // This can fail only for a record that has an id but no file_name; without an id, the key
    // tested above was the file_name itself.
    KOVRA_EXPECT(xml_reader.exists(value_xml_path));
    file_name = xml_reader.value(value_xml_path);
    if (xml_reader.exists(at + "title_key"))
        title_key = xml_reader.value(at + "title_key");
    // An absent "takeable" sets true even if the field held false before. The fields guarded by
    // exists(), such as title_key and num_rows, keep their earlier value instead.
    takeable = xml_reader.get_bool(at + "takeable", true);
    if (xml_reader.exists(at + "taking_region_type"))
        taking_region_type = taking_region_type_from_str(xml_reader.value(at + "taking_region_type"));
    // The older flag wins over the region type.
    if (xml_reader.exists(at + "take_by_box") && xml_reader.get_bool(at + "take_by_box", false))
        taking_region_type = take_by_image_box;
    // The box is asked for only with this region type. A true "take_by_box" flag has set
    // take_by_image_box above, so such a record skips this block even when its region type text
    // was "take_by_box".
    if (taking_region_type == take_by_box) {
        const std::string center_shift_key = path + "/taking_box/@center_shift";
        const std::string size_key = path + "/taking_box/@size";
        KOVRA_EXPECT(xml_reader.exists(center_shift_key) && xml_reader.exists(size_key));
        const math::Point2i center_shift = presentation_xml::int_pair(xml_reader, center_shift_key);
        const math::Point2i size = presentation_xml::int_pair(xml_reader, size_key);
        // write_xml gets center_shift back from left() and top(), and size from width() and
        // height(), so the two sides must keep the same meaning of the rectangle's corner.
        taking_box = math::Rect2i(center_shift, size.x(), size.y());
    }
    // Unlike the guarded fields around it, the junction point goes back to the origin when its key
    // is absent.
    if (xml_reader.exists(at + "junction_point")) {
        const math::Point2i point = presentation_xml::int_pair(xml_reader, at + "junction_point");
        junction_point = {static_cast<float>(point.x()), static_cast<float>(point.y())};
    } else {
        junction_point = {0.0f, 0.0f};
    }
    if (xml_reader.exists(at + "num_rows"))
        num_rows = xml_reader.get_int(at + "num_rows");
    // The field is its own default, so an absent key leaves it as it was; the interval on the next
    // line becomes {0, 0} in that case.
    animation_looped = xml_reader.get_bool(at + "animation_looped", animation_looped);
    animation_cycles_interval = presentation_xml::float_pair(xml_reader, at + "animation_cycles_interval");
    synchronize_animation_frames_with_obj = xml_reader.value(at + "synchronize_animation_frames_with_obj");
    if (xml_reader.exists(at + "additive"))
        additive = xml_reader.get_bool(at + "additive", additive);
    if (xml_reader.exists(at + "tip_progress"))
        tip_progress = xml_reader.get_float(at + "tip_progress", 0.0f);
    if (xml_reader.exists(at + "play_time"))
        play_time = xml_reader.get_float(at + "play_time", play_time);

    // The presentation_id alone decides whether there is a light. A light_source child without it
    // is passed over, and its missing fire_point is not reported.
    if (xml_reader.exists(path + "/light_source/@presentation_id"))
        light_source = read_light_source(xml_reader, path);

    // Without the clearing, a second read would add to the old keys.
    keys.clear();
    // Keys are numbered from 0 without gaps: with key0, key1 and key3 present, the loop stops at
    // the missing key2 and key3 is never read.
    for (int n = 0;; ++n) {
        const std::string key = at + "key" + std::to_string(n);
        if (!xml_reader.exists(key))
            break;
        keys.add(xml_reader.value(key));
    }

    // Without the attribute, out_type keeps its value and no nested block is read. An unknown text
    // gives out_usual, which has no block either.
    if (xml_reader.exists(at + "out_type")) {
        out_type = out_type_from_str(xml_reader.value(at + "out_type"));
        switch (out_type) {
        case out_cyclic:
            cyclic_out_data.read_xml(xml_reader, path + "/cyclic_out_data");
            break;
        case out_rain:
            rain_data.read_xml(xml_reader, path + "/rain_data");
            break;
        case out_compound:
            // The result is not used: a compound record with no readable parts still counts as
            // read.
            compound_out_data.read_xml(xml_reader, path + "/compound_out_data");
            break;
        case out_usual:
        case out_animation_3d:
            break;
        }
    }
    return true;
}

// Plain attributes are written even when they hold defaults, so reading them back also overwrites
// the fields that read_xml would leave alone for an absent key. "take_by_box" is not written,
// since its effect is already contained in taking_region_type.
void PresentationData::write_xml(corvel::xml::Node& node) const
{
    set_attribute(node, "id", id.str());
    set_attribute(node, "file_name", file_name);
    set_attribute(node, "title_key", title_key.str());
    set_attribute(node, "takeable", bool_text(takeable));
    set_attribute(node, "taking_region_type", taking_region_type_to_str(taking_region_type));
    // The child is made under the same condition under which read_xml asks for it.
    if (taking_region_type == take_by_box) {
        auto box = corvel::xml::add_child(node, "taking_box");
        set_attribute(*box, "center_shift", pair_text(math::Point2i{taking_box.left(), taking_box.top()}));
        set_attribute(*box, "size", pair_text(math::Point2i{taking_box.width(), taking_box.height()}));
    }
    set_attribute(node, "junction_point", pair_text(junction_point));
    set_attribute(node, "num_rows", std::to_string(num_rows));
    set_attribute(node, "animation_looped", bool_text(animation_looped));
    set_attribute(node, "animation_cycles_interval", pair_text(animation_cycles_interval));
    set_attribute(node, "synchronize_animation_frames_with_obj", synchronize_animation_frames_with_obj);
    set_attribute(node, "additive", bool_text(additive));
    set_attribute(node, "tip_progress", float_text(tip_progress));
    set_attribute(node, "play_time", float_text(play_time));
    if (light_source)
        write_light_source(*corvel::xml::add_child(node, "light_source"), *light_source);
    // Numbering follows the holder's order from 0 without gaps, as the reading loop needs: two
    // keys become key0 and key1.
    int n = 0;
    for (const std::string& key : keys)
        set_attribute(node, "key" + std::to_string(n++), key);
    set_attribute(node, "out_type", out_type_to_str(out_type));
    // Only the block that out_type names is written. Values held in the other blocks do not reach
    // the XML, though operator== compares them.
    switch (out_type) {
    case out_cyclic:
        cyclic_out_data.write_xml(*corvel::xml::add_child(node, "cyclic_out_data"));
        break;
    case out_rain:
        rain_data.write_xml(*corvel::xml::add_child(node, "rain_data"));
        break;
    case out_compound:
        compound_out_data.write_xml(*corvel::xml::add_child(node, "compound_out_data"));
        break;
    case out_usual:
    case out_animation_3d:
        break;
    }
}

// The fields are listed by hand, so a new one has to be added here or a difference in it goes
// unnoticed. The output blocks count whatever out_type says, and floats must match exactly.
bool operator==(const PresentationData& a, const PresentationData& b)
{
    // Comparing two shared pointers compares addresses, so contents are compared when both lights
    // exist. Otherwise the pointer comparison is true only if both are empty: one light against
    // none gives false.
    const bool same_light = a.light_source && b.light_source ? *a.light_source == *b.light_source
                                                             : a.light_source == b.light_source;
    return same_light && a.out_type == b.out_type && a.cyclic_out_data == b.cyclic_out_data
        && a.rain_data == b.rain_data && a.compound_out_data == b.compound_out_data && a.mask_box == b.mask_box
        && a.draw_offset == b.draw_offset
        && a.id == b.id && a.file_name == b.file_name && a.junction_point == b.junction_point
        && a.additive == b.additive && a.num_rows == b.num_rows && a.play_time == b.play_time
        && a.animation_looped == b.animation_looped && a.animation_cycles_interval == b.animation_cycles_interval
        && a.synchronize_animation_frames_with_obj == b.synchronize_animation_frames_with_obj
        && a.title_key == b.title_key && a.takeable == b.takeable && a.tip_progress == b.tip_progress
        && a.taking_region_type == b.taking_region_type && a.taking_box == b.taking_box && a.keys == b.keys;
}

}  // namespace kovra::game::logic
