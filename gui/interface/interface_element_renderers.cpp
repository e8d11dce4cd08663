/*
 * Paints one picture at a fixed position, asking an optional callback at each draw whether to show
 * it.
 */
#include "gui/interface/interface_element_renderers.h"

#include "framework/image/graphics.h"

namespace kovra::game::gui {

InterfaceUpper::InterfaceUpper(DesktopContext* desktop, std::int32_t plane_index, std::int32_t level,
                               std::shared_ptr<Tulo::Image> image, math::Point2<int> position,
                               std::function<bool()> is_shown)
    : InterfaceElementBasicRenderer(desktop, plane_index, level), m_image(std::move(image)), m_position(position),
      m_is_shown(std::move(is_shown))
{
}

// An empty callback is tested before the call, since calling an empty std::function throws
// std::bad_function_call.
void InterfaceUpper::draw(Tulo::Graphics* g)
{
    if (g && m_image && (!m_is_shown || m_is_shown()))
        g->DrawImage(m_image.get(), m_position.x(), m_position.y());
}

}  // namespace kovra::game::gui
