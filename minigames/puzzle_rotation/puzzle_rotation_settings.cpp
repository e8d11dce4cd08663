/*
 * Reads one game's values from the attribute table and refuses those the game cannot run with.
 * Everything is read before the checks, and the first check that fails throws out of the
 * constructor, so no settings object with a refused value exists.
 */
#include "minigames/puzzle_rotation/puzzle_rotation_settings.h"

#include "minigames/common/settings_readers.h"

#include "base/text/to_string.h"
#include "base/xml/xml_attributes_reader.h"

#include <stdexcept>

namespace kovra::puzzle_rotation {

namespace {

// The key leads the message, as in "p/@time_up: the lift needs a positive time".
void require(bool condition, const std::string& key, const char* what)
{
    if (!condition)
        throw std::runtime_error(key + ": " + what);
}

}  // namespace

PuzzleRotationSettings::PuzzleRotationSettings(const corvel::XmlAttributesReader& reader,
                                               const std::string& base_path, MousePosition mouse)
{
    mouse_position = std::move(mouse);
    graphics_dir = read_text(reader, base_path + "/@graphics_dir");
    board_pos = parse_point2i(read_text(reader, base_path + "/@board_pos"));
    // Rows come first: "2;3" is two rows of three columns.
    board_rows_cols = parse_point2i(read_text(reader, base_path + "/@board_rows_cols"));
    cell_size = parse_point2i(read_text(reader, base_path + "/@cell_size"));
    time_up = read_float(reader, base_path + "/@time_up");
    time_down = read_float(reader, base_path + "/@time_down");
    rotation.read(reader, base_path + "/rotation");

    require(rows() >= 1 && columns() >= 1 && rows() <= max_side && columns() <= max_side,
            base_path + "/@board_rows_cols", "the board needs 1 to 64 rows and columns");
    require(cell_size.x() >= 1 && cell_size.y() >= 1, base_path + "/@cell_size",
            "a cell must be at least one pixel wide and high");
    // An absent time is read as 0 and refused here; a NaN fails the comparison as well.
    require(time_up > 0.0f, base_path + "/@time_up", "the lift needs a positive time");
    require(time_down > 0.0f, base_path + "/@time_down", "the settle needs a positive time");
}

// Column first, unlike board_rows_cols: column 2 of row 1 with "_up" gives "Elements/2_1_up" under
// graphics_dir.
std::string PuzzleRotationSettings::element_path(int column, int row, const char* suffix) const
{
    return graphics_dir + "/Elements/" + to_string(column) + "_" + to_string(row) + suffix;
}

}  // namespace kovra::puzzle_rotation
