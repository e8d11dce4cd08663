/*
 * Defines the single channel object behind the header's extern declaration.
 */
#include "gui/view/obj_drawer_log.h"

namespace kovra::game::gui {

LogChannel obj_drawer_log("Tamrel.ObjDrawer", LogChannel::info_flag, 0);

}  // namespace kovra::game::gui
