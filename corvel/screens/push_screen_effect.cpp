/*
 * Forwards drawing to the effect, first marking that a draw happened.
 */
#include "corvel/screens/push_screen_effect.h"

namespace kovra::corvel {

void PushScreenEffectControl::draw(Tulo::Graphics* g)
{
    if (!m_effect)
        return;
    m_drawn = true;
    m_effect->on_draw(g);
}

}  // namespace kovra::corvel
