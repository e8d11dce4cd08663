/*
 * Passes the quorbix types and name, with the mouse position, action and sound services, to the
 * shared checked maker, which returns null when the settings cannot make a game.
 */
#include "minigames/quorbix/make_quorbix.h"

#include "minigames/common/checked_game_maker.h"
#include "minigames/quorbix/quorbix.h"

namespace kovra::quorbix {

std::unique_ptr<corvel::MiniGameBase> make_quorbix(const corvel::XmlAttributesReader& table, const std::string& id,
                                                   const minigames::MiniGameServices& services)
{
    return minigames::make_checked_game<Quorbix, QuorbixSettings>("quorbix", table, id, services.mouse_position,
                                                                  services.quorbix_action, services.sound_levels);
}

}  // namespace kovra::quorbix
