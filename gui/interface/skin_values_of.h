#pragma once
// One of the GUI framework's skins seen through the game data core's value face, so that the core
// readers (tip prices, campaign file's language copy, foul settings) read the program's skins.

#include "core/skin/skin_values.h"
#include "corvel/corvel_fwd.h"

namespace kovra::game::gui {

class SkinValuesOf final : public core::SkinValues {
public:
    // The skin is not owned and outlives this face.
    explicit SkinValuesOf(corvel::Skin& skin) : m_skin(skin) {}

    int int_value(const std::string& path, const std::string& attribute) const override;
    // The language's copy of a data file: "name_<language>.ext" beside it.
    std::string language_data_path(const std::string& path) const override;
    bool attribute_exists(const std::string& path, const std::string& attribute) const override;
    float float_value(const std::string& path, const std::string& attribute) const override;
    bool bool_value(const std::string& path, const std::string& attribute) const override;

private:
    corvel::Skin& m_skin;
};

}  // namespace kovra::game::gui
