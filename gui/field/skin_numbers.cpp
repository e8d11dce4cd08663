/*
 * Looks numbers up under "path/@name", testing that the value exists before reading it; a null
 * skin counts as one without values.
 */
#include "gui/field/skin_numbers.h"

#include "base/log/log.h"
#include "corvel/skins/skin.h"

namespace kovra::game::gui {

float required_skin_float(corvel::Skin* skin, const std::string& path, const std::string& name)
{
    if (!skin || !skin->value_exist(path + "/@" + name)) {
        error_log << "The skin value \"" << path << "/@" << name << "\" is missing; 0 is used" << std::endl;
        return 0.0f;
    }
    return skin->float_value(path, name, 0.0f);
}

bool skin_values_exist(corvel::Skin* skin, const std::string& path, std::initializer_list<const char*> names)
{
    // An empty list of names gives true, even for a null skin.
    for (const char* name : names)
        if (!skin || !skin->value_exist(path + "/@" + name))
            return false;
    return true;
}

int required_skin_int(corvel::Skin* skin, const std::string& path, const std::string& name)
{
    // Goes through float and drops the fraction: 2.9 becomes 2.
    return static_cast<int>(required_skin_float(skin, path, name));
}

}  // namespace kovra::game::gui
