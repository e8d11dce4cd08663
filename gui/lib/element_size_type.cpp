/*
 * Looks a skin's text up in a table of names and turns the matching index into the enum value.
 */
#include "gui/lib/element_size_type.h"

#include "base/log/report.h"

#include <array>
#include <string>

namespace kovra::game::gui {

namespace {
// The order must follow the enum's values: "fit" stands at index 1 because ElementSizeType::fit is
// 1.
constexpr std::array<std::string_view, 2> element_size_type_names = {"const", "fit"};
}  // namespace

ElementSizeType element_size_type_from_str(std::string_view text)
{
    for (int value = static_cast<int>(element_size_type_names.size()) - 1; value >= 0; --value) {
        if (text == element_size_type_names[value])
            return static_cast<ElementSizeType>(value);
    }
    const std::string message = "Wrong element_size_type: " + std::string(text);
    throw_runtime_error({".\\gui\\ElementSizeType", 27, "kovra::game::gui::element_size_type_from_str"},
                        message.c_str());
}

}  // namespace kovra::game::gui
