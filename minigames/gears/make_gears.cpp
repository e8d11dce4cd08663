#include "minigames/gears/make_gears.h"

#include "minigames/gears/gears.h"

#include "base/log.h"

#include <exception>

namespace kovra::gears {

std::unique_ptr<corvel::MiniGameBase> make_gears(const corvel::XmlAttributesReader& table, const std::string& id,
                                                 const minigames::MiniGameServices& services)
{
    std::shared_ptr<GearsSettings> settings;
    try {
        settings = std::make_shared<GearsSettings>(table, id, services.mouse_position, services.gears_action);
    } catch (const std::exception& e) {
        error_log << "mini_games.xml: the gears settings \"" << id << "\" cannot be read: " << e.what() << std::endl;
        return nullptr;
    }
    if (const std::string problem = settings->problem(); !problem.empty()) {
        error_log << "mini_games.xml: " << problem << std::endl;
        return nullptr;
    }
    auto game = std::make_unique<Gears>();
    game->create(settings);
    if (!game->ready())
        return nullptr;
    return game;
}

}  // namespace kovra::gears
