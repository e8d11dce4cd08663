#pragma once
// The enumerations of a presentation and their texts in the object files. Each converts
// through a table indexed by the value; a text not in its table is reported and gives 0.

#include <string>
#include <string_view>

namespace kovra::game::logic {

enum OutType : int { out_usual = 0, out_cyclic = 1, out_rain = 2, out_animation_3d = 3, out_compound = 4 };
enum TakingRegionType : int { take_by_image = 0, take_by_image_box = 1, take_by_box = 2 };
enum DrawOrder : int { above_obj = 0, below_obj = 1 };

// Exact, case-sensitive match; any other text is reported and gives out_usual.
[[nodiscard]] OutType out_type_from_str(std::string_view text);
// The table text; a value outside the table is logged and gives the empty text.
[[nodiscard]] std::string out_type_to_str(OutType type);

[[nodiscard]] TakingRegionType taking_region_type_from_str(std::string_view text);
[[nodiscard]] std::string taking_region_type_to_str(TakingRegionType type);  // empty outside the table

[[nodiscard]] DrawOrder draw_order_from_str(std::string_view text);
[[nodiscard]] std::string draw_order_to_str(DrawOrder order);  // empty outside the table

}  // namespace kovra::game::logic
