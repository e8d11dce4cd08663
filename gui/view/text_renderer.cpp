/*
 * Moves and fades the text in update and draws it from that state in draw, while a callback
 * registered on construction tells the level whether to wait for it.
 */
#include "gui/view/text_renderer.h"

#include "framework/image/draw_mode.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "gui/view/effect_renderer.h"

namespace kovra::game::gui {

TextRenderer::TextRenderer(DesktopContext* desktop, std::vector<std::u16string> lines, math::Point2<float> position,
                           Tulo::Font* font, const Tulo::Color& colour)
    : BasicGameRenderer(desktop, 900000000),
      m_lines(std::move(lines)),
      m_position(position),
      m_colour(colour),
      m_font(font)
{
    hold_level_completion(desktop, m_client, [this] { return !m_ignore_effects_query; });
}

void TextRenderer::update(float dt)
{
    m_life -= dt;
    // The speed is negative: 255 - 85 * 3 reaches 0 just as the three seconds of life run out.
    m_alpha += alpha_speed * dt;
    m_position = {m_position.x() + drift.x() * dt, m_position.y() + drift.y() * dt};
}

void TextRenderer::draw(Tulo::Graphics* g)
{
    if (!g || !m_font)
        return;
    g->SetDrawMode(Tulo::DrawMode::normal);
    g->SetFont(m_font);
    g->SetColor(Tulo::Color(m_colour.GetRed(), m_colour.GetGreen(), m_colour.GetBlue(), static_cast<int>(m_alpha)));
    float y = m_position.y();
    // Goes from the last line upwards, since the position belongs to the last line. With y = 100
    // and a font height of 20, three lines land at 100, 80 and 60.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        const float w = static_cast<float>(m_font->TextWidth(*it));
        g->DrawString(*it, static_cast<int>(m_position.x() - w * 0.5f), static_cast<int>(y));
        y -= static_cast<float>(m_font->GetHeight());
    }
}

}  // namespace kovra::game::gui
