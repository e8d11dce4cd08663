#pragma once
// The boxes that sell something for the player's score, the game's money: a full charge of the
// hint during a level (TipBuyScreen) and a trophy in the trophy room (TrophyBuyScreen). Each
// names the price in its question ("%cost%" in the text) and leaves "/ok" off while the player
// cannot pay. Both pop themselves on either answer.

#include "gui/menus/modal_box.h"
#include "gui/view/obj_visuals_cache.h"

#include "core/skin/trophy.h"
#include "core/core_fwd.h"
#include "corvel/corvel_fwd.h"
#include "logic/logic_fwd.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kovra::game::gui {

// Sells the hint's charge for the current level's score. The game and the player outlive the box.
class TipBuyScreen : public ModalBox {
public:
    TipBuyScreen(ScreenSystem* system, logic::Game& game, std::shared_ptr<core::CampaignPlayer> player);
    ~TipBuyScreen() override;

    // Buys when the level's score (read now) still covers the price: the score goes down by it
    // and the hint is charged full. Pops the box either way.
    void on_forward() override;
    void on_back() override { request_pop(); }
    [[nodiscard]] corvel::PushScreenEffect* push_screen_effect() override { return m_effect.get(); }

    [[nodiscard]] std::int32_t price() const { return m_price; }

private:
    [[nodiscard]] std::int32_t money() const;

    logic::Game& m_game;
    std::shared_ptr<core::CampaignPlayer> m_player;
    std::int32_t m_price = 0;
    std::unique_ptr<corvel::PushScreenEffect> m_effect;
};

// Offers a trophy for the total score: "/ok" hands the trophy to the owner, which checks the
// money again, takes it and places the trophy. The trophy's icon stands at the root's "/icon".
class TrophyBuyScreen : public ModalBox {
public:
    // The player is the one logged in now.
    TrophyBuyScreen(ScreenSystem* system, const core::Trophy& trophy);
    ~TrophyBuyScreen() override;

    void set_callback(std::function<void(const core::Trophy&)> callback) { m_callback = std::move(callback); }

    void on_forward() override;
    void on_back() override { request_pop(); }
    // The text box, then the icon ("data/gui/trophy/icons/" + its file name) when it loads.
    void on_screen_control_draw(Tulo::Graphics* g) override;
    [[nodiscard]] corvel::PushScreenEffect* push_screen_effect() override { return m_effect.get(); }

    [[nodiscard]] const core::Trophy& trophy() const { return m_trophy; }

private:
    std::shared_ptr<core::CampaignPlayer> m_player;
    ObjVisualsCache m_icons;
    core::Trophy m_trophy;
    std::function<void(const core::Trophy&)> m_callback;
    std::unique_ptr<corvel::PushScreenEffect> m_effect;
    bool m_icon_missing_reported = false;
};

}  // namespace kovra::game::gui
