#pragma once
// The three magnitudes of a one-dimensional accelerated movement: how fast it speeds up, its
// top speed and how hard it brakes to stop on its target.

#include <string_view>

namespace kovra::corvel {
class XmlAttributesReader;
}  // namespace kovra::corvel

namespace kovra::io {
class IStream;
class OStream;
}  // namespace kovra::io

namespace kovra::game::lib {

struct MovementParams {
    float accel_abs = 0.0f;      // units per second squared
    float speed_max_abs = 0.0f;  // units per second
    float back_accel_abs = 0.0f; // units per second squared

    // "/@accel_abs", "/@speed_max_abs", "/@back_accel_abs" under `key`; each missing one is
    // reported as "Not exists value for: <key>" and reads as 0.
    void read(const corvel::XmlAttributesReader& xml, const std::string_view& key);

    // The float attributes "accel_abs", "speed_max_abs" and "back_accel_abs" under the skin
    // path; 100 each when the skin has none.
    void read_skin(const std::string& path);

    // u8 version 0, then the three floats; loading ignores the version.
    void save(io::OStream& out) const;
    void load(io::IStream& in);

    friend bool operator==(const MovementParams&, const MovementParams&) = default;
};

}  // namespace kovra::game::lib
