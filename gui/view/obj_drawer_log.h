#pragma once
// The object drawer's log channel "Tamrel.ObjDrawer": the builds of warped image caches.

#include "base/log/log.h"

namespace kovra::game::gui {

extern LogChannel obj_drawer_log;

}  // namespace kovra::game::gui
