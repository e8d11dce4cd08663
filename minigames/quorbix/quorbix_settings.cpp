/*
 * Fills the settings of a quorbix game from an attribute table in which each value is found by a
 * path under a common prefix. The constructor reads the single values, then calls
 * QuorbixElementParams::read for element0, element1 and so on until one has no id. Reading does
 * not check ranges, so problem() has to be asked before the board is built from the values.
 */
#include "minigames/quorbix/quorbix_settings.h"

#include "minigames/common/keyed_readers.h"
#include "minigames/common/settings_readers.h"

#include "base/config/config_value.h"

#include <cmath>
#include <stdexcept>

namespace kovra::quorbix {

namespace {

corvel::ConfigValueReadOnly<float> time_for_hint_value("quorbix/@time_for_hint", 30.0f);

// The order must follow QuorbixElementState, because state_name and read use the state's number as
// the index.
constexpr std::array<const char*, quorbix_state_count> state_names = {"normal0", "normal1", "active", "disappear",
                                                                      "hint"};

}  // namespace

const char* state_name(unsigned state)
{
    // A number past the last state gives an empty text, not a null pointer.
    return state < state_names.size() ? state_names[state] : "";
}

float time_for_hint()
{
    return time_for_hint_value.value();
}

bool QuorbixElementParams::read(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    id = read_text(reader, key + "/@id");
    if (id.empty())
        return false;
    for (unsigned s = 0; s < quorbix_state_count; ++s) {
        // For key "q/element0" and state 4 this makes "q/element0/states/hint".
        const std::string state_key = key + "/states/" + state_names[s];
        states[s].rows_in_animation = uint_at(reader, state_key + "/@rows_in_animation");
        states[s].animation_time = float_at(reader, state_key + "/@animation_time");
    }
    return true;
}

QuorbixSettings::QuorbixSettings(const corvel::XmlAttributesReader& reader, const std::string& key_prefix,
                                 MousePosition mouse, Action on_consumed)
    : prefix(key_prefix), consumed_callback(std::move(on_consumed))
{
    mouse_position = std::move(mouse);
    cells_images_dir = read_text(reader, prefix + "/@cells_images_dir");
    num_consume_for_complete = uint_at(reader, prefix + "/@num_consume_for_complete");
    board_pos = truncated_pair_at(reader, prefix + "/board/@pos");
    rows_cols = truncated_pair_at(reader, prefix + "/board/@rows_cols");
    consume_num = uint_at(reader, prefix + "/consume/@num");
    dist_start = uint_at(reader, prefix + "/consume/@dist_start");
    dist_finish = uint_at(reader, prefix + "/consume/@dist_finish");
    line_initial_speed = float_at(reader, prefix + "/line/@initial_speed");
    line_acceleration = float_at(reader, prefix + "/line/@acceleration");
    line_speed_max = float_at(reader, prefix + "/line/@speed_max");
    line_back_accel_path = float_at(reader, prefix + "/line/@back_accel_path");
    normal1_interval = parse_point2f(reader.value(prefix + "/elements/states/normal1/@time_interval"));
    // This only spares reallocations; more than 8 kinds are read as well.
    element_kinds.reserve(8);
    // The first missing id ends the list, so a gap hides what follows: with element0, element1 and
    // element3 only two kinds are read.
    for (unsigned n = 0;; ++n) {
        QuorbixElementParams kind;
        if (!kind.read(reader, prefix + "/element" + std::to_string(n)))
            break;
        element_kinds.push_back(std::move(kind));
    }
}

std::string QuorbixSettings::problem() const
{
    // A deal needs a kind left after excluding two, and a board where a run fits at all.
    if (element_kinds.size() < 3)
        return prefix + "/element2/@id: at least three element kinds are needed";
    // With a length of 1 each element would be a run by itself.
    if (consume_num < 2)
        return prefix + "/consume/@num: a run must be at least 2 long";
    // The cast keeps the comparison signed. A negative row count would otherwise turn into a large
    // unsigned number and pass.
    if (rows() < static_cast<int>(consume_num) || columns() < static_cast<int>(consume_num))
        return prefix + "/board/@rows_cols: the board must hold a run in both directions";
    return {};
}

}  // namespace kovra::quorbix
