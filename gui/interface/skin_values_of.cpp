/*
 * Hands the core's value queries to the framework skin and fills in zero defaults, because this
 * face has no parameter for them.
 */
#include "gui/interface/skin_values_of.h"

#include "corvel/skins/skin.h"

namespace kovra::game::gui {

int SkinValuesOf::int_value(const std::string& path, const std::string& attribute) const
{
    return m_skin.int_value(path, attribute, 0);
}

std::string SkinValuesOf::language_data_path(const std::string& path) const
{
    // A free function of the framework builds the path, so the result does not depend on which
    // skin this object wraps.
    return corvel::localized_path(path);
}

bool SkinValuesOf::attribute_exists(const std::string& path, const std::string& attribute) const
{
    return m_skin.attribute_exist(path, attribute);
}

float SkinValuesOf::float_value(const std::string& path, const std::string& attribute) const
{
    return m_skin.float_value(path, attribute, 0.0f);
}

bool SkinValuesOf::bool_value(const std::string& path, const std::string& attribute) const
{
    return m_skin.bool_value(path, attribute);
}

}  // namespace kovra::game::gui
