/*
 * Builds an associations game from its table entry and passes a check button's press on to it. The
 * whole construction runs inside the callable given to create_or_report: the settings are read,
 * then get their callbacks, and only then reach the game through create.
 */
#include "minigames/associations/associations_maker.h"

#include "minigames/associations/associations.h"
#include "minigames/common/mini_game_report.h"
#include "minigames/common/settings_readers.h"

namespace kovra::associations {

std::unique_ptr<corvel::MiniGameBase> make_associations(const corvel::XmlAttributesReader& table,
                                                        const std::string& id,
                                                        const minigames::MiniGameServices& services)
{
    // The return type is spelled out because `game` points to the derived class; without it the
    // lambda would return that pointer type instead of the base one.
    return minigames::create_or_report(services, id, [&]() -> std::unique_ptr<corvel::MiniGameBase> {
        const std::string skin_name = "menu/" + read_text(table, id + "/@screen_skin_name");
        auto settings = std::make_shared<AssociationsSettings>(services.host_root, skin_name, table, id,
                                                               services.mouse_position);
        settings->set_callbacks(services.mouse_position, services.action_23, services.action_24);
        auto game = std::make_unique<Associations>();
        game->create(settings);
        return game;
    });
}

void check_associations(corvel::MiniGameBase& game, bool down)
{
    // A pointer cast gives null on a mismatch, where a reference cast would throw.
    if (auto* associations = dynamic_cast<Associations*>(&game); associations && down)
        associations->check();
}

}  // namespace kovra::associations
