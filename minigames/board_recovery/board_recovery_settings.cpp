/*
 * Reads the board's settings from attributes under one base path and builds picture paths from
 * them. A line's place in the vector equals its number in the table, and the path methods depend
 * on that same number.
 */
#include "minigames/board_recovery/board_recovery_settings.h"

#include "minigames/common/settings_readers.h"

#include "base/math/conversions.h"
#include "base/log/report.h"
#include "base/text/to_string.h"
#include "base/xml/xml_attributes_reader.h"

namespace kovra::board_recovery {

BoardRecoverySettings::BoardRecoverySettings(const corvel::XmlAttributesReader& reader, const std::string& base_path,
                                             MousePosition mouse)
{
    mouse_position = std::move(mouse);
    graphics_dir = read_text(reader, base_path + "/@graphics_dir");
    end_graphics_source = read_text(reader, base_path + "/@end_graphics_source");
    brush_size = read_float(reader, base_path + "/@brush_size");
    if (!KOVRA_EXPECT(brush_size > 0.0f))
        brush_size = 1.0f;
    // Coordinates are parsed as floats and then converted to whole pixels.
    const auto point = [&reader](const std::string& key) { return math::to_point2i(parse_point2f(read_text(reader, key))); };
    for (int index = 0;; ++index) {
        const std::string k = base_path + "/lines/line" + to_string(index);
        // Only the two end positions decide whether a line exists; a missing indicator_pos does
        // not end the list.
        if (!reader.exists(k + "/@end0_position") || !reader.exists(k + "/@end1_position"))
            break;
        lines.push_back({{point(k + "/@end0_position"), point(k + "/@end1_position")}, point(k + "/@indicator_pos")});
    }
}

std::string BoardRecoverySettings::line_path(int i) const { return graphics_dir + "/line" + to_string(i); }

std::string BoardRecoverySettings::indicator_on_path(int i) const
{
    return graphics_dir + "/indicator_" + to_string(i) + "_on";
}

std::string BoardRecoverySettings::indicator_off_path(int i) const
{
    return graphics_dir + "/indicator_" + to_string(i) + "_off";
}

}  // namespace kovra::board_recovery
