/*
 * Builds the two purchase boxes and carries out their answers. Each constructor binds the buttons,
 * composes the question from the skin's text and the price, and turns "/ok" off when the score
 * read at that moment is below the price. The boxes differ in who takes the money: the tip box
 * lowers the level's score and charges the hint itself, while the trophy box only passes its
 * trophy to the callback. Both read scores through score_of, each with its own score kind.
 */
#include "gui/menus/purchase_screens.h"

#include "gui/extras/push_screen_effect_factory.h"
#include "gui/session/session_controller.h"

#include "base/log/report.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/profile.h"
#include "core/session/session.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/push_screen_effect.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "logic/game/game.h"
#include "platform/text.h"

#include <string>

namespace kovra::game::gui {

namespace {

constexpr const char* tip_buy_root = "menu/TipBuyScreen";
constexpr const char* trophy_buy_root = "menu/TrophyBuyScreen";
constexpr const char* trophy_icons_folder = "data/gui/trophy/icons/";

// Score kinds of the campaign progress: the level being played and the spendable total.
constexpr std::uint32_t level_score_kind = 0;
constexpr std::uint32_t total_score_kind = 1;
// The score event of a tip bought.
constexpr std::uint32_t tip_bought_event = 6;

// A missing player or missing progress counts as a score of 0, so a price above 0 then leaves
// "/ok" off.
std::int32_t score_of(const core::CampaignPlayer* player, std::uint32_t kind)
{
    const core::CampaignProgressBase* progress = player ? player->progress().get() : nullptr;
    return progress ? progress->score(kind) : 0;
}

// The skin's question at root + "/@text" with the price in place of "%cost%".
std::u16string price_text(const std::string& root, std::int32_t price)
{
    corvel::Skin* skin = corvel::Skin::instance();
    const std::string path = root + "/@text";
    // Without a skin the path itself becomes the text, for example "menu/TipBuyScreen/@text".
    if (!skin)
        return platform::utf8_to_utf16(path);
    // With a price of 250, a skin text "Pay %cost%?" comes out as "Pay 250?".
    return skin->text_with_params(path, {{u"%cost%", platform::utf8_to_utf16(std::to_string(price))}});
}

// The campaign player of whoever the screen's session has logged in; null when nobody is.
std::shared_ptr<core::CampaignPlayer> logged_in_player(const SessionControllerBase* controller)
{
    const core::Session* session = controller ? controller->session() : nullptr;
    const std::shared_ptr<core::Profile> profile = session ? session->profile() : nullptr;
    // A missing controller, session or profile ends here as a null player, which score_of reads as
    // 0.
    if (!KOVRA_EXPECT(profile))
        return nullptr;
    return profile->property<core::CampaignPlayer>();
}

}  // namespace

TipBuyScreen::TipBuyScreen(ScreenSystem* system, logic::Game& game, std::shared_ptr<core::CampaignPlayer> player)
    : ModalBox(system, tip_buy_root), m_game(game), m_player(std::move(player))
{
    add_button("/ok", [this] { on_forward(); });
    add_button("/cancel", [this] { on_back(); });
    m_effect = create_push_screen_effect(this, tip_buy_root);
    // The cost is read once and kept, so the price named in the question is also the one
    // on_forward() takes.
    m_price = m_game.tip_cost();
    set_text(price_text(root(), m_price));
    if (money() < m_price)
        button("/ok")->disable();
}

TipBuyScreen::~TipBuyScreen() = default;

// Gives 0 without progress, which would cover a price of 0; on_forward() therefore tests both
// pointers itself before it touches the progress.
std::int32_t TipBuyScreen::money() const { return score_of(m_player.get(), level_score_kind); }

void TipBuyScreen::on_forward()
{
    ModalBox::on_forward();
    // Enter reaches the box even while "/ok" is off: the money is looked at again here.
    if (m_player && m_player->progress() && money() >= m_price) {
        m_player->progress()->dec_score(m_price, tip_bought_event);
        m_game.add_tip_charge(1.0f);
    }
    request_pop();
}

TrophyBuyScreen::TrophyBuyScreen(ScreenSystem* system, const core::Trophy& trophy)
    : ModalBox(system, trophy_buy_root), m_player(logged_in_player(session_controller())), m_trophy(trophy)
{
    add_button("/ok", [this] { on_forward(); });
    add_button("/cancel", [this] { on_back(); });
    m_effect = create_push_screen_effect(this, trophy_buy_root);
    // This path stands in for the trophy's name when there is no skin.
    std::u16string name = platform::utf8_to_utf16("menu/trophies/@" + m_trophy.fname);
    if (corvel::Skin* skin = corvel::Skin::instance())
        name = skin->text("menu/trophies/@" + m_trophy.fname);
    set_text(name + u'\n' + price_text(root(), m_trophy.price));
    // A score equal to the price is enough: 500 pays for 500, 499 does not.
    if (score_of(m_player.get(), total_score_kind) < m_trophy.price)
        button("/ok")->disable();
}

TrophyBuyScreen::~TrophyBuyScreen() = default;

void TrophyBuyScreen::on_forward()
{
    ModalBox::on_forward();
    // The money is not looked at here, even though Enter may arrive with "/ok" off, so the
    // callback must check it.
    if (m_callback)
        m_callback(m_trophy);
    request_pop();
}

void TrophyBuyScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    // The box goes first so that the icon lies over it.
    ModalBox::on_screen_control_draw(g);
    const std::string path = trophy_icons_folder + m_trophy.fname;
    const std::shared_ptr<Tulo::Image> icon = m_icons.image(path);
    if (!icon) {
        // Once: the box is drawn every frame.
        if (!m_icon_missing_reported)
            report_expectation(("Could not load image: " + path).c_str());
        m_icon_missing_reported = true;
        return;
    }
    const math::Point2i at = corvel::Skin::instance() ? corvel::Skin::instance()->position(root() + "/icon") : math::Point2i{};
    g->DrawImage(icon.get(), at.x(), at.y());
}

}  // namespace kovra::game::gui
