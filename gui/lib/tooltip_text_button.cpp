/*
 * Lays out a text and a push button inside a tooltip frame and passes the button's activation on
 * to a callback. The constructor takes text, colour and font from the skin, and the setters for
 * text and width end in update_layout(), which derives the frame size and both positions from the
 * current sizes. The private state sits in a heap object that the button's handler points to.
 */
#include "gui/lib/tooltip_text_button.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/static_controls.h"
#include "corvel/skins/skin.h"
#include "framework/fonts/sys_font.h"

#include <algorithm>

namespace kovra::game::lib {

struct Tooltip_Text_Button::Impl {
    Tooltip_Text_Button* owner = nullptr;
    std::shared_ptr<corvel::StaticText> text;
    // Stays null when the skin supplies the font; otherwise it owns the font whose plain pointer
    // the text was given.
    std::unique_ptr<Tulo::Font> fallback_font;
    std::unique_ptr<corvel::ImageTextPushButton> button;
    int width = 0;
    std::function<void()> on_button;

    // The callback is looked up at the moment of activation, so it may be set, replaced or emptied
    // after the button was wired.
    void run_on_button() const
    {
        if (on_button)
            on_button();
    }
};

Tooltip_Text_Button::Tooltip_Text_Button(const std::string& skin_path, const corvel::AppHost* app)
    : corvel::Tooltip(skin_path, app), m(std::make_unique<Impl>())
{
    m->owner = this;
    m->button = std::make_unique<corvel::ImageTextPushButton>(this, skin_path + "/button");
    // The handler holds the heap object's address, which stays valid while the button lives
    // because that object owns the button.
    m->button->set_on_activate([impl = m.get()] { impl->run_on_button(); });
    m->text = std::make_shared<corvel::StaticText>();
    m->text->set_position({padding_left(), padding_top()});
    // Without a skin the text starts empty, in the fallback font and opaque black.
    corvel::Skin* skin = corvel::Skin::instance();
    m->text->set_text(skin ? skin->text(skin_path + "/text") : std::u16string());
    Tulo::Font* font = skin ? skin->try_font(skin_path + "/font") : nullptr;
    if (!font) {
        m->fallback_font = std::make_unique<Tulo::SysFont>("SansSerif", 14, false, false, false);
        font = m->fallback_font.get();
    }
    m->text->set_font(font);
    m->text->set_color(skin ? skin->color(skin_path + "/text") : Tulo::Color(0, 0, 0, 255));
    update_layout();
}

Tooltip_Text_Button::~Tooltip_Text_Button()
{
    // Callback, button, fallback font and text leave in that order; the text is a child and leaves
    // its parent before its font goes.
    m->on_button = nullptr;
    m->button.reset();
    m->text->detach();
    m->fallback_font.reset();
}

void Tooltip_Text_Button::set_text(const std::u16string& text)
{
    m->text->set_text(text);
    update_layout();
}

void Tooltip_Text_Button::set_width(int width)
{
    m->width = width;
    update_layout();
}

void Tooltip_Text_Button::set_on_button(std::function<void()> callback)
{
    m->on_button = std::move(callback);
}

corvel::StaticText& Tooltip_Text_Button::text() const { return *m->text; }
// After resizing the button through this reference, call update_layout(), which reads its size
// afresh.
corvel::ImageTextPushButton& Tooltip_Text_Button::button() const { return *m->button; }

void Tooltip_Text_Button::update_layout()
{
    // A call that comes before the constructor has made both parts does nothing.
    if (!m || !m->text || !m->button)
        return;
    const int l = padding_left(), t = padding_top(), r = padding_right(), b = padding_bottom();
    corvel::StaticText& text = *m->text;
    // Height 0 is a placeholder that fit_to_text() replaces once the lines are broken at this
    // width.
    text.set_dimensions({m->width != 0 ? m->width : application_width() / 3, 0});
    text.fit_to_text();
    set_content(m->text);
    text.set_position({l, t});
    const math::Dimensions2i text_size = text.dimensions();
    const math::Dimensions2i button_size = m->button->dimensions();
    const int width = std::max(button_size.width() + l + r, text_size.width() + l + r);
    // The bottom padding counts twice: once as the gap between text and button, once below the
    // button.
    const int height = text_size.height() + t + b + button_size.height() + b;
    set_dimensions({width, height});
    // Centred in the whole frame, while the text stays at the left padding even when the button is
    // the wider one.
    m->button->set_position({(width - button_size.width()) / 2, text.position().y() + text_size.height() + b});
}

}  // namespace kovra::game::lib
