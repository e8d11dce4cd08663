#pragma once
// The special outputs a presentation may have besides its image: a cyclic output, rain and a
// picture assembled from parts (a compound object's). Which one counts is the presentation's
// out_type; the others keep their values unread.

#include "base/math/point2.h"
#include "logic/objects_data/anim_keys.h"
#include "base/base_fwd.h"

#include <string>
#include <vector>

namespace kovra::game::logic {

struct CyclicOutData {
    math::Point2i output_size;
    float cycle_time = 0.0f;

    // "/@cycle_time" and "/@output_size" below the path.
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& path);
    void write_xml(corvel::xml::Node& node) const;

    friend bool operator==(const CyclicOutData&, const CyclicOutData&) = default;
};

struct RainData {
    std::string drop_image_path;
    std::string drop_landing_image_path;
    math::Point2f speed_interval;
    math::Point2f angle_interval;
    float num_per_sec = 0.0f;
    float acceleration = 0.0f;
    float drop_landing_animation_time = 0.0f;
    math::Point2i drop_landing_animation_center;
    math::Point2f raining_time_interval;
    math::Point2f between_rainings_time_interval;
    std::string darkening_image_path;
    AnimationKeys darkening_animation_data;
    float darkening_increasing_decreasing_speed = 1.0f;

    // Sets every field from the attributes below the path and the key list of its child
    // "darkening_animation_data".
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& path);
    void write_xml(corvel::xml::Node& node) const;

    friend bool operator==(const RainData&, const RainData&) = default;
};

struct CompoundPart {
    std::string file_name;  // the part's image
    math::Point2f shift;    // where the part stands, relative to the presentation

    friend bool operator==(const CompoundPart&, const CompoundPart&) = default;
};

struct CompoundOutData {
    std::vector<CompoundPart> parts;
    bool install_parts_in_order = false;  // parts go in only in their list order

    // Replaces the parts by "part_0", "part_1", ... up to the first missing its "file_name" or
    // "shift"; true when at least one part was read.
    bool read_xml(const corvel::XmlAttributesReader& reader, const std::string& path);
    void write_xml(corvel::xml::Node& node) const;

    friend bool operator==(const CompoundOutData&, const CompoundOutData&) = default;
};

}  // namespace kovra::game::logic
