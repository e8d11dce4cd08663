#pragma once
// The log channel "Logic.KeysHolder", on which the key sets of level objects write their dumps.

#include "base/log/log.h"

namespace kovra::game::logic {

extern LogChannel keys_holder_log;

}  // namespace kovra::game::logic
