/*
 * Fills passive controls from the skin and hands their content to a drawing spot, whose size must
 * follow the control's; the filled rectangle has no spot and paints itself. Text and image
 * constructors given a path read the skin at once, and with an empty path or no skin instance they
 * leave the defaults in place. The typewriter effect is a small clock: start_reveal arms it, the
 * owner's calls to advance_reveal move it on, and set_text starts it over.
 */
#include "corvel/controls/static_controls.h"

#include "corvel/skins/skin.h"

#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/widgets/widget.h"

#include "base/log/log.h"

namespace kovra::corvel {

StaticText::StaticText() = default;
StaticText::StaticText(Control* parent) : BasicStatic(parent, std::string()) {}
StaticText::StaticText(const std::string& skin_path) : BasicStatic(skin_path) { read_skin(); }
StaticText::StaticText(Control* parent, const std::string& skin_path) : BasicStatic(parent, skin_path) { read_skin(); }

void StaticText::read_skin()
{
    Skin* skin = Skin::instance();
    const std::string& path = skin_path();
    if (path.empty() || !skin)
        return;
    const math::Dimensions2i size = skin->dimensions(path);
    m_spot.set_dimensions(size);
    set_dimensions(size);
    m_spot.set_text(skin->text(path));
    Tulo::Font* font = skin->font_at(path + "/font");
    if (!font)
        font = skin->try_font(path + "/font");
    m_spot.set_font(font);
    m_spot.set_color(skin->color(path));
}

void StaticText::set_text(const std::u16string& text)
{
    m_spot.set_text(text);
    restart_reveal();
}

void StaticText::fit_to_text()
{
    m_spot.set_dimensions(dimensions());
    m_spot.fit_to_text();
    set_dimensions(m_spot.dimensions());
}

void StaticText::start_reveal(int step, float period)
{
    // advance_reveal loops on m_period and divides by it, so a period that is not positive must
    // leave this flag off.
    m_revealing = period > 0.0f;
    m_step = step;
    m_period = period;
    restart_reveal();
}

void StaticText::restart_reveal()
{
    if (!m_revealing)
        return;
    m_time = 0.0f;
    m_fraction = 0.0f;
    m_revealed = 0;
    m_tail = m_step;
    m_spot.set_fading_chars(m_tail, 0.0f);
    m_spot.set_visible_chars(0);
}

void StaticText::advance_reveal(float seconds)
{
    if (!m_revealing)
        return;
    m_time += seconds;
    // A long step can cross several periods: with step 2 and period 0.5, advancing 1.2 from the
    // start shows 4 characters and leaves 0.2 / 0.5 = 0.4 as the fade of the next 2.
    while (m_time > m_period) {
        m_time -= m_period;
        m_revealed += m_step;
    }
    m_fraction = m_time / m_period;
    m_spot.set_visible_chars(m_revealed);
    m_spot.set_fading_chars(m_tail, m_fraction);
}

StaticImage::StaticImage(const std::string& image_path) : BasicStatic(image_path), m_image_path(image_path)
{
    load_image();
}

StaticImage::StaticImage(Control* parent) : BasicStatic(parent, std::string()) {}

StaticImage::StaticImage(Control* parent, const std::string& image_path)
    : BasicStatic(parent, image_path), m_image_path(image_path)
{
    load_image();
}

void StaticImage::load_image()
{
    Skin* skin = Skin::instance();
    if (m_image_path.empty() || !skin)
        return;
    m_file_image = skin->image_at(m_image_path);
    Tulo::Image* image = m_file_image ? m_file_image.get() : skin->try_image(m_image_path);
    if (!image)
        error_log << "The picture of \"" << m_image_path << "\" is missing (no file at \""
                  << skin->image_path(m_image_path) << "\" and no image resource of that id); nothing is drawn"
                  << std::endl;
    m_spot.set_image(image);
    // A size set inside the base constructor cannot reach this class's on_dimensions_changed,
    // because virtual calls made there stop at the base, so the spot is given the size here.
    m_spot.set_dimensions(dimensions());
}

void StaticImage::set_image(Tulo::Image* image)
{
    m_spot.set_image(image);
    // A null image empties the spot but leaves the control at its last size.
    if (image)
        set_dimensions({image->GetWidth(), image->GetHeight()});
}

void StaticImage::on_dimensions_changed()
{
    Control::on_dimensions_changed();
    m_spot.set_dimensions(dimensions());
}

void StaticFillRect::set_color(const Tulo::Color& color)
{
    m_color = color;
    widget()->InvalidateTree();
}

void StaticFillRect::set_rect(const Tulo::Rect& rect)
{
    m_rect = rect;
    set_dimensions({rect.width, rect.height});
    widget()->InvalidateTree();
}

void StaticFillRect::draw(Tulo::Graphics* g)
{
    g->SetDrawMode(Tulo::DrawMode::normal);
    g->SetColor(m_color);
    // Without the clip the fill can pass the control's edge: a rect at (5, 5) of 10 x 10 gives a
    // 10 x 10 control but paints up to 15.
    g->ClearClipRect();
    g->FillRect(m_rect);
}

}  // namespace kovra::corvel
