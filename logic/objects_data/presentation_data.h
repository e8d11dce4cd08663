#pragma once
// One way of showing an object: its image or animation file with what drawing, hit testing,
// taking and the task lists need to know about it. Read from the object files, registered
// by id in the object data registry, shared by the objects whose states name it, and after a
// level has loaded only read (the level-loading worker reads it too, without a lock).

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "base/text/str_dup.h"
#include "logic/objects_data/keys_holder.h"
#include "logic/objects_data/presentation_data_enums.h"
#include "logic/objects_data/presentation_data_outputs.h"
#include "base/base_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::logic {

namespace presentation_data {

// A light attached to a presentation, drawn with a light-source presentation of the registry.
struct LightSource {
    BasicStrDup<char> presentation_id;
    math::Point2f fire_point;  // where the light sits on the presentation
    DrawOrder draw_order = below_obj;
    std::string turn_on_obj_key;  // item that turns the light on; empty: none needed
    bool turn_off_available = false;

    friend bool operator==(const LightSource&, const LightSource&) = default;
};

}  // namespace presentation_data

class PresentationData {
public:
    // Reads the presentation at the key path (no trailing "/"). False, with nothing else read,
    // when it has neither "/@id" nor "/@file_name"; missing keys otherwise are reported or keep
    // their defaults. Reading again replaces the light source, keys and compound parts.
    bool read_xml(const corvel::XmlAttributesReader& reader, const std::string& path);
    // Writes the record as attributes and children of the node, which the caller made.
    void write_xml(corvel::xml::Node& node) const;

    OutType out_type = out_usual;
    CyclicOutData cyclic_out_data;
    RainData rain_data;
    CompoundOutData compound_out_data;
    math::Rect2i mask_box;  // pixels set by mask editing; not in the object files
    math::Point2f draw_offset;  // of a mask's picture from its object's place; not in the object files
    BasicStrDup<char> id;
    std::string file_name;  // relative to the objects' images folder
    math::Point2f junction_point;
    bool additive = false;
    int num_rows = 1;
    float play_time = 1.0f;
    bool animation_looped = true;
    math::Point2f animation_cycles_interval;
    std::string synchronize_animation_frames_with_obj;  // empty: none
    BasicStrDup<char> title_key;
    bool takeable = true;
    float tip_progress = 0.0f;
    TakingRegionType taking_region_type = take_by_image;
    math::Rect2i taking_box;  // with take_by_box, relative to the presentation
    KeysHolder keys;
    std::shared_ptr<presentation_data::LightSource> light_source;  // empty: none

    // Field by field; light sources compare by their contents.
    friend bool operator==(const PresentationData& a, const PresentationData& b);
};

}  // namespace kovra::game::logic
