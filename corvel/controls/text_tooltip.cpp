/*
 * Shows a piece of text in a tooltip frame, sized to the text wrapped at a given width. The text
 * control is handed to the base as its content, and each change of text, margins or wrap width
 * runs the whole layout again. Text and font come from the skin when it has them, with the given
 * text and a system font as substitutes. A press inside the tooltip runs the click callback, if
 * one is set.
 */
#include "corvel/controls/tooltip.h"

#include "corvel/controls/static_controls.h"
#include "corvel/skins/skin.h"

#include "framework/fonts/sys_font.h"

#include "base/log/log.h"
#include "base/xml/xml_text.h"

namespace kovra::corvel {

struct TextTooltip::Impl_ {
    std::shared_ptr<StaticText> text = std::make_shared<StaticText>();
    // Filled only when the skin has no font for this tooltip; the text then holds a raw pointer to
    // it.
    std::unique_ptr<Tulo::Font> fallback_font;
    int margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
    // 0 stands for a third of the application's width.
    int wrap_width = 0;
    std::function<void()> on_click;
};

namespace {

std::u16string tooltip_text(Skin* skin, const std::string& path, const std::u16string& text)
{
    if (!skin)
        return text;
    // An empty text asks for the skin's own text under the tooltip's path. Any other text is first
    // tried as a skin path and is shown literally when no such element exists.
    if (text.empty())
        return skin->text(path + "/text");
    const std::string key = xml::to_ansi(text, Tulo::XMLEncoding::Utf16);
    return skin->element_exists(key) ? skin->text(key) : text;
}

}  // namespace

TextTooltip::TextTooltip(const std::string& skin_path, const std::u16string& text, const AppHost* app)
    : Tooltip(skin_path, app), m(std::make_unique<Impl_>())
{
    m->text->set_position({padding_left(), padding_top()});
    Skin* skin = Skin::instance();
    m->text->set_text(tooltip_text(skin, skin_path, text));
    // The font has to be set before update_layout(), which measures the text.
    m->text->set_font(tooltip_font(skin_path, m->fallback_font));
    m->text->set_color(skin ? skin->color(skin_path + "/text") : Tulo::Color(0, 0, 0, 255));
    update_layout();
}

TextTooltip::~TextTooltip()
{
    // The text is a child: it leaves before its font goes.
    m->text->detach();
}

Tulo::Font* tooltip_font(const std::string& skin_path, std::unique_ptr<Tulo::Font>& fallback)
{
    const std::string font_id = skin_path + "/font";
    Skin* skin = Skin::instance();
    if (Tulo::Font* font = skin ? skin->try_font(font_id) : nullptr)
        return font;
    // A missing font is no reason to stop: the system's sans-serif stands in.
    error_log << "The tooltip font \"" << font_id << "\" is missing; a system font is used" << std::endl;
    // The caller owns the substitute through fallback, so the returned pointer is good only as
    // long as that stays unchanged.
    fallback = std::make_unique<Tulo::SysFont>("SansSerif", 14, false, false, false);
    return fallback.get();
}

std::shared_ptr<TextTooltip> make_text_tooltip(const std::string& skin_path, const std::u16string& text,
                                               const AppHost* app)
{
    return std::make_shared<TextTooltip>(skin_path, text, app);
}

void TextTooltip::set_text(const std::u16string& text)
{
    // Shown as given: the skin lookup done by the constructor is not repeated here.
    m->text->set_text(text);
    update_layout();
}

void TextTooltip::set_margins(int left, int top, int right, int bottom)
{
    m->margin_left = left;
    m->margin_top = top;
    m->margin_right = right;
    m->margin_bottom = bottom;
    update_layout();
}

void TextTooltip::set_wrap_width(int width)
{
    m->wrap_width = width;
    update_layout();
}

Tulo::Font* TextTooltip::font() const { return m->text->text_spot().font(); }
StaticText& TextTooltip::text() const { return *m->text; }
void TextTooltip::set_on_click(std::function<void()> callback) { m->on_click = std::move(callback); }

void TextTooltip::update_layout()
{
    StaticText& text = *m->text;
    // Only the width matters here, as the limit for wrapping; fit_to_text() then replaces both
    // sizes. With no wrap width and an application 1200 wide, lines wrap at 400.
    text.set_dimensions({m->wrap_width != 0 ? m->wrap_width : application_width() / 3, 0});
    text.fit_to_text();
    // The base lays out with the padding alone, so the position and size with margins must be set
    // after this call or they would be overwritten.
    set_content(m->text);
    const int left = padding_left() + m->margin_left;
    const int top = padding_top() + m->margin_top;
    const int right = padding_right() + m->margin_right;
    const int bottom = padding_bottom() + m->margin_bottom;
    text.set_position({left, top});
    const math::Dimensions2i size = text.dimensions();
    // With padding 10 and margin 2 on both sides, a text 100 wide sits at x 12 in a tooltip 124
    // wide.
    set_dimensions({left + size.width() + right, top + size.height() + bottom});
}

EventAccepted TextTooltip::accepts(const events::Event& event)
{
    return event.kind() == EventKind::select_press;
}

EventHandled TextTooltip::handle(const events::Event& event)
{
    const auto* press = event.as<SelectPressEvent>();
    // A press that already has an owner is passed over, and so is one outside the tooltip;
    // returning false leaves it unhandled.
    if (!press || press->owner() || !m->on_click || !contains(press->position()))
        return false;
    m->on_click();
    return true;
}

}  // namespace kovra::corvel
