/*
 * Holds one pointer to the input state and reads the position through it at each call, storing no
 * coordinates itself.
 */
#include "gui/interface/current_cursor_position.h"

#include "corvel/events/input.h"

namespace kovra::game::gui {

namespace {
const corvel::Input* g_cursor_input = nullptr;
}

void set_cursor_input(const corvel::Input* input)
{
    g_cursor_input = input;
}

math::Point2i current_cursor_position()
{
    return g_cursor_input ? g_cursor_input->position() : math::Point2i{};
}

}  // namespace kovra::game::gui
