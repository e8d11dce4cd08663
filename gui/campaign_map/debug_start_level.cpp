/*
 * Checks two debug settings and hands out the configured level id, noting that in a flag all
 * callers share.
 */
#include "gui/campaign_map/debug_start_level.h"

#include "base/config/config_value.h"

namespace kovra::game::gui {

namespace {
const corvel::ConfigValueReadOnly<bool> debug_start_cheating("debug/@cheating", false);
const corvel::ConfigValueReadOnly<std::string> debug_start_level_id("debug/@start_level_id", "");
bool debug_start_level_taken = false;
}  // namespace

std::string take_debug_start_level()
{
    if (debug_start_level_taken || !debug_start_cheating.value() || debug_start_level_id.value().empty())
        return {};
    // Set only when an id is returned, so earlier empty answers leave the jump available.
    debug_start_level_taken = true;
    return debug_start_level_id.value();
}

}  // namespace kovra::game::gui
