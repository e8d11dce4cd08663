/*
 * Decides pixel visibility by comparing the top byte of the ARGB value with a threshold cached
 * from the common skin.
 */
#include "core/skin/visible_pixel.h"

#include "base/log/report.h"
#include "core/skin/skin_attributes.h"

#include <algorithm>
#include <optional>

namespace kovra::game::core {

int visible_pixel_alpha()
{
    // Read once per installed common skin: a missing value is reported once, not at every pixel.
    static std::optional<unsigned> read_for;
    static int threshold = 0;
    if (read_for == common_skin_generation())
        return threshold;
    // Set before the lookup, so a missing value also counts as read and later calls answer 0
    // without a second report.
    read_for = common_skin_generation();
    const SkinAttributes* skin = common_skin_attributes();
    const bool found = skin && skin->attribute_exist("menu/game", "visible_pixel_alpha");
    threshold = found ? skin->int_value("menu/game", "visible_pixel_alpha") : 0;
    if (!found)
        report_expectation("corvel::common_skin().value_exist(\"menu/game\", \"visible_pixel_alpha\")");
    return threshold;
}

bool is_visible_pixel(std::uint32_t argb, float image_alpha_k, int threshold)
{
    // With threshold 100, k = 0.5 needs alpha 150; k = 2 would need 300, which the cap lowers to
    // 255 so that a fully opaque pixel still passes.
    const float needed = std::min(255.0f, (image_alpha_k + 1.0f) * static_cast<float>(threshold));
    return static_cast<float>(argb >> 24) >= needed;
}

bool is_visible_pixel(std::uint32_t argb, float image_alpha_k)
{
    return is_visible_pixel(argb, image_alpha_k, visible_pixel_alpha());
}

}  // namespace kovra::game::core
