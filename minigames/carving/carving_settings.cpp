/*
 * Fills the settings from the table's keys under the game's id; the number of instruments is found
 * by probing numbered keys.
 */
#include "minigames/carving/carving_settings.h"

#include "minigames/common/settings_readers.h"
#include "minigames/common/xml_value_or_default.h"

#include "corvel/screens/screen.h"

#include "base/xml/xml_attributes_reader.h"

namespace kovra::carving {

CarvingSettings::CarvingSettings(const corvel::XmlAttributesReader& reader, const std::string& id,
                                 screens::Screen* host, MousePosition mouse, CursorShown shown, ShowCursor show)
    : host_screen(host), cursor_shown(std::move(shown)), show_cursor(std::move(show))
{
    // An inherited member, so it cannot stand in the initializer list.
    mouse_position = std::move(mouse);
    graphics_dir = reader.value(id + "/@graphics_dir");
    layer_upper_relative_path = reader.value(id + "/@layer_upper_relative_path");
    layer_lower_relative_path = reader.value(id + "/@layer_lower_relative_path");
    layers_pos = parse_point2i(reader.value(id + "/@layers_pos"));
    original_pos = parse_point2i(reader.value(id + "/@original_pos"));
    error_dist_max = corvel::xml_value_or_default(reader, id + "/@error_dist_max", 0.0f);
    // The first number without a cursor_shift ends the list, which keeps vector index and
    // instrument number equal: given instrument_0 and instrument_2 alone, one entry is read.
    for (int n = 0;; ++n) {
        const std::string key = id + "/instruments/instrument_" + std::to_string(n) + "/@cursor_shift";
        if (!reader.contains(key))
            break;
        instruments.push_back(parse_point2i(reader.value(key)));
    }
}

bool CarvingSettings::is_host_on_top() const { return !host_screen || host_screen->is_top(); }

std::string CarvingSettings::instrument_dir(std::size_t n) const
{
    // Capital I, unlike the table's keys, which matters where file names are case-sensitive.
    return graphics_dir + "/Instrument_" + std::to_string(n);
}

}  // namespace kovra::carving
