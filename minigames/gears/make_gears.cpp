/*
 * Ties the gears game to the shared checked maker by naming its game and settings types and
 * picking the mouse, action and sound-level services it needs.
 */
#include "minigames/gears/make_gears.h"

#include "minigames/common/checked_game_maker.h"
#include "minigames/gears/gears.h"

namespace kovra::gears {

std::unique_ptr<corvel::MiniGameBase> make_gears(const corvel::XmlAttributesReader& table, const std::string& id,
                                                 const minigames::MiniGameServices& services)
{
    return minigames::make_checked_game<Gears, GearsSettings>("gears", table, id, services.mouse_position,
                                                              services.gears_action, services.sound_levels);
}

}  // namespace kovra::gears
