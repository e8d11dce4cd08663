#pragma once
// The type table's entry for "radio": settings from the table with the base's callbacks, then
// the game; null after a report when a value is bad or a font the texts name is not in the skin
// (the game looks its fonts up on every draw). radio_panel names the operations the host's radio
// panel binds its buttons and its transmitter switch to.

#include "minigames/common/mini_game_types.h"

namespace kovra::radio {

[[nodiscard]] std::unique_ptr<corvel::MiniGameBase> make_radio(const corvel::XmlAttributesReader& table,
                                                              const std::string& id,
                                                              const minigames::MiniGameServices& services);

[[nodiscard]] const std::vector<minigames::MiniGamePanelButton>& radio_panel();

}  // namespace kovra::radio
