#pragma once
// The tip button of the play screen: with the tip charged a press asks for a tip; while it is
// charging and tips may be bought, it shows its "buy" pictures and a press offers a tip for sale.

#include "corvel/controls/image_text_push_button.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::game::gui {

class InterfaceDesktop;

class GameTipButton final : public corvel::ImageTextPushButton {
public:
    GameTipButton(corvel::Control* parent, const std::string& skin_path, InterfaceDesktop* desktop);
    ~GameTipButton() override;

    void set_on_tip(std::function<void()> on_tip) { m_on_tip = std::move(on_tip); }
    // Draws as usual, then picks the pictures of the next frame by the charge.
    void draw(Tulo::Graphics* g) override;
    // Its drawing picks the next frame's pictures, so it is drawn every frame.
    [[nodiscard]] bool keeps_picture() const override { return false; }
    // What an activation does: a tip, or the offer to buy one.
    void on_press();
    // The pictures of the last draw are the buy pictures.
    [[nodiscard]] bool shows_buy() const { return m_shows_buy; }

private:
    [[nodiscard]] bool offers_buy() const;

    InterfaceDesktop* m_desktop = nullptr;
    std::function<void()> m_on_tip;
    Tulo::Image* m_normal = nullptr;
    Tulo::Image* m_buy_normal = nullptr;
    Tulo::Image* m_active = nullptr;
    Tulo::Image* m_buy_active = nullptr;
    Tulo::Image* m_selected = nullptr;
    Tulo::Image* m_buy_selected = nullptr;
    std::shared_ptr<Tulo::MemoryImage> m_tip_mask;
    std::shared_ptr<Tulo::MemoryImage> m_buy_mask;
    bool m_shows_buy = false;
};

// The common skin allows buying tips ("menu/game" "tip_buy" true).
[[nodiscard]] bool buy_enabled();

}  // namespace kovra::game::gui
