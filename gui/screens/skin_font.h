#pragma once
// The font of a skin element: the resource named by the "id" at path + "/font", else the font
// resource whose id is path + "/font"; null when neither exists.

#include "corvel/skins/skin.h"

#include <string>

namespace kovra::game::gui {

[[nodiscard]] inline Tulo::Font* skin_font(corvel::Skin& skin, const std::string& path)
{
    const std::string font_path = path + "/font";
    if (Tulo::Font* font = skin.font_at(font_path))
        return font;
    return skin.try_font(font_path);
}

}  // namespace kovra::game::gui
