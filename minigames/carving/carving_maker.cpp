/*
 * Reads the settings under the id, then creates a game from them, both within one callable handed
 * to create_or_report.
 */
#include "minigames/carving/carving_maker.h"

#include "minigames/carving/carving.h"
#include "minigames/carving/carving_settings.h"
#include "minigames/common/mini_game_report.h"

namespace kovra::carving {

std::unique_ptr<corvel::MiniGameBase> make_carving(const corvel::XmlAttributesReader& table, const std::string& id,
                                                   const minigames::MiniGameServices& services)
{
    return minigames::create_or_report(services, id, [&]() -> std::unique_ptr<corvel::MiniGameBase> {
        // Built inside the callable, not before it, so that a tolerance that does not convert
        // throws where create_or_report can still turn it into a null result.
        auto settings = std::make_shared<CarvingSettings>(table, id, services.host_screen, services.mouse_position,
                                                          services.system_cursor_shown, services.show_system_cursor);
        settings->set_callbacks(services.mouse_position, services.action_23, services.action_24);
        auto game = std::make_unique<Carving>();
        game->create(settings);
        return game;
    });
}

}  // namespace kovra::carving
