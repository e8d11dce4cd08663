#include "minigames/quorbix/make_quorbix.h"

#include "minigames/quorbix/quorbix.h"

#include "base/log.h"

#include <exception>

namespace kovra::quorbix {

std::unique_ptr<corvel::MiniGameBase> make_quorbix(const corvel::XmlAttributesReader& table, const std::string& id,
                                                   const minigames::MiniGameServices& services)
{
    std::shared_ptr<QuorbixSettings> settings;
    try {
        settings = std::make_shared<QuorbixSettings>(table, id, services.mouse_position, services.quorbix_action);
    } catch (const std::exception& e) {
        error_log << "mini_games.xml: the quorbix settings \"" << id << "\" cannot be read: " << e.what() << std::endl;
        return nullptr;
    }
    if (const std::string problem = settings->problem(); !problem.empty()) {
        error_log << "mini_games.xml: " << problem << std::endl;
        return nullptr;
    }
    auto game = std::make_unique<Quorbix>();
    game->create(settings);
    if (!game->ready())
        return nullptr;
    return game;
}

}  // namespace kovra::quorbix
