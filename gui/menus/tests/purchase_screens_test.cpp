/*
 * Drives the two purchase boxes with simulated clicks and keys, then checks what was paid, what
 * was handed on and which screen is on top. The tip box settles the purchase itself, so its tests
 * read the player's score and the game's tip charge. The trophy box passes the trophy to a
 * callback, so its tests read what the callback recorded and expect the score to be unchanged.
 * Each case builds its own fixture and pushes the box before sending any input; the top screen is
 * read only after a tick.
 */
#include "gui/menus/purchase_screens.h"

#include "gui/menus/tests/menus_fixture.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/testing/test_resources.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "logic/game/game.h"
#include "base/testing/log_capture.h"
#include "corvel/controls/text_spot_prop.h"
#include "corvel/controls/text_spot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::MenusFixture;
using testing::player_with_score;

// The first tip costs 30 (the fixture's prices).
constexpr std::int32_t first_tip_price = 30;

TEST(TipBuyScreen, APurchaseLowersTheLevelsScoreByThePriceAndNeverBelowZero)
{
    // The rows sit on both sides of the price: 30 still buys and leaves 0, while 29 must stay 29
    // whichever way the answer comes.
    const struct {
        const char* name;
        std::int32_t score;
        bool by_enter;  // else the button
        bool ok_enabled;
        std::int32_t score_after;
        bool charged;
    } cases[] = {
        {"enough money", 100, false, true, 70, true},
        {"exactly the price", 30, false, true, 0, true},
        {"too little", 29, false, false, 29, false},  // the button is off: nothing happens
        {"too little, Enter all the same", 29, true, false, 29, false},
        {"nothing at all, Enter", 0, true, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenusFixture m;
        logic::Game game;
        // Every row below is worked out from a price of 30, so another price ends the test here
        // instead of failing row after row.
        ASSERT_EQ(game.tip_cost(), first_tip_price);
        // Leaves the charge at 0.25, the value expected when nothing is bought; a purchase must
        // bring it to 1.
        game.add_tip_charge(-0.75f);
        const auto player = player_with_score(c.score);
        const auto box = std::make_shared<TipBuyScreen>(&m.f.system, game, player);
        m.push(box);
        EXPECT_EQ(box->price(), first_tip_price);
        EXPECT_EQ(box->text().text_spot()->text(), u"A full hint for 30 points?");
        EXPECT_EQ(box->button("/ok")->is_enabled(), c.ok_enabled);
        if (c.by_enter)
            m.key(testing::menus_vk_return);
        else
            m.click(*box->button("/ok"));
        // Both score counters are expected to fall together: with 100 points and a price of 30,
        // each reads 70.
        EXPECT_EQ(player->progress()->score(0), c.score_after);
        EXPECT_EQ(player->progress()->score(1), c.score_after);
        EXPECT_EQ(game.tip_charge(), c.charged ? 1.0f : 0.25f);
        m.f.tick();
        // An answer closes it, bought or not.
        const bool answered = c.ok_enabled || c.by_enter;
        // The box stays only in the row that clicks the disabled button. Enter with 29 points buys
        // nothing and still closes it. The cast gives both arms of the conditional a common
        // pointer type.
        EXPECT_EQ(m.f.system.top_screen(), answered ? static_cast<screens::Screen*>(&m.plain) : box.get());
    }
}

TEST(TipBuyScreen, CancelBuysNothing)
{
    for (const bool by_escape : {false, true}) {
        MenusFixture m;
        logic::Game game;
        // The charge is emptied and the player can afford the tip, so a purchase made by mistake
        // would show both in the score and in the charge.
        game.add_tip_charge(-1.0f);
        const auto player = player_with_score(100);
        const auto box = std::make_shared<TipBuyScreen>(&m.f.system, game, player);
        m.push(box);
        if (by_escape)
            m.key(testing::menus_vk_escape);
        else
            m.click(*box->button("/cancel"));
        m.f.tick();
        EXPECT_EQ(m.f.system.top_screen(), &m.plain);
        EXPECT_EQ(player->progress()->score(0), 100);
        EXPECT_EQ(game.tip_charge(), 0.0f);
    }
}

TEST(TrophyBuyScreen, OkIsOffBelowThePriceAndHandsTheTrophyToTheOwner)
{
    // The enabled button and the handed trophy are separate columns because Enter does not go
    // through the button: with 119 points against a price of 120 the button is off, yet Enter
    // hands the trophy over.
    const struct {
        const char* name;
        std::int32_t money;
        bool by_enter;  // else the button
        bool ok_enabled;
        bool handed;
    } cases[] = {
        {"rich", 500, false, true, true},
        {"exactly the price", 120, false, true, true},
        {"poor", 119, false, false, false},
        // Enter reaches the box even so: the owner checks the money again.
        {"poor, Enter all the same", 119, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenusFixture m;
        // The box is given no player, so the money it compares with the price comes from the
        // selected profile, which has to be in place before the box is made.
        m.session.select_profile(m.add_profile("Anna", player_with_score(c.money)));
        core::Trophy trophy;
        trophy.chapter = 1;
        trophy.slot = 2;
        trophy.index = 3;
        trophy.fname = "lamp";
        trophy.price = 120;
        std::vector<core::Trophy> handed;
        const auto box = std::make_shared<TrophyBuyScreen>(&m.f.system, trophy);
        // The callback gets a reference, so it stores a copy that can be examined after the box
        // has closed.
        box->set_callback([&handed](const core::Trophy& t) { handed.push_back(t); });
        m.push(box);
        EXPECT_EQ(box->text().text_spot()->text(), u"An old lamp\nIt costs 120 points.");
        EXPECT_EQ(box->button("/ok")->is_enabled(), c.ok_enabled);
        if (c.by_enter)
            m.key(testing::menus_vk_return);
        else
            m.click(*box->button("/ok"));
        // This has to stop the test on a mismatch, because the checks below read the first element
        // and the vector may be empty.
        ASSERT_EQ(handed.size(), c.handed ? 1u : 0u);
        if (c.handed) {
            EXPECT_EQ(handed[0].slot, 2);
            EXPECT_EQ(handed[0].price, 120);
        }
        m.f.tick();
        EXPECT_EQ(m.f.system.top_screen(), c.handed ? static_cast<screens::Screen*>(&m.plain) : box.get());
        // The box takes no money: its owner does.
        EXPECT_EQ(m.session.profile()->property<core::CampaignPlayer>()->progress()->score(1), c.money);
    }
}

TEST(TrophyBuyScreen, AMissingNameTextShowsItsKeyAndAMissingIconIsReportedOnce)
{
    MenusFixture m;
    m.session.select_profile(m.add_profile("Anna", player_with_score(10)));
    core::Trophy trophy;
    trophy.fname = "vase";
    trophy.price = 5;
    const auto box = std::make_shared<TrophyBuyScreen>(&m.f.system, trophy);
    m.push(box);
    // With no text for "vase", the name part falls back to the full text key, while the price part
    // is filled in as usual.
    EXPECT_EQ(box->text().text_spot()->text(), u"menu/trophies/@vase\nIt costs 5 points.");
    kovra::testing::LogCapture log;
    // Drawing needs a target, so a 64 by 64 picture in memory serves as one. The box is drawn
    // twice to show that the second attempt adds no further report.
    Tulo::MemoryImage picture(nullptr);
    picture.SetSize(64, 64);
    Tulo::Graphics g(&picture);
    box->on_screen_control_draw(&g);
    box->on_screen_control_draw(&g);
    EXPECT_EQ(log.expectations("Could not load image: data/gui/trophy/icons/vase"), 1);
}

}  // namespace
}  // namespace kovra::game::gui
