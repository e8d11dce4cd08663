#pragma once
// The framework's widgets and the screens share the keyboard: a key goes to the widgets first,
// and a press a shown focus widget (a text field) took reaches the screens marked as typed there
// (Tulo::kTypedIntoField), so that their key commands leave it alone. A click on the screen gives
// the keyboard back to the screens.

#include "base/math/point2.h"
#include "framework/framework_fwd.h"


namespace kovra::corvel {

// A press at the point (manager coordinates) off the focused widget takes the keyboard from it,
// so that a click on the screen gives the keys back to the screen.
void release_keyboard_unless_at(Tulo::WidgetManager* widgets, math::Point2i at);

}  // namespace kovra::corvel
