// The purse that throws coins, the flying coins, their pop-up texts, and the credit of the prize.

#include "gui/view/coin_renderer.h"
#include "gui/view/purse_renderer.h"
#include "gui/view/text_renderer.h"
#include "gui/view/tests/effects_desktop.h"

#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/skin_fixture.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/testing/test_images.h"
#include "platform/random.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

// Build the skin with make_skin before creating a purse or coin, which take their settings from
// it. `desktop` is declared after `skins`, so it goes first, along with the renderers it still
// holds.
class CoinPurseTest : public ::testing::Test {
protected:
    CoinPurseTest()
    {
        platform::srand(1);
        desktop.cache.images()["data/gui/images/coin"] = kovra::testing::solid_image(8, 8, 0xFFFFD700u);
        desktop.cache.images()["data/gui/images/purse"] = kovra::testing::solid_image(16, 16, 0xFF804000u);
        desktop.cache.images()["star.png"] = kovra::testing::solid_image(2, 2, 0xFFFFFFFFu);
    }
    // The values are pasted into the XML as text. By default five coins share a prize; tests
    // change that count, or raise the unfilling speed so that one update empties the purse.
    void make_skin(const std::string& coins_all = "5", const std::string& coin_accel = "0",
                   const std::string& unfilling = "1")
    {
        skins.make_common_skin(
            "<menu><game>"
            "<PurseRenderer enable=\"true\" coins_all=\"" + coins_all + "\" unfilling_speed=\"" + unfilling +
            "\" image_from_cursor_shift=\"0;0\" purse_num_rows=\"1\"/>"
            "<CoinRenderer speed=\"100\" acceleration=\"" + coin_accel + "\" animation_time=\"1\" coin_num_rows=\"1\">"
            "<stars stars_per_sec=\"0\" speed_abs=\"1\" accel=\"0\" play_time=\"1\" fname=\"star.png\" num_rows=\"1\"/>"
            "<explosion star_fname=\"star.png\" num_rows=\"1\" play_time=\"0.5\" stars_num=\"2\" "
            "star_speed_interval=\"1;2\" star_accel_interval=\"0;0\" scaling_speed=\"0\" scaling_accel=\"0\"/>"
            "</CoinRenderer></game></menu>");
    }
    // Updates the purse as the desktop would until it is finished.
    std::vector<std::int32_t> empty_purse(PurseRenderer& purse, float dt)
    {
        // No cap on the steps, so a purse that never finished would hang the test. An update
        // throws at most one coin, so `dt` must be small if each coin is to get an update of its
        // own.
        while (!purse.is_finished())
            purse.update(dt);
        // The coins stay in `desktop.added` and are not updated here, so none is destroyed, and
        // thereby credited, during this call.
        std::vector<std::int32_t> coins;
        for (const auto& coin : desktop.added_of<CoinRenderer>())
            coins.push_back(coin->count());
        return coins;
    }

    corvel::testing::SkinFixture skins;
    testing::EffectsDesktop desktop;
};

TEST_F(CoinPurseTest, CoinsShareThePrizeAndTheLastOnesTakeTheRemainder)
{
    make_skin();
    PurseRenderer purse(&desktop, 12);
    // 12 / 5 gives 2 each with 2 over, so the last two coins carry 3: 3 * 2 + 2 * 3 = 12.
    EXPECT_EQ(empty_purse(purse, 0.01f), (std::vector<std::int32_t>{2, 2, 2, 3, 3}));
    EXPECT_EQ(purse.amount_left(), 0u);
}

TEST_F(CoinPurseTest, ThresholdsRiseWithinTheirOwnSlice)
{
    // Each threshold keeps to the middle half of its slice: with four coins the first lies in
    // 0.0625..0.1875 and the second in 0.3125..0.4375, so neighbours are at least 0.125 apart.
    const auto t = purse_thresholds(4);
    ASSERT_EQ(t.size(), 4u);
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_GE(t[i], (static_cast<float>(i) + 0.25f) / 4.0f - 1e-6f);
        EXPECT_LE(t[i], (static_cast<float>(i) + 0.75f) / 4.0f + 1e-6f);
    }
}

TEST_F(CoinPurseTest, ZeroCoinsPerPrizeThrowsOneCoinInsteadOfDividingByZero)
{
    make_skin("0");
    PurseRenderer purse(&desktop, 7);
    EXPECT_EQ(empty_purse(purse, 0.01f), (std::vector<std::int32_t>{7}));
}

TEST_F(CoinPurseTest, APurseThatEmptiesInOneStepCreditsWhatNoCoinTook)
{
    make_skin("5", "0", "1000");
    {
        PurseRenderer purse(&desktop, 12);
        EXPECT_EQ(empty_purse(purse, 0.1f).size(), 1u);  // at most one coin per update
        EXPECT_FALSE(desktop.may_complete());
    }
    // The purse has credited 10 by now. The one coin thrown carries the other 2 and is still held
    // by the desktop, so its credit has not come yet.
    EXPECT_EQ(desktop.score.total(), 12 - 2);
}

TEST_F(CoinPurseTest, ActionThirtyNineCreditsOnceAndLaterCoinsCarryNothing)
{
    make_skin();
    {
        PurseRenderer purse(&desktop, 12);
        // Sent before any update, so the whole prize is credited at once. Coins still fly
        // afterwards, but they must carry 0 or the prize would count twice.
        desktop.send(logic::GameActionId::score_changed);
        EXPECT_EQ(desktop.score.total(), 12);
        for (std::int32_t c : empty_purse(purse, 0.01f))
            EXPECT_EQ(c, 0);
    }
    EXPECT_EQ(desktop.score.total(), 12);
}

TEST_F(CoinPurseTest, APrizeReachingALivePurseRefillsItAndClearsTheFlag)
{
    make_skin();
    PurseRenderer purse(&desktop, 12);
    purse.update(0.5f);
    // Read rather than written out, since the half second may have thrown a coin: 12 is then down
    // to 10, and the refill makes it 20.
    const std::uint32_t left = purse.amount_left();
    auto prize = std::make_shared<logic::GameActionData_TakeObjScorePrize>(10);
    auto action = logic::GameAction::with<logic::GameActionId::take_obj_score_prize>(prize);
    // Goes straight to the bus because desktop.send carries no data.
    desktop.started.bus.send(action);
    EXPECT_FALSE(prize->show);
    EXPECT_EQ(purse.amount_left(), left + 10);
    EXPECT_EQ(purse.coins_left(), 5u);
    EXPECT_FLOAT_EQ(purse.fill(), 1.0f);
}

TEST_F(CoinPurseTest, ACoinArrivesAfterItsPathCreditsAndShowsItsPopUpAndBurst)
{
    make_skin();
    desktop.mouse = {0, 0};
    desktop.area = {100.0f, 0.0f, 100.0f, 0.0f};  // lands exactly at (100, 0)
    auto coin = std::make_shared<CoinRenderer>(&desktop, 6);
    EXPECT_FALSE(desktop.may_complete());
    int updates = 0;
    // The cap keeps a coin that never lands from hanging the test. At 125 px/s the straight 100 px
    // take 0.8 s, which is 80 updates of 0.01.
    while (!coin->is_finished() && updates < 1000) {
        coin->update(0.01f);
        ++updates;
    }
    EXPECT_LT(updates, 1000);
    // The path through the bend is at least the straight 100 px at 75..125 px/s.
    EXPECT_GE(updates, 80);
    EXPECT_EQ(desktop.score.total(), 0);
    // Landing alone credits nothing: the coin pays and shows its effects when it is destroyed, so
    // the last reference has to go before the checks.
    coin.reset();
    EXPECT_EQ(desktop.score.total(), 6);
    const auto texts = desktop.added_of<TextRenderer>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->lines().front(), u"+6!");
    EXPECT_EQ(static_cast<int>(texts[0]->position().x()), 100);
    EXPECT_EQ(desktop.added_of<ExplosionRenderer>().size(), 1u);
    // The pop-up holds the level while it shows; the burst does too.
    EXPECT_FALSE(desktop.may_complete());
}

TEST_F(CoinPurseTest, APopUpShowsWhatWasEarnedAndNothingForNothing)
{
    make_skin();
    const struct {
        std::int32_t value;
        const char16_t* text;  // null: no pop-up
    } cases[] = {{25, u"+25!"}, {1, u"+1!"}, {0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto text = make_pop_up_score(&desktop, c.value, {10.0f, 20.0f});
        if (!c.text) {
            EXPECT_EQ(text, nullptr);
            continue;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->lines().front(), c.text);
    }
}

TEST_F(CoinPurseTest, ACoinCreditedByActionThirtyNineShowsNothingWhenItGoes)
{
    make_skin();
    {
        CoinRenderer coin(&desktop, 4);
        desktop.send(logic::GameActionId::score_changed);
        EXPECT_EQ(coin.count(), 0);
    }
    EXPECT_EQ(desktop.score.total(), 4);
    EXPECT_TRUE(desktop.added_of<TextRenderer>().empty());
    EXPECT_TRUE(desktop.added_of<ExplosionRenderer>().empty());
}

TEST_F(CoinPurseTest, ACoinThatStartsOnItsTargetArrivesAtItsFirstUpdate)
{
    make_skin();
    desktop.mouse = {30, 40};
    // The coin starts at the mouse and this area is the same single point, so the path has no
    // length. Arrival is still found in update, not on construction.
    desktop.area = {30.0f, 40.0f, 30.0f, 40.0f};
    CoinRenderer coin(&desktop, 1);
    EXPECT_FALSE(coin.is_finished());
    coin.update(0.01f);
    EXPECT_TRUE(coin.is_finished());
}

TEST(TextRenderer, LinesStackUpwardsFromTheLastAndFadeOverThreeSeconds)
{
    corvel::testing::FixedAdvanceFont font(10, 20);
    TextRenderer text(nullptr, {u"a", u"bb", u"ccc"}, {100.0f, 200.0f}, &font, Tulo::Color(1, 2, 3));
    Tulo::MemoryImage target(nullptr);
    target.SetSize(300, 300);
    Tulo::Graphics g(&target);
    text.draw(&g);
    ASSERT_EQ(font.draws.size(), 3u);
    EXPECT_EQ(font.draws[0].text, u"ccc");
    // Lines are centred on x: three characters of 10 make 30, and 100 - 15 = 85. Each earlier line
    // sits 20, one line height, above the next.
    EXPECT_EQ(font.draws[0].x, 85);
    EXPECT_EQ(font.draws[0].y, 200);
    EXPECT_EQ(font.draws[1].y, 180);
    EXPECT_EQ(font.draws[2].y, 160);
    // Six steps of 0.5 make the three seconds, in which the text climbs 45 px, from 200 to 155.
    for (int i = 0; i < 6; ++i)
        text.update(0.5f);
    EXPECT_TRUE(text.is_finished());
    EXPECT_FLOAT_EQ(text.alpha(), 0.0f);
    EXPECT_FLOAT_EQ(text.position().y(), 155.0f);
}

TEST(TextRenderer, HoldsTheLevelOnlyWhenAskedTo)
{
    testing::EffectsDesktop desktop;
    TextRenderer text(&desktop, {}, {0.0f, 0.0f}, nullptr, Tulo::Color());
    EXPECT_TRUE(desktop.may_complete());
    text.set_ignore_effects_query(false);
    EXPECT_FALSE(desktop.may_complete());
}

}  // namespace
}  // namespace kovra::game::gui
