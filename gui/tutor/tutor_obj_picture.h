#pragma once
// An object's current picture on the play screen, as the lessons that point at objects need it:
// the centre of its bounding rectangle and the bright region shaped like its picture.

#include "gui/tutor/tutor_tooltip.h"

#include "base/math/point2.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"

#include <optional>

namespace kovra::game {

struct ObjPicture {
    math::Point2i centre;     // truncated toward zero
    gui::TutorRegion region;  // no mask when the picture is not kept in memory
};

// Nothing when the object has no renderer on the desktop or its current picture shows nothing.
[[nodiscard]] std::optional<ObjPicture> obj_picture(gui::GameDesktop& desktop, const logic::MaterialObj& obj);

}  // namespace kovra::game
