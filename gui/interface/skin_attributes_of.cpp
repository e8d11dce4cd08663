/*
 * Passes each query straight to the wrapped framework skin with path and attribute unchanged;
 * nothing is cached here, so the skin is asked again on every call.
 */
#include "gui/interface/skin_attributes_of.h"

#include "corvel/skins/skin.h"

namespace kovra::game::gui {

bool SkinAttributesOf::attribute_exist(const std::string& path, const std::string& attribute) const
{
    return m_skin.attribute_exist(path, attribute);
}

std::string SkinAttributesOf::string_value(const std::string& path, const std::string& attribute) const
{
    return m_skin.string_value(path, attribute);
}

int SkinAttributesOf::int_value(const std::string& path, const std::string& attribute) const
{
    // The face has no default parameter, so 0 is supplied here; a caller that must tell a missing
    // attribute from a stored 0 has to ask attribute_exist() first.
    return m_skin.int_value(path, attribute, 0);
}

float SkinAttributesOf::float_value(const std::string& path, const std::string& attribute, float default_value) const
{
    return m_skin.float_value(path, attribute, default_value);
}

bool SkinAttributesOf::bool_value(const std::string& path, const std::string& attribute) const
{
    return m_skin.bool_value(path, attribute);
}

std::u16string SkinAttributesOf::text(const std::string& path) const { return m_skin.text(path); }

}  // namespace kovra::game::gui
