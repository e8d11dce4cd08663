/*
 * Turns the table's text into checked settings for one board. The constructor reads the board and
 * timings first and checks the sizes, because the connection pairs and the cell array both depend
 * on them; it then reads the piece types, and last the cells, which look their type up by id.
 * Numbered entries are read from 0 up to the first gap. Bad values leave by exception with the key
 * in the message.
 */
#include "minigames/pipe/pipe_settings.h"

#include "minigames/common/point_conversion.h"
#include "minigames/common/settings_readers.h"
#include "minigames/common/xml_value_or_default.h"

#include "base/exception.h"
#include "base/log/log.h"
#include "base/xml/xml_attributes_reader.h"

#include <map>

namespace kovra::pipe {

namespace {

[[noreturn]] void refuse(const std::string& key, const std::string& why)
{
    throw Exception(("\"" + key + "\": " + why).c_str());
}

// Fractions are dropped: "32.9;20" gives (32, 20).
math::Point2i read_point(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    return math::to_point2i(parse_point2f(reader.value(key)));
}

// need_connect values are written row first.
math::Point2i read_cell(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    const math::Point2i row_column = read_point(reader, key);
    return {row_column.y(), row_column.x()};
}

}  // namespace

// One letter makes an end, two make a pipe, and letters past the second are ignored, so "UDX"
// joins 0 and 2.
void PipeElementSettings::read(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    id = reader.value(path + "/@id");
    rows_in_animations = corvel::xml_value_or_default(reader, path + "/@rows_in_animations", 0u);
    animation_time = corvel::xml_value_or_default(reader, path + "/@animation_time", 0.0f);
    for (int m = 0;; ++m) {
        const std::string key = path + "/@connection" + std::to_string(m);
        if (!reader.contains(key))
            break;
        const std::string value = reader.value(key);
        // A bad letter and an empty value both end in the handler below, which adds the key and
        // the text to the message.
        try {
            if (value.size() == 1)
                ends.push_back(direction_from_letter(value[0]));
            else if (value.size() >= 2)
                connections.emplace_back(direction_from_letter(value[0]), direction_from_letter(value[1]));
            else
                throw_exception("UNREACHABLE POINT REACHED");
        } catch (const Exception& error) {
            refuse(key, "\"" + value + "\" is no side (U, R, D, L): " + error.what());
        }
    }
}

PipeSettings::PipeSettings(const corvel::XmlAttributesReader& reader, const std::string& id, MousePosition mouse,
                           Action turn_notification_)
    : turn_notification(std::move(turn_notification_))
{
    // mouse_position belongs to the base class, so it can't be set in the initialiser list.
    mouse_position = std::move(mouse);
    const std::string board = id + "/board";
    pos = read_point(reader, board + "/@pos");
    rows_cols = read_point(reader, board + "/@rows_cols");
    cells_images_dir = reader.value(board + "/@cells_images_dir");
    element_size = read_point(reader, "pipe/elements/@size");
    time_up = corvel::xml_value_or_default(reader, "pipe/elements/@time_up", 0.0f);
    time_down = corvel::xml_value_or_default(reader, "pipe/elements/@time_down", 0.0f);
    time_activation = corvel::xml_value_or_default(reader, "pipe/elements/@time_activation", 0.0f);

    // Must come before contains() is used and the cells are allocated; the limit bounds the array
    // at 1024 x 1024 entries.
    if (rows() <= 0 || columns() <= 0 || rows() > 1024 || columns() > 1024)
        refuse(board + "/@rows_cols", "the board needs 1 to 1024 rows and columns");
    if (element_size.x() <= 0 || element_size.y() <= 0)
        refuse("pipe/elements/@size", "a cell needs a positive width and height");

    for (int n = 0;; ++n) {
        const std::string pair = board + "/need_connect" + std::to_string(n);
        // A pair lacking either cell ends the list, and later pairs are not read. A pair off the
        // board is only skipped, and the list goes on.
        if (!reader.contains(pair + "/@cell0") || !reader.contains(pair + "/@cell1"))
            break;
        const math::Point2i source = read_cell(reader, pair + "/@cell0");
        const math::Point2i target = read_cell(reader, pair + "/@cell1");
        // A pair off the board would index past the pieces: it is left out, and said so.
        if (!contains(source) || !contains(target)) {
            error_log << "EXPECT: need_connect " << pair << " lies off the " << rows() << " x " << columns()
                      << " board; it is left out" << std::endl;
            continue;
        }
        need_connect.emplace_back(source, target);
    }

    std::map<std::string, int> index_of;
    for (int n = 0;; ++n) {
        const std::string path = "pipe/elements/element" + std::to_string(n);
        if (!reader.contains(path + "/@id"))
            break;
        // n equals the type's position in elements, as both grow by one per pass. When two types
        // share an id, the later one wins.
        index_of[reader.value(path + "/@id")] = n;
        elements.emplace_back().read(reader, path);
    }
    // Cells fall back to type 0, so there must be at least one type.
    if (elements.empty())
        refuse("pipe/elements/element0/@id", "the file defines no piece type");

    cells.resize(static_cast<std::size_t>(rows()) * static_cast<std::size_t>(columns()));
    // Fills the cells row by row, matching cell_index: with 4 columns, row 1, column 2 is entry 6.
    // A cell with an unknown or absent id gets type 0. The situation is stored as read, not
    // reduced to 0 .. 3.
    for (int row = 0; row < rows(); ++row) {
        for (int column = 0; column < columns(); ++column) {
            const std::string cell = board + "/cell_" + std::to_string(row) + "_" + std::to_string(column);
            PipeCell& record = cells[static_cast<std::size_t>(cell_index({column, row}))];
            const auto found = index_of.find(reader.value(cell + "/@element_id"));
            record.element = found == index_of.end() ? 0 : found->second;
            record.situation = corvel::xml_value_or_default(reader, cell + "/@situation", -1);
        }
    }
}

// Only the second cell of a pair counts; a source is no target unless another pair ends there.
bool PipeSettings::is_target(math::Point2i cell) const
{
    for (const auto& pair : need_connect) {
        if (pair.second == cell)
            return true;
    }
    return false;
}

}  // namespace kovra::pipe
