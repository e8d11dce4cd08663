/*
 * Fills in the values one puzzle is played with, either from XML attributes below a base path or
 * from arguments passed directly. For the XML form each key is the base path plus a fixed suffix,
 * and a number that does not convert throws out of the constructor, so no half-read object is left
 * behind.
 */
#include "minigames/puzzle/puzzle_settings.h"

#include "minigames/common/settings_readers.h"

#include "base/math/conversions.h"
#include "base/xml/xml_attributes_reader.h"

namespace kovra::puzzle {

// The base path must come without a trailing slash, because the suffixes begin with one: "p" gives
// "p/piece/shadow/@alpha".
PuzzleSettings::PuzzleSettings(const corvel::XmlAttributesReader& reader, const std::string& base_path,
                               MousePosition mouse, Action on_attach)
{
    mouse_position = std::move(mouse);
    attach = std::move(on_attach);
    // Points are parsed as floats and then cut to whole pixels, so "12.99;7.5" becomes (12, 7).
    const auto point = [&](const char* key) {
        return math::to_point2i(parse_point2f(read_text(reader, base_path + key)));
    };
    image_fname = read_text(reader, base_path + "/@image_fname");
    mask_fname = read_text(reader, base_path + "/@mask_fname");
    back_fname = read_text(reader, base_path + "/@back_fname");
    screen_size = point("/@screen_size");
    image_pos = point("/@image_pos");
    shadow_shift = point("/piece/shadow/@shift");
    shadow_alpha = read_uint(reader, base_path + "/piece/shadow/@alpha");
    attach_distance = read_uint(reader, base_path + "/piece/attach/@distance");
    attach_initial_speed = read_float(reader, base_path + "/piece/attach/@initial_speed");
    attach_acceleration = read_float(reader, base_path + "/piece/attach/@acceleration");
}

PuzzleSettings::PuzzleSettings(std::string image_fname_, std::string mask_fname_, std::string back_fname_,
                               math::Point2<int> screen_size_, math::Point2<int> image_pos_, MousePosition mouse,
                               math::Point2<int> shadow_shift_, unsigned shadow_alpha_, unsigned attach_distance_,
                               float attach_initial_speed_, float attach_acceleration_)
    : image_fname(std::move(image_fname_)), mask_fname(std::move(mask_fname_)), back_fname(std::move(back_fname_)),
      screen_size(screen_size_), image_pos(image_pos_), shadow_shift(shadow_shift_), shadow_alpha(shadow_alpha_),
      attach_distance(attach_distance_), attach_initial_speed(attach_initial_speed_),
      attach_acceleration(attach_acceleration_)
{
    // This member is inherited, so it cannot stand in the initializer list above. attach stays
    // empty, which makes post_attach() do nothing until a caller sets it.
    mouse_position = std::move(mouse);
}

}  // namespace kovra::puzzle
