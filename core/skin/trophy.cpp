/*
 * Fills a trophy record from one element of the common skin, testing the required attributes
 * before the first write.
 */
#include "core/skin/trophy.h"

#include "base/log/report.h"
#include "core/game_lib_strings.h"
#include "core/skin/skin_attributes.h"

namespace kovra::game::core {

bool Trophy::load(const std::string& path)
{
    const SkinAttributes* skin = common_skin_attributes();
    if (!KOVRA_EXPECT(skin))
        return false;
    for (const char* required : {"fname", "price", "pos"})
        if (!skin->attribute_exist(path, required))
            return false;
    // Nothing below returns early, so the record is never left half filled. A missing depth reads
    // as 0 and a missing group as empty.
    fname = skin->string_value(path, "fname");
    price = skin->int_value(path, "price");
    const auto p = lib::str_to_vector2i(skin->string_value(path, "pos"), true);
    pos = {p.x(), p.y()};
    depth = skin->int_value(path, "depth");
    group = skin->string_value(path, "group");
    return true;
}

}  // namespace kovra::game::core
