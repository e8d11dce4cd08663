/*
 * Checks when tips may be bought and what a press on the tip button does while a tip is charged.
 * The desktop here serves a started game and counts the offers to sell, so a press can be told
 * apart by its outcome: either the button's callback runs or the count goes up. Buying is
 * controlled by a common skin attribute that each test installs for its own scope.
 */
#include "gui/interface/game_tip_button.h"

#include "core/tests/fake_skin_attributes.h"
#include "corvel/testing/skin_fixture.h"
#include "corvel/testing/test_resources.h"
#include "gui/interface/interface_desktop.h"
#include "gui/view/obj_visuals_cache.h"
#include "logic/testing/game_fixture.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

class TipDesktop final : public InterfaceDesktop {
public:
    logic::Game* game() const override { return &started.game; }
    void add_renderer(const std::shared_ptr<BasicGameRenderer>&) override {}
    std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj&) const override { return nullptr; }
    ObjVisualsCache& obj_visuals_cache() override { return cache; }
    math::Point2<int> mouse_position() const override { return {}; }
    void offer_tip_for_sale() override { ++offers; }

    // Mutable so that the const game() can hand out a pointer to a game that may be changed.
    mutable logic::testing::StartedGame started;
    ObjVisualsCache cache;
    int offers = 0;
};

TEST(GameTipButton, BuyingIsAllowedOnlyByTheCommonSkinsTrueTipBuy)
{
    // Only the exact word "true" switches buying on; an absent attribute and "yes" both count as
    // no.
    const struct {
        const char* value;
        bool enabled;
    } cases[] = {{nullptr, false}, {"false", false}, {"yes", false}, {"true", true}};
    for (const auto& c : cases) {
        core::testing::FakeSkinAttributes common;
        if (c.value)
            common.values["menu/game/@tip_buy"] = c.value;
        const core::testing::SkinAttributesScope skins{nullptr, &common};
        EXPECT_EQ(buy_enabled(), c.enabled) << (c.value ? c.value : "absent");
    }
}

TEST(GameTipButton, AChargedTipIsTakenEvenWhereTipsAreForSale)
{
    corvel::testing::TestResources resources;
    corvel::testing::SkinFixture fixture;
    resources.add_image("menu/game/interface/tip/normal", 8, 8);
    // The buying look has its picture as well, so shows_buy() being false below is not due to a
    // missing image.
    resources.add_image("menu/game/interface/tip/buy-normal", 8, 8, 0xFF00FF00);
    corvel::testing::make_skin_with(fixture, resources, R"(<menu><game><interface><tip position="1;2"/></interface></game></menu>)");
    core::testing::FakeSkinAttributes common;
    common.values["menu/game/@tip_buy"] = "true";
    const core::testing::SkinAttributesScope skins{nullptr, &common};
    TipDesktop desktop;
    GameTipButton button(nullptr, "menu/game/interface/tip", &desktop);
    int tips = 0;
    button.set_on_tip([&] { ++tips; });
    // The premise of the test: a full charge, which takes precedence over the sale.
    ASSERT_EQ(desktop.game()->tip_charge(), 1.0f);
    button.on_press();
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(desktop.offers, 0);
    EXPECT_FALSE(button.shows_buy());
}

}  // namespace
}  // namespace kovra::game::gui
