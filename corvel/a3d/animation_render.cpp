/*
 * Passes drawing and pixel requests on to an animation at the stored time; without one, nothing is
 * drawn and pixels are 0.
 */
#include "corvel/a3d/animation_render.h"

#include "corvel/a3d/animation.h"

namespace kovra::corvel::a3d {

void AnimationRender::render(Tulo::Graphics* g, float x, float y)
{
    if (m_animation)
        m_animation->render(g, x, y, m_time);
}

std::uint32_t AnimationRender::get_pixel(math::Point2<int> p)
{
    return m_animation ? m_animation->get_pixel(p, m_time) : 0;
}

}  // namespace kovra::corvel::a3d
