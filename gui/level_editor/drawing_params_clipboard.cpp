/*
 * Keeps the copied block in a function-local static and returns it by reference, so callers can
 * replace it.
 */
#include "gui/level_editor/drawing_params_clipboard.h"

#include "logic/geometry/position_drawing_params.h"

namespace kovra::game::gui {

std::shared_ptr<logic::PositionDrawingParams>& drawing_params_clipboard()
{
    // Constructed on the first call, null until a caller assigns it.
    static std::shared_ptr<logic::PositionDrawingParams> clipboard;
    return clipboard;
}

}  // namespace kovra::game::gui
