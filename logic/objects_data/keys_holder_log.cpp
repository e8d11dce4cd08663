/*
 * Defines the channel that KeysHolder::dump writes to, with the info flag.
 */
#include "logic/objects_data/keys_holder_log.h"

namespace kovra::game::logic {

LogChannel keys_holder_log("Logic.KeysHolder", LogChannel::info_flag);

}  // namespace kovra::game::logic
