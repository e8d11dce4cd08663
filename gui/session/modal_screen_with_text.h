#pragma once
// A modal box with a centred title line and a text block, both from the main skin. The box's
// look comes from its "type" ("menu/dialogs/" + type): the controls, fonts and colours of that
// path; an optional "background" picture at the box's own path also gives the box its size.

#include "gui/session/game_basic_screen.h"

#include "corvel/controls/string_spot.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

class ModalScreenWithText : public BasicModalScreen {
public:
    ModalScreenWithText(ScreenSystem* system, const std::string& skin_path);
    ~ModalScreenWithText() override;

    // Title from the main skin's text at path + "/@title", text from path + "/@text".
    void set_texts_from_skin(const std::string& path);
    void set_text(const std::u16string& text);
    // Centres the title across the screen at the y of the type's "/title" position.
    void layout();

    void on_screen_control_draw(Tulo::Graphics* g) override;

    [[nodiscard]] const corvel::StringSpot& title() const { return m_title; }
    [[nodiscard]] corvel::TextSpotProp& text() const { return *m_text; }
    [[nodiscard]] const std::string& screen_skin_path() const { return m_screen_skin_path; }
    // "menu/dialogs/" + the box's "type", or empty without one.
    [[nodiscard]] const std::string& screen_type_skin_path() const { return m_screen_type_skin_path; }
    [[nodiscard]] const std::shared_ptr<Tulo::Image>& background() const { return m_background; }

    // "menu/dialogs/" + the "type" at the path when the main skin has one there, else the path.
    [[nodiscard]] static std::string type_skin_path(const std::string& path);
    // "menu/dialogs/" + the "type" at the path when it is not empty, else empty.
    [[nodiscard]] static std::string screen_type_skin_path(const std::string& path);

private:
    std::shared_ptr<Tulo::Image> m_background;
    corvel::StringSpot m_title;
    std::unique_ptr<corvel::TextSpotProp> m_text;
    std::string m_screen_skin_path;
    std::string m_screen_type_skin_path;
};

}  // namespace kovra::game::gui
