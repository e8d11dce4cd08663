#pragma once
// How a light looks: its lighting animations, how it changes between them, and its default
// lighting image with that image's centre. Presentations name one by id through their light
// source; the object data registry holds them by id.

#include "base/math/point2.h"
#include "base/text/str_dup.h"
#include "logic/objects_data/anim_keys.h"
#include "base/base_fwd.h"

#include <string>
#include <vector>

namespace kovra::game::logic {

class LightSourcePresentationData {
public:
    struct LightingAnimation {
        std::string file_name;
        int num_rows = 1;
        bool additive = true;
        float play_time = 1.0f;
        math::Point2f junction_point;
        AnimationKeys lighting_animation;

        friend bool operator==(const LightingAnimation&, const LightingAnimation&) = default;
    };
    // The range of times that governs the change from one animation to another.
    struct AnimationChanging {
        int times_min = 1;
        int times_max = 1;

        friend bool operator==(const AnimationChanging&, const AnimationChanging&) = default;
    };

    // False, with nothing else read, when the record has no "/@id". A count of change entries
    // that does not fit the animations is only reported.
    bool read_xml(const corvel::XmlAttributesReader& reader, const std::string& path);

    BasicStrDup<char> id;
    std::vector<LightingAnimation> light_source_animations;
    std::vector<AnimationChanging> animations_changing;
    std::string lighting_image_default;  // found by the view under "gui/lightings/"
    bool lighting_default_center_pos_missing = false;
    math::Point2f lighting_default_center_pos;
};

}  // namespace kovra::game::logic
