#pragma once
// The shadow of a presentation: an image and the point of it that the view puts on the
// object's position. Held by the object data registry under the presentation's id.

#include "base/math/point2.h"
#include "base/base_fwd.h"

#include <string>

namespace kovra::game::logic {

class ShadowData {
public:
    // Reads "/@file_name" (a missing one is reported and leaves the name empty) and
    // "/@junction_point" ("0;0" when absent) below the key path.
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& path);
    // Sets "file_name" and "junction_point" on the node at the path under the root, made when missing.
    void write_xml(corvel::xml::Node& root, const std::string& path) const;

    std::string file_name;
    math::Point2f junction_point;

    friend bool operator==(const ShadowData&, const ShadowData&) = default;
};

}  // namespace kovra::game::logic
