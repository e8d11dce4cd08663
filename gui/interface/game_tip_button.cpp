/*
 * Switches one button between giving a tip and selling one. offers_buy decides from the game's
 * charge and a skin setting; on_press asks it at the press, while draw asks it after painting and
 * sets the pictures and the input mask for the next paint. The pictures may therefore trail the
 * real state by one frame.
 */
#include "gui/interface/game_tip_button.h"

#include "base/log/report.h"
#include "core/skin/skin_attributes.h"
#include "corvel/skins/skin.h"
#include "framework/image/memory_image.h"
#include "gui/interface/interface_desktop.h"
#include "gui/lib/text_images.h"
#include "logic/game/game.h"

namespace kovra::game::gui {

namespace {

Tulo::Image* tip_button_image(const std::string& id)
{
    corvel::Skin* skin = corvel::Skin::instance();
    return skin ? skin->try_image(id) : nullptr;
}

std::shared_ptr<Tulo::MemoryImage> tip_button_mask(Tulo::Image* image)
{
    return image ? lib::copy_image(*image) : nullptr;  // missing (reported): no mask
}

}  // namespace

bool buy_enabled()
{
    const core::SkinAttributes* skin = core::common_skin_attributes();
    return skin && skin->attribute_exist("menu/game", "tip_buy") && skin->bool_value("menu/game", "tip_buy");
}

GameTipButton::GameTipButton(corvel::Control* parent, const std::string& skin_path, InterfaceDesktop* desktop)
    : ImageTextPushButton(parent, skin_path), m_desktop(desktop)
{
    m_normal = tip_button_image(skin_path + "/normal");
    m_active = tip_button_image(skin_path + "/active");
    m_selected = tip_button_image(skin_path + "/selected");
    m_buy_normal = tip_button_image(skin_path + "/buy-normal");
    m_buy_active = tip_button_image(skin_path + "/buy-active");
    m_buy_selected = tip_button_image(skin_path + "/buy-selected");
    if (!m_normal || !m_active || !m_selected)
        report_expectation("normal.do_tip.image && active.do_tip.image && selected.do_tip.image");
    if (!m_buy_normal || !m_buy_active || !m_buy_selected)
        report_expectation("normal.buy_tip.image && active.buy_tip.image && selected.buy_tip.image");
    m_tip_mask = tip_button_mask(m_normal);
    m_buy_mask = tip_button_mask(m_buy_normal);
    set_on_activate([this] { on_press(); });
}

GameTipButton::~GameTipButton() = default;

bool GameTipButton::offers_buy() const
{
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    // Any charge below 1 counts, so 0.99 still offers a sale. Without a desktop or a game the
    // answer is no, and a press goes to the tip callback.
    return game && game->tip_charge() < 1.0f && buy_enabled();
}

void GameTipButton::on_press()
{
    // Asked afresh instead of using m_shows_buy, which is as old as the last draw. While charging
    // with buying switched off, the press still reaches the tip callback.
    if (offers_buy()) {
        if (m_desktop)
            m_desktop->offer_tip_for_sale();
    } else if (m_on_tip) {
        m_on_tip();
    }
}

void GameTipButton::draw(Tulo::Graphics* g)
{
    ImageTextPushButton::draw(g);
    m_shows_buy = offers_buy();
    set_state_image(m_shows_buy ? m_buy_normal : m_normal, state_normal);
    set_state_image(m_shows_buy ? m_buy_active : m_active, state_active);
    set_state_image(m_shows_buy ? m_buy_selected : m_selected, state_selected);
    // The mask changes together with the pictures, so the area that takes input matches the shape
    // shown.
    set_input_mask(m_shows_buy ? m_buy_mask : m_tip_mask);
}

}  // namespace kovra::game::gui
