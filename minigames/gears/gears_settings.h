#pragma once
// What a gears game reads from its settings: the axis points, the start and finish gears, the
// gear types with their counts of loose gears, the tooth geometry, the attach and lift moves,
// the shadows, the field of the loose gears and the cover that slides away at the start.

#include "minigames/gears/gear_geometry.h"

#include "minigames/common/mini_game_base.h"

#include "base/math/point2.h"
#include "base/base_fwd.h"

#include <string>
#include <vector>

namespace kovra::gears {

struct GearType {
    std::string image;
    unsigned n = 0;  // teeth
};

struct GearEnd {
    unsigned point = 0;  // axis index
    unsigned gear = 0;   // gear type
    float speed = 0.0f;  // radians per second (the start only)
};

// Accelerated slide of the cover from 0 to 1.
struct SlideParams {
    float accel_abs = 0.0f;
    float speed_max_abs = 0.0f;
    float back_accel_abs = 0.0f;
};

struct GearsSettings : corvel::MiniGameSettingsBase {
    // Loads the XML file and reads prefix + key for every value. Throws with the file's name
    // when it cannot be loaded, with the key when a value does not convert.
    GearsSettings(const std::string& path, const std::string& prefix, MousePosition mouse, Action on_attached);
    // The same from a table already loaded (the mini-game table).
    GearsSettings(const corvel::XmlAttributesReader& reader, const std::string& prefix, MousePosition mouse,
                  Action on_attached);

    // Reads the file again (nothing for settings made from a table).
    void reread();
    // Empty when the ends name existing points and gear types, else the key and why.
    [[nodiscard]] std::string problem() const;

    std::string path;
    std::string prefix;
    std::string gears_images_dir;
    float attach_distance = 0.0f;
    float attach_initial_speed = 0.0f;
    float attach_speed_max = 0.0f;
    float attach_acceleration = 0.0f;
    float attach_back_acceleration = 0.0f;
    math::Point2<float> shadow_shift_free;
    math::Point2<float> shadow_shift_attached;
    float alpha_min = 0.0f;
    math::Point2<int> game_field_min;
    math::Point2<int> game_field_max;
    std::string game_field_border;
    ToothGeometry tooth;
    std::vector<GearType> gear_types;
    std::vector<unsigned> gear_counts;
    std::vector<math::Point2<float>> points;
    GearEnd start;
    GearEnd finish;
    bool has_cover = false;
    math::Point2<int> cover_src;
    math::Point2<int> cover_dst;
    SlideParams cover_move;
    Action attached_callback;

private:
    void read(const corvel::XmlAttributesReader& reader);
};

}  // namespace kovra::gears
