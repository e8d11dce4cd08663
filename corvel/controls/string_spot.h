#pragma once
// A spot that shows one line of text: the line is rendered once into a cached picture (with a
// 10-pixel margin on each side) and that picture is drawn, plainly or rotated. A new text, font
// or colour renders it again at the next draw; the owner sizes the spot (normally text_size).

#include "corvel/controls/basic_spot.h"

#include "framework/image/color.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::corvel {

class StringSpot : public BasicSpot {
public:
    StringSpot();
    ~StringSpot() override;

    void set_text(const std::u16string& text);
    [[nodiscard]] const std::u16string& text() const { return m_text; }
    // Not owned.
    void set_font(Tulo::Font* font);
    [[nodiscard]] Tulo::Font* font() const { return m_font; }
    void set_color(const Tulo::Color& color);
    [[nodiscard]] const Tulo::Color& color() const { return m_color; }
    // Radians about the picture's centre; the cache stays.
    void set_angle(float radians) { m_angle = radians; }
    // The picture's middle stands at the spot's left edge from now on.
    void center() { m_centered = true; }
    [[nodiscard]] bool is_centered() const { return m_centered; }
    // (string width + 20, font height); (0, 0) without a font or text.
    [[nodiscard]] math::Dimensions2i text_size() const { return m_text_size; }

    void draw(Tulo::Graphics* g) override;

private:
    void text_changed();

    std::u16string m_text;
    Tulo::Font* m_font = nullptr;
    Tulo::Color m_color{0, 0, 0, 255};
    bool m_centered = false;
    float m_angle = 0.0f;
    std::unique_ptr<Tulo::MemoryImage> m_cache;
    math::Dimensions2i m_text_size;
};

}  // namespace kovra::corvel
