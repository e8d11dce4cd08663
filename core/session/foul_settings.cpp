/*
 * Reads the foul type and its parameters from the common skin.
 */
#include "core/session/foul_settings.h"

#include "core/skin/skin_attributes.h"

namespace kovra::game::core {
namespace {

const std::string kFoulsPath = "menu/game/fouls";

}  // namespace

void FoulCursorHideParams::load()
{
    // Without a common skin the value stays as it was.
    if (const SkinAttributes* skin = common_skin_attributes())
        value = skin->float_value(kFoulsPath, "value", 0.0f);
}

void FoulSettings::reload()
{
    const SkinAttributes* skin = common_skin_attributes();
    m_type = fouls_type_from_str(skin ? skin->string_value(kFoulsPath, "type") : std::string());
    if (m_type == fouls_cursor_hide)
        m_params = std::make_unique<FoulCursorHideParams>();
    // Not tied to the type just read: parameters kept from an earlier type are loaded again too.
    if (m_params)
        m_params->load();
}

}  // namespace kovra::game::core
