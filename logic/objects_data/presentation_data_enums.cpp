/*
 * Converts the presentation enumerations to and from their XML texts through constant tables in
 * which an entry's position is the enumeration value. Two small templates do the table work,
 * taking the table's length from its type. OutType searches its own table and reports a miss
 * itself, while the other two leave the search to the library helper.
 */
#include "logic/objects_data/presentation_data_enums.h"

#include "base/log/log.h"
#include "base/log/report.h"
#include "core/game_lib_strings.h"

#include <iterator>

namespace kovra::game::logic {

namespace {

// The order must follow the enumerators' values: "compound" stands at index 4 because out_compound
// is 4. An entry put in the middle would shift the meaning of the later ones.
constexpr const char* out_type_texts[] = {"usual", "cyclic", "rain", "animation_3d", "compound"};
constexpr const char* taking_region_type_texts[] = {"take_by_image", "take_by_image_box", "take_by_box"};
constexpr const char* draw_order_texts[] = {"above_obj", "below_obj"};

template <std::size_t N>
int index_of(const char* const (&table)[N], std::string_view text)
{
    return lib::find_string_index(table, static_cast<int>(N), text);
}

// The table's text of a value; values that no table entry has (a cast gone wrong) give "".
template <std::size_t N>
std::string text_of(const char* const (&table)[N], int value)
{
    // The sign is tested before the cast to an unsigned type. For draw_order_texts N is 2, so
    // values 0 and 1 give a text and 2 gives "".
    return value >= 0 && static_cast<std::size_t>(value) < N ? table[value] : "";
}

}  // namespace

OutType out_type_from_str(std::string_view text)
{
    // The counter must be signed, since the loop ends when it drops below 0. "rain" is compared at
    // 4, 3 and 2, and gives out_rain.
    for (int value = static_cast<int>(std::size(out_type_texts)) - 1; value >= 0; --value)
        if (text == out_type_texts[value])
            return static_cast<OutType>(value);
    report_expectation(("Not exists OutType for string = " + std::string(text)).c_str());
    return out_usual;
}

std::string out_type_to_str(OutType type)
{
    const std::string text = text_of(out_type_texts, type);
    // Empty can stand for "not found" because no table entry is an empty text.
    if (text.empty())
        error_log << "Not exists string for OutType = " << static_cast<int>(type) << std::endl;
    return text;
}

TakingRegionType taking_region_type_from_str(std::string_view text)
{
    return static_cast<TakingRegionType>(index_of(taking_region_type_texts, text));
}

std::string taking_region_type_to_str(TakingRegionType type)
{
    return text_of(taking_region_type_texts, type);
}

DrawOrder draw_order_from_str(std::string_view text)
{
    return static_cast<DrawOrder>(index_of(draw_order_texts, text));
}

std::string draw_order_to_str(DrawOrder order)
{
    return text_of(draw_order_texts, order);
}

}  // namespace kovra::game::logic
