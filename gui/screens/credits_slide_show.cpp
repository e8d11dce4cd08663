/*
 * Shows numbered pictures with captions in turn, blending each new one with the one before. The
 * constructor loads the pictures and draws each caption once into an image, so m_slides and
 * m_captions have equal length and share an index. update() then drives the fade and the slide
 * clock, and draw() uses the resulting alpha for both slides. With no slides both return at once.
 */
#include "gui/screens/credits_slide_show.h"

#include "gui/screens/skin_font.h"

#include "corvel/controls/text_spot.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "base/log/report.h"

#include <algorithm>

namespace kovra::game::gui {

CreditsSlideShow::CreditsSlideShow(const std::string& skin_path)
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (!KOVRA_EXPECT(skin) || !skin->attribute_exist(skin_path, "slide_time"))
        return;
    m_images_dir = skin->string_value(skin_path, "images_dir");
    m_alpha_inc_time = skin->float_value(skin_path, "alpha_inc_time");
    m_slide_time = skin->float_value(skin_path, "slide_time");
    m_image_position = skin->position(skin_path + "/image");
    const std::string text_path = skin_path + "/text";
    m_text_rect = math::Rect2i(skin->position(text_path), skin->dimensions(text_path));
    const int text_width = m_text_rect.right() - m_text_rect.left();
    const int text_height = m_text_rect.bottom() - m_text_rect.top();
    Tulo::Font* font = skin_font(*skin, text_path);
    // The first number without a picture ends the show: with slides 0, 1 and 3, slide 3 is not
    // reached.
    for (int i = 0;; ++i) {
        const std::string index = std::to_string(i);
        auto picture = m_cache.image(m_images_dir + "/slide" + index);
        if (!picture)
            break;
        m_slides.push_back(std::move(picture));

        corvel::TextSpot spot;
        spot.set_color(skin->color(text_path));
        spot.set_font(font);
        spot.set_alignment(1);
        spot.set_split_long_words(false);
        spot.set_text(skin->text(skin_path + "/slide" + index));
        spot.set_dimensions({text_width, text_height});
        auto caption = std::make_shared<Tulo::MemoryImage>(nullptr);
        // A text area without size in the skin still gives an image of one pixel.
        caption->SetSize(std::max(text_width, 1), std::max(text_height, 1));
        caption->ClearToTransparent();
        Tulo::Graphics g(caption.get());
        spot.draw(&g);
        caption->MarkBitsChanged();
        m_captions.push_back(std::move(caption));
    }
}

// With a fade time of 2 seconds a step of 0.1 adds 12.75 to the alpha, up to 255.
void CreditsSlideShow::update(float dt)
{
    if (m_slides.empty())
        return;
    // No fade time: the slide is shown at once.
    m_slide_alpha = m_alpha_inc_time > 0 ? std::min(m_slide_alpha + dt * 255 / m_alpha_inc_time, 255.0f) : 255.0f;
    m_slide_clock += dt;
    if (m_slide_clock > m_slide_time) {
        m_previous = m_current;
        m_current = (m_current + 1) % static_cast<int>(m_slides.size());
        m_slide_clock = 0;
        // The fade has to fit into the slide time, so the alpha is checked here before it is reset
        // for the next slide.
        KOVRA_EXPECT(m_slide_alpha == 255);
        m_slide_alpha = 0;
    }
}

void CreditsSlideShow::draw_slide(Tulo::Graphics& g, int index, int alpha)
{
    const auto& picture = m_slides[static_cast<std::size_t>(index)];
    const auto& caption = m_captions[static_cast<std::size_t>(index)];
    g.PushState();
    g.SetColor(Tulo::Color(255, 255, 255, alpha));
    g.SetTintImages(true);
    if (KOVRA_EXPECT(picture))
        g.DrawImage(picture.get(), m_image_position.x(), m_image_position.y());
    if (KOVRA_EXPECT(caption)) {
        // Centres the caption on the text rectangle: edges 100 and 300 with a caption 200 wide
        // give x = 100.
        const int x = (m_text_rect.left() + m_text_rect.right()) / 2 - caption->GetWidth() / 2;
        const int y = (m_text_rect.top() + m_text_rect.bottom()) / 2 - caption->GetHeight() / 2;
        g.DrawImage(caption.get(), x, y);
    }
    g.PopState();
}

void CreditsSlideShow::draw(Tulo::Graphics& g)
{
    if (m_slides.empty())
        return;
    const int alpha = static_cast<int>(m_slide_alpha);
    // m_previous is -1 until the first change, so the first slide fades in alone. Later an alpha
    // of 100 draws the old slide at 155, and at 255 the old slide is skipped.
    if (m_previous >= 0 && m_previous < static_cast<int>(m_slides.size()) && m_slide_alpha < 255)
        draw_slide(g, m_previous, 255 - alpha);
    draw_slide(g, m_current, alpha);
}

}  // namespace kovra::game::gui
