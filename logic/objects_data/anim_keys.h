#pragma once
// A list of time-value keys that drives a value over time (the darkening of a rain output, the
// lighting of a light source), in the order the file gives them; never sorted.

#include "base/base_fwd.h"

#include <string>
#include <vector>

namespace kovra::game::logic {

struct AnimationKey {
    float time = 0.0f;
    float value = 0.0f;

    friend bool operator==(const AnimationKey&, const AnimationKey&) = default;
};

class AnimationKeys {
public:
    // Replaces the keys by "key_0", "key_1", ... below the path, up to the first one missing its
    // "time" or "value". Always true.
    bool read_xml(const corvel::XmlAttributesReader& reader, const std::string& path);
    // Adds a child "key_N" with the attributes "time" and "value" per key, in order.
    void write_xml(corvel::xml::Node& node) const;

    std::vector<AnimationKey> keys;

    friend bool operator==(const AnimationKeys&, const AnimationKeys&) = default;
};

}  // namespace kovra::game::logic
