#pragma once
// Something a part of the game keeps for one player, stored with the player's profile (the
// campaign player is the one kind). A kind registers its factory; the profile keeps it under
// the name its class was registered with.

#include "base/io/object.h"

namespace kovra::game::core {

class ProfileProperty : public io::Object {};

}  // namespace kovra::game::core
