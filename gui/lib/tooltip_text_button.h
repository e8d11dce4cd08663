#pragma once
// A framed tooltip holding a text and, below it, a push button: a person of a level gives its
// task through one and the player answers with the button.

#include "corvel/controls/tooltip.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {
class ImageTextPushButton;
class StaticText;
}  // namespace kovra::corvel

namespace kovra::game::lib {

class Tooltip_Text_Button : public corvel::Tooltip {
public:
    // Frame from the skin path P, the button from P + "/button", the text, its colour and font
    // from P + "/text" and P + "/font" of the main skin ("SansSerif" 14 when the font is missing).
    // The application (none: null) gives the default wrapping width.
    explicit Tooltip_Text_Button(const std::string& skin_path, const corvel::AppHost* app = nullptr);
    ~Tooltip_Text_Button() override;

    void set_text(const std::u16string& text);
    // Wrapping width of the text; 0: a third of the application's width.
    void set_width(int width);
    // Text at the padding, the button centred under it; the tooltip sized around both.
    void update_layout() override;
    void set_on_button(std::function<void()> callback);

    [[nodiscard]] corvel::StaticText& text() const;
    [[nodiscard]] corvel::ImageTextPushButton& button() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::game::lib
