/*
 * Draws a line of text from an off-screen picture that is built on demand. The setters store their
 * value and drop the picture, and draw makes a new one when it finds none. The measured size is
 * refreshed as soon as the text or font changes, so the owner can size the spot before the first
 * draw.
 */
#include "corvel/controls/string_spot.h"

#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <algorithm>

namespace kovra::corvel {

namespace {

constexpr int kMargin = 10;

}  // namespace

StringSpot::StringSpot() = default;
StringSpot::~StringSpot() = default;

void StringSpot::set_text(const std::u16string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    text_changed();
}

void StringSpot::set_font(Tulo::Font* font)
{
    if (font == m_font)
        return;
    m_font = font;
    text_changed();
}

void StringSpot::set_color(const Tulo::Color& color)
{
    m_color = color;
    m_cache.reset();
}

void StringSpot::text_changed()
{
    m_text_size = (!m_font || m_text.empty()) ? math::Dimensions2i()
                                              : math::Dimensions2i(m_font->TextWidth(m_text) + 2 * kMargin,
                                                                   m_font->GetHeight());
    m_cache.reset();
}

void StringSpot::draw(Tulo::Graphics* g)
{
    if (m_text.empty() || !m_font)
        return;
    if (!m_cache) {
        m_cache = std::make_unique<Tulo::MemoryImage>();
        m_cache->SetSize(m_text_size.width(), m_text_size.height());
        Tulo::Graphics on_cache(m_cache.get());
        m_font->DrawText(&on_cache, kMargin, m_font->GetAscent(), m_text, m_color,
                         Tulo::Rect{0, 0, m_font->TextWidth(m_text), m_font->GetHeight()});
    }
    // The spot's width cuts the picture on the right: a 32-pixel picture in a 20-pixel spot shows
    // its first 20 columns, and centring then shifts it left by 10.
    const Tulo::Rect part{0, 0, std::min(m_cache->GetWidth(), dimensions().width()), m_cache->GetHeight()};
    int x = rect().left();
    if (m_centered)
        x -= part.width / 2;
    // The rotated branch passes no source part, so there the whole picture is drawn whatever the
    // spot's width.
    if (m_angle == 0.0f)
        g->DrawImage(m_cache.get(), x, rect().top(), part);
    else
        g->DrawImageRotated(m_cache.get(), x, rect().top(), m_angle, m_cache->GetWidth() / 2,
                            m_cache->GetHeight() / 2, nullptr);
}

}  // namespace kovra::corvel
