/*
 * Shows a modal box with a title and a text whose look can be shared between dialogs. A "type"
 * attribute at the dialog's skin path names an entry under "menu/dialogs/", which supplies the
 * fonts, the colours and the title's height, while the words and an optional background come from
 * the dialog's own path. Each change of the words ends in layout(), which centres the title again.
 */
#include "gui/session/modal_screen_with_text.h"

#include "corvel/controls/text_spot_prop.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "framework/image/image.h"

#include "base/properties/property_manager_registry.h"
#include "base/log/report.h"

namespace kovra::game::gui {

namespace {

constexpr const char* kDialogsPath = "menu/dialogs/";

std::string dialog_type(const std::string& path)
{
    std::string type;
    if (corvel::Skin* skin = corvel::Skin::instance())
        (void)skin->try_string_value(path, "type", type);
    return type;
}

bool has_type(const std::string& path)
{
    corvel::Skin* skin = corvel::Skin::instance();
    return skin && skin->attribute_exist(path, "type");
}

}  // namespace

std::string ModalScreenWithText::type_skin_path(const std::string& path)
{
    // Runs before the base class is built, so it must not touch the object. With type "confirm"
    // the base gets "menu/dialogs/confirm"; a dialog without a type is its own skin.
    return has_type(path) ? kDialogsPath + dialog_type(path) : path;
}

std::string ModalScreenWithText::screen_type_skin_path(const std::string& path)
{
    const std::string type = dialog_type(path);
    // The empty result tells the constructor that there is no shared look to apply.
    return type.empty() ? std::string() : kDialogsPath + type;
}

ModalScreenWithText::ModalScreenWithText(ScreenSystem* system, const std::string& skin_path)
    : BasicModalScreen(system, type_skin_path(skin_path)),
      m_text(std::make_unique<corvel::TextSpotProp>(&control(), skin_path + "/text", std::string(),
                                                    corvel::lang_property_manager_id)),
      m_screen_skin_path(skin_path), m_screen_type_skin_path(screen_type_skin_path(skin_path))
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (!skin)
        return;
    if (!m_screen_type_skin_path.empty()) {
        const std::string& t = m_screen_type_skin_path;
        // The fonts are set before the words, because set_texts_from_skin ends in layout(), which
        // measures the title.
        m_title.set_font(skin->font_at(t + "/title/font"));
        m_text->text_spot()->set_font(skin->font_at(t + "/text/font"));
        m_title.set_color(skin->color(t + "/title"));
        m_text->text_spot()->set_color(skin->color(t + "/text"));
        set_texts_from_skin(skin_path);
    }
    if (skin->attribute_exist(skin_path, "background")) {
        // The control is given a raw pointer, so m_background has to keep the image. The box then
        // takes the size of one cel of it.
        m_background = skin->get_image(skin->string_value(skin_path, "background"));
        if (m_background) {
            control().set_background_image(m_background.get());
            control().set_dimensions({m_background->GetCelWidth(), m_background->GetCelHeight()});
        }
    }
}

ModalScreenWithText::~ModalScreenWithText() = default;

void ModalScreenWithText::set_texts_from_skin(const std::string& path)
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (!skin)
        return;
    // The path may differ from the dialog's own; the title's height still comes from the type's
    // entry.
    m_title.set_text(skin->text(path + "/@title"));
    m_text->text_spot()->set_text(skin->text(path + "/@text"));
    layout();
}

void ModalScreenWithText::set_text(const std::u16string& text)
{
    m_text->text_spot()->set_text(text);
    layout();
}

void ModalScreenWithText::layout()
{
    // Both paths are expected to be filled, so this and its callers are meant for dialogs that
    // have a type.
    KOVRA_EXPECT(!m_screen_skin_path.empty());
    KOVRA_EXPECT(!m_screen_type_skin_path.empty());
    corvel::Skin* skin = corvel::Skin::instance();
    const int y = skin ? skin->position(m_screen_type_skin_path + "/title").y() : 0;
    // A title 120 wide in a box of 400 starts at 140. One of 460 starts at -30 and sticks out
    // equally on both sides.
    const int x = (dimensions().width() - m_title.text_size().width()) / 2;
    m_title.set_position({x, y});
    m_text->text_spot()->set_alignment(1);
    m_title.set_dimensions(m_title.text_size());
}

void ModalScreenWithText::on_screen_control_draw(Tulo::Graphics* g)
{
    BasicModalScreen::on_screen_control_draw(g);
    // The title and text are drawn after the base, so they lie over the background.
    m_title.draw_if_visible(g);
    if (corvel::TextSpot* text = m_text->text_spot())
        text->draw_if_visible(g);
}

}  // namespace kovra::game::gui
