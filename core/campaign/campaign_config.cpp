/*
 * Defines the campaign's configuration values, each with its key and the default beside it.
 */
#include "core/campaign/campaign_config.h"

namespace kovra::game::core {

corvel::ConfigValueReadOnly<std::string> levels_dir("levels/@dir", "data/logic/levels");
corvel::ConfigValueReadOnly<bool> score_initial_infinity("debug/@score_initial_infinity", false);

}  // namespace kovra::game::core
