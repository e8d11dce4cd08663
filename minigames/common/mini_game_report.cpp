/*
 * Runs a game's maker and turns a standard exception from it into one log record and a null
 * answer.
 */
#include "minigames/common/mini_game_report.h"

#include "base/log/log.h"

#include <exception>

namespace kovra::minigames {

std::unique_ptr<corvel::MiniGameBase> create_or_report(const MiniGameServices& services, const std::string& id,
                                                       const std::function<std::unique_ptr<corvel::MiniGameBase>()>& make)
{
    try {
        // A null that make itself returns passes through without a record, so callers check for
        // null in either case.
        return make();
    } catch (const std::exception& error) {
        error_log << "Could not create the mini-game \"" << id << "\" from \""
                  << (services.settings_file.empty() ? std::string("the settings table") : services.settings_file)
                  << "\": " << error.what() << std::endl;
    }
    return nullptr;
}

}  // namespace kovra::minigames
