/*
 * Turns XML attributes into the plain record the gears game works from. Both constructors store
 * the prefix and callbacks, then hand a reader to the same read(), which fills the fields under
 * that prefix. Reading converts values but does not compare them with each other, so problem() has
 * to return an empty string before start and finish may serve as indexes into points and
 * gear_types.
 */
#include "minigames/gears/gears_settings.h"

#include "minigames/common/keyed_readers.h"
#include "minigames/common/settings_readers.h"

#include "base/xml/xml_attributes_reader.h"

#include <cmath>
#include <stdexcept>

namespace kovra::gears {

GearsSettings::GearsSettings(const std::string& file, const std::string& key_prefix, MousePosition mouse,
                             Action on_attached)
    : path(file), prefix(key_prefix), attached_callback(std::move(on_attached))
{
    mouse_position = std::move(mouse);
    reread();
}

// path stays empty here, which is what makes a later reread() return at once.
GearsSettings::GearsSettings(const corvel::XmlAttributesReader& reader, const std::string& key_prefix,
                             MousePosition mouse, Action on_attached)
    : prefix(key_prefix), attached_callback(std::move(on_attached))
{
    mouse_position = std::move(mouse);
    read(reader);
}

void GearsSettings::reread()
{
    if (path.empty())
        return;
    // The file is loaded before a field is touched, so a failed load keeps the old values. A value
    // that does not convert throws from read() and leaves the fields before it already replaced.
    corvel::XmlAttributesReader reader;
    if (!reader.load(path))
        throw std::runtime_error("Could not load: " + path);
    read(reader);
}

void GearsSettings::read(const corvel::XmlAttributesReader& reader)
{
    const std::string& p = prefix;
    gears_images_dir = read_text(reader, p + "/@gears_images_dir");
    attach_distance = float_at(reader, p + "/gear_attach/@distance");
    attach_initial_speed = float_at(reader, p + "/gear_attach/@initial_speed");
    attach_speed_max = float_at(reader, p + "/gear_attach/@speed_max");
    attach_acceleration = float_at(reader, p + "/gear_attach/@acceleration");
    attach_back_acceleration = float_at(reader, p + "/gear_attach/@back_acceleration");
    shadow_shift_free = parse_point2f(reader.value(p + "/gear_shadow_shift/@free"));
    shadow_shift_attached = parse_point2f(reader.value(p + "/gear_shadow_shift/@attached"));
    alpha_min = float_at(reader, p + "/gears/@alpha_min");
    game_field_min = truncated_pair_at(reader, p + "/game_field/@min");
    game_field_max = truncated_pair_at(reader, p + "/game_field/@max");
    game_field_border = read_text(reader, p + "/@game_field_border");
    tooth.h = float_at(reader, p + "/gears/tooth/@h");
    tooth.l0 = float_at(reader, p + "/gears/tooth/@l0");
    tooth.l1 = float_at(reader, p + "/gears/tooth/@l1");
    tooth.d = float_at(reader, p + "/gears/tooth/@d");

    // A reread fills the same object, so the old entries go first. The two lists grow together:
    // one index serves both.
    gear_types.clear();
    gear_counts.clear();
    gear_types.reserve(16);
    // Numbers run from 0 without a gap: with gear0, gear1 and gear3 only two types are read. A
    // gear lacking image, n or num ends the list as well.
    for (unsigned n = 0;; ++n) {
        const std::string key = p + "/gears/gear" + std::to_string(n);
        if (!reader.contains(key + "/@image") || !reader.contains(key + "/@n") || !reader.contains(key + "/@num"))
            break;
        gear_types.push_back({read_text(reader, key + "/@image"), uint_at(reader, key + "/@n")});
        gear_counts.push_back(uint_at(reader, key + "/@num"));
    }
    points.clear();
    points.reserve(64);
    // Stopping at the first missing number keeps n equal to the index by which the ends name a
    // point.
    for (unsigned n = 0;; ++n) {
        const std::string key = p + "/points/@point" + std::to_string(n);
        if (!reader.contains(key))
            break;
        points.push_back(parse_point2f(reader.value(key)));
    }
    start = {uint_at(reader, p + "/ends/start/@point"), uint_at(reader, p + "/ends/start/@gear"),
             float_at(reader, p + "/ends/start/@speed")};
    finish = {uint_at(reader, p + "/ends/finish/@point"), uint_at(reader, p + "/ends/finish/@gear"), 0.0f};

    // pos_src alone decides whether there is a cover; without it the move values are not asked for
    // and cover_move keeps what it held.
    has_cover = reader.contains(p + "/cover/@pos_src");
    cover_src = parse_point2i(reader.value(p + "/cover/@pos_src"));
    cover_dst = parse_point2i(reader.value(p + "/cover/@pos_dst"));
    if (has_cover) {
        const std::string key = p + "/cover/move_params";
        cover_move = {float_at(reader, key + "/@accel_abs"), float_at(reader, key + "/@speed_max_abs"),
                      float_at(reader, key + "/@back_accel_abs")};
    }
}

std::string GearsSettings::problem() const
{
    // The indexes are unsigned, so one comparison is enough: with 3 points 2 passes and 3 fails,
    // and an empty list refuses every index.
    const auto bad_point = [this](unsigned index) { return index >= points.size(); };
    const auto bad_gear = [this](unsigned index) { return index >= gear_types.size(); };
    if (bad_point(start.point))
        return prefix + "/ends/start/@point: no axis point " + std::to_string(start.point);
    if (bad_point(finish.point))
        return prefix + "/ends/finish/@point: no axis point " + std::to_string(finish.point);
    // An axis holds one gear, so the two ends need different ones.
    if (start.point == finish.point)
        return prefix + "/ends/finish/@point: the same axis as the start";
    if (bad_gear(start.gear))
        return prefix + "/ends/start/@gear: no gear type " + std::to_string(start.gear);
    if (bad_gear(finish.gear))
        return prefix + "/ends/finish/@gear: no gear type " + std::to_string(finish.gear);
    return {};
}

}  // namespace kovra::gears
