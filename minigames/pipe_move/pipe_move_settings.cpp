/*
 * Fills the settings in one pass of the constructor from the attributes under one base path. Plain
 * texts and numbers go straight into their fields, while points and colours are read as text and
 * then parsed. The creation zones come last, from numbered child elements, and finding none is
 * reported. Nothing is read again later, so the object keeps the values it had at construction.
 */
#include "minigames/pipe_move/pipe_move_settings.h"

#include "minigames/common/settings_readers.h"

#include "base/log/report.h"
#include "base/text/to_string.h"
#include "base/xml/xml_attributes_reader.h"

namespace kovra::pipe_move {

PipeMoveSettings::PipeMoveSettings(const corvel::XmlAttributesReader& reader, const std::string& base_path,
                                   MousePosition mouse)
{
    mouse_position = std::move(mouse);
    const std::string& p = base_path;
    graphics_dir = read_text(reader, p + "/@graphics_dir");
    visible_pixel_alpha = read_uint(reader, p + "/@visible_pixel_alpha");
    attach_radius = read_uint(reader, p + "/@attach_radius");
    attaching_time = read_float(reader, p + "/@attaching_time");
    attaching_animation_play_time = read_float(reader, p + "/@attaching_animation_play_time");
    attaching_animation_image_path = read_text(reader, p + "/@attaching_animation_image_path");
    down_shadow_shift = parse_point2i(read_text(reader, p + "/element/@down_shadow_shift"));
    up_shadow_shift = parse_point2i(read_text(reader, p + "/element/@up_shadow_shift"));
    pipe_relative_path = read_text(reader, p + "/@pipe_relative_path");
    cutting_mask_relative_path = read_text(reader, p + "/@cutting_mask_relative_path");
    marking_mask_relative_path = read_text(reader, p + "/@marking_mask_relative_path");
    element_shadow_alpha = read_int(reader, p + "/@element_shadow_alpha");
    leak_spots_per_sec = read_float(reader, p + "/@leak_spots_per_sec");
    leak_spot_play_time = read_float(reader, p + "/@leak_spot_play_time");
    leak_spot_speed_interval = parse_point2f(read_text(reader, p + "/@leak_spot_speed_interval"));
    leak_image_path = read_text(reader, p + "/@leak_image_path");
    shift_mover_params.read(reader, p + "/element/shift_mover_params");
    detach_radius = read_int(reader, p + "/element/@detach_radius");
    up_scale = read_float(reader, p + "/element/@up_scale");
    color_change_time = read_float(reader, p + "/element/@color_change_time");
    // Pairs a key below the base path with the field it fills, so the loop can treat the four
    // tints alike; a further tint needs just a row here.
    const struct { const char* key; Tulo::Color* field; } colours[] = {
        {"/element/@not_attached_color", &not_attached_color},
        {"/element/@connected_with_begin_color", &connected_with_begin_color},
        {"/element/@connected_with_end_color", &connected_with_end_color},
        {"/element/@connected_with_begin_and_end_color", &connected_with_begin_and_end_color},
    };
    for (const auto& c : colours)
        *c.field = parse_rgb(read_text(reader, p + c.key));

    // Zones must be numbered from 0 without a gap. With zones 0, 1 and 3 present the loop stops at
    // 2 and zone 3 is never read; a zone lacking either attribute ends the list in the same way.
    for (int n = 0;; ++n) {
        const std::string zone = p + "/elements_creation_zone_" + to_string(n);
        if (!reader.exists(zone + "/@position") || !reader.exists(zone + "/@dimensions"))
            break;
        const math::Point2<float> position = parse_point2f(read_text(reader, zone + "/@position"));
        const math::Point2<float> size = parse_point2f(read_text(reader, zone + "/@dimensions"));
        auto box = std::make_shared<ZoneBox>();
        // The file gives position and size, but the rectangle takes two corners: position (10, 20)
        // with dimensions (100, 50) becomes {10, 20, 110, 70}.
        box->set_rect({position.x(), position.y(), position.x() + size.x(), position.y() + size.y()});
        elements_creation_zones.add(box);
    }
    KOVRA_EXPECT(!elements_creation_zones.zones().empty());
}

}  // namespace kovra::pipe_move
