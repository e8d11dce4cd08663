#pragma once
// One of the GUI framework's skins seen through the game library's narrow skin face, so that the
// readers written against that face (the alpha fade parameters) read the skin the panel uses.

#include "core/skin/skin_attributes.h"
#include "corvel/corvel_fwd.h"

namespace kovra::game::gui {

class SkinAttributesOf final : public core::SkinAttributes {
public:
    // The skin is not owned and outlives this face.
    explicit SkinAttributesOf(corvel::Skin& skin) : m_skin(skin) {}

    bool attribute_exist(const std::string& path, const std::string& attribute) const override;
    std::string string_value(const std::string& path, const std::string& attribute) const override;
    int int_value(const std::string& path, const std::string& attribute) const override;
    float float_value(const std::string& path, const std::string& attribute, float default_value) const override;
    bool bool_value(const std::string& path, const std::string& attribute) const override;
    std::u16string text(const std::string& path) const override;

private:
    corvel::Skin& m_skin;
};

}  // namespace kovra::game::gui
