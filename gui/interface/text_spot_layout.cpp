#include "gui/interface/text_spot_layout.h"

#include "corvel/controls/text_spot.h"

#include <memory>

namespace kovra::game::gui {

namespace {

class TextSpotLaidOut final : public lib::LaidOutText {
public:
    TextSpotLaidOut(const std::u16string& text, const lib::TextLook& look)
    {
        m_spot.set_split_long_words(look.split_long_words);
        m_spot.set_position({0, 0});
        m_spot.set_dimensions({look.width, 0});
        m_spot.set_color(look.color);
        m_spot.set_font(look.font);
        m_spot.set_alignment(1);
        m_spot.set_text(text);
        (void)m_spot.line_count();  // lays the text out at the look's width
    }
    math::Dimensions2<int> extent() const override { return m_spot.extent(); }
    int lines_count() const override { return m_spot.line_count(); }
    std::u16string line_text(int i) const override { return m_spot.line_text(i); }
    math::Point2<int> line_offset(int i) const override { return m_spot.line_offset(i); }
    // Drawn in a spot of the text's own width, so the centred lines land inside the extent.
    void draw(Tulo::Graphics& g) const override
    {
        m_spot.fit_to_text();
        m_spot.draw(&g);
    }

private:
    // The spot lays out lazily on reading, so even the readers change it.
    mutable corvel::TextSpot m_spot;
};

}  // namespace

lib::TextLayouter text_spot_layouter()
{
    return [](const std::u16string& text, const lib::TextLook& look) -> std::shared_ptr<lib::LaidOutText> {
        return std::make_shared<TextSpotLaidOut>(text, look);
    };
}

}  // namespace kovra::game::gui
