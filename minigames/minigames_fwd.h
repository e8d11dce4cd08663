#pragma once
// The classes of the mini-games that headers of this layer and the layers above point to
// without their definitions: one list, included where a header only names them.

namespace kovra::corvel {
class MiniGameBase;
}  // namespace kovra::corvel

namespace kovra::minigames {
struct MiniGameServices;
}  // namespace kovra::minigames

namespace kovra::pick_lock {
class PickLock;
class PickLockPlane;
}  // namespace kovra::pick_lock

namespace kovra::walk {
class Walk;
}  // namespace kovra::walk
