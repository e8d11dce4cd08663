#pragma once
// The box asking for a new player's name. The name is kept as the profiles keep names: 8-bit
// in the program's code page, so the field takes only characters that code page has. "/ok" is
// on while the name is neither empty nor taken (byte for byte: another letter case is another
// name); a character the code page lacks is refused with the line "/refused" under the field,
// shown until the name changes. "/ok" and Enter hand the name to the owner, "/cancel" and
// Escape hand it the empty name when the box may be cancelled. The owner pops the box.

#include "gui/session/game_basic_screen.h"

#include "corvel/controls/edit_box.h"
#include "corvel/controls/text_spot.h"
#include "core/core_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {
class ImageTextPushButton;
class PushScreenEffect;
}  // namespace kovra::corvel

namespace kovra::game::gui {

// An edit field that refuses what a name in the 8-bit code page could not keep, and says so.
class PlayerNameEditBox final : public corvel::EditBox {
public:
    using corvel::EditBox::EditBox;
    [[nodiscard]] bool filter_char(char16_t ch) override;
    [[nodiscard]] bool filter_text(const std::u16string& text) override;
    // Called for each refused character or pasted text.
    void set_refused_callback(std::function<void()> callback) { m_on_refused = std::move(callback); }

private:
    bool refused();

    std::function<void()> m_on_refused;
};

class NewPlayerScreen : public BasicModalScreen {
public:
    // may_cancel false: "/ok" stands alone in the middle, Escape does nothing.
    NewPlayerScreen(ScreenSystem* system, bool may_cancel);
    ~NewPlayerScreen() override;

    void set_callback(std::function<void(const std::string&)> callback) { m_callback = std::move(callback); }

    // The base step, then the field takes the keyboard.
    void on_activated() override;
    void on_forward() override;
    void on_back() override;
    // The base drawing, then the prompt.
    void on_screen_control_draw(Tulo::Graphics* g) override;
    [[nodiscard]] corvel::PushScreenEffect* push_screen_effect() override { return m_effect.get(); }

    // The field's text in the profiles' code page.
    [[nodiscard]] std::string name() const;
    // Not empty and no profile has exactly this name.
    [[nodiscard]] bool is_name_acceptable() const;

    [[nodiscard]] PlayerNameEditBox& edit() const { return *m_edit; }
    [[nodiscard]] corvel::ImageTextPushButton& ok_button() const { return *m_ok; }
    [[nodiscard]] corvel::ImageTextPushButton& cancel_button() const { return *m_cancel; }
    [[nodiscard]] const corvel::TextSpot& prompt() const { return m_prompt; }
    [[nodiscard]] const corvel::TextSpot& refusal() const { return m_refusal; }

private:
    void check_name();
    [[nodiscard]] core::Profiles* profiles() const;

    std::unique_ptr<PlayerNameEditBox> m_edit;
    std::unique_ptr<corvel::ImageTextPushButton> m_ok;
    std::unique_ptr<corvel::ImageTextPushButton> m_cancel;
    corvel::TextSpot m_prompt;
    corvel::TextSpot m_refusal;
    std::u16string m_refused_at;  // the text when a character was refused
    std::function<void(const std::string&)> m_callback;
    bool m_may_cancel;
    std::unique_ptr<corvel::PushScreenEffect> m_effect;
};

}  // namespace kovra::game::gui
