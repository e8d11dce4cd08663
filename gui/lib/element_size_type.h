#pragma once
// How the task list panel finds the height of its elements (its skin's "element_ly_type").

#include <cstdint>
#include <string_view>

namespace kovra::game::gui {

enum class ElementSizeType : std::int32_t {
    fixed = 0,  // "const": the height the skin gives
    fit = 1,    // "fit": the height of the element's content
};

// The type named exactly (case and blanks count). Any other text is a fatal error: logged with
// "Wrong element_size_type: " and the text, then thrown as std::runtime_error.
[[nodiscard]] ElementSizeType element_size_type_from_str(std::string_view text);

}  // namespace kovra::game::gui
