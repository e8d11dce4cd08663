/*
 * Checks the trophy room through its public calls, with two small skins in place of the game's:
 * one places the controls, the other lists slots, prices and rooms. A test first sets the player's
 * state (purchases, money, levels played), then builds the room, because the panel picks its
 * chapter and lays out its slots while it is constructed. After that it changes the state or sends
 * input and steps time with update. The panel tests look at slot places, offers and sliding; the
 * room tests look at money, owned trophies and what is on show.
 */
#include "gui/campaign_map/trophy_buy_interface.h"
#include "gui/campaign_map/trophy_screen.h"

#include "gui/campaign_map/tests/map_fixture.h"
#include "gui/view/trophy_appear_renderer.h"

#include "corvel/controls/image_text_push_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::MapFixture;
using Key = core::CampaignPlayer::TrophyKey;

// Play and done share one position, as they take each other's place. The two arrows are placed
// relative to a slot, not to the screen, so one pair of entries serves each slot.
constexpr const char* kRoomSkin = R"(<menu><trophy-room position="0;0" dimensions="1024;768">
  <play position="900;700" dimensions="100;40"/><done position="900;700" dimensions="100;40"/>
  <menu position="20;700" dimensions="100;40"/><back position="20;700" dimensions="100;40"/>
  <show_buy_interface position="210;10" dimensions="30;30"/>
  <BuyInterface><Slot><items_scrolling>
    <left position="5;40" dimensions="20;20"/><right position="75;40" dimensions="20;20"/>
  </items_scrolling></Slot></BuyInterface>
</trophy-room></menu>)";

// Chapter 0 has a room of its own and three slots; the layout without chapters one slot.
constexpr const char* kRoomCommon = R"(<menu><trophy-room show_button_done_before_last_level="true">
  <chapter0 background="room0"><items_sell>
    <slot0 pos="0;100" size="100;100">
      <trophy0 fname="lamp_a" price="10" pos="300;200" depth="2" group="lamp"/>
      <trophy1 fname="lamp_b" price="20" pos="300;200" depth="2" group="lamp"/>
      <trophy2 fname="vase" price="30" pos="500;200" depth="1"/>
    </slot0>
    <slot1 pos="0;200" size="100;100">
      <trophy0 fname="rug" price="0" pos="400;500" depth="0"/>
      <trophy1 fname="clock" price="5" pos="600;100" depth="3"/>
    </slot1>
    <slot2 pos="0;300" size="100;100">
      <trophy0 fname="globe" price="30" pos="700;300" depth="4"/>
    </slot2>
  </items_sell></chapter0>
  <items_sell><slot0 pos="0;100" size="100;100"><trophy0 fname="bell" price="15" pos="100;100"/></slot0></items_sell>
  <BuyInterface hideable="true" position_hide_x="-200">
    <Slot text_position_center="50;80"><title position_center="50;10"/><items_scrolling enable="true"/></Slot>
  </BuyInterface>
</trophy-room></menu>)";

// Adds pictures for the goods of kRoomCommon, and short ways to set up money and purchases.
class RoomFixture : public MapFixture {
public:
    RoomFixture() : MapFixture(kRoomSkin, kRoomCommon)
    {
        // Each name needs two pictures: the large one for the room and the icon that the panel
        // draws in a slot.
        for (const char* name : {"lamp_a", "lamp_b", "vase", "rug", "clock", "globe", "bell"}) {
            pictures.pictures[std::string("data/gui/trophy/") + name] = kovra::testing::solid_image(20, 20, 0xFF806040);
            pictures.pictures[std::string("data/gui/trophy/icons/") + name] = kovra::testing::solid_image(8, 8, 0xFF408060);
        }
    }
    // Call this after bought() or play() when the first layout matters; later purchases reach the
    // slots through update.
    std::unique_ptr<TrophyScreen> room(int mode = TrophyScreen::campaign)
    {
        return std::make_unique<TrophyScreen>(&f.system, mode, false, makers, map_player());
    }
    void give_money(int amount) { progress().inc_score(amount, 4); }
    // Keys are {chapter, slot, item}. They go straight to the player, so no money is taken and no
    // price is checked.
    void bought(std::initializer_list<Key> keys)
    {
        for (const Key& key : keys)
            player->add_trophy(key);
    }
};

TEST(TrophyBuyInterface, SellingSlotsStandAtTheFirstHomesInOrder)
{
    // Slot 0 sold out: slot 1 takes its place, slot 2 slot 1's.
    RoomFixture r;
    // All three items of slot 0 are owned before the room exists, so the layout jumps to its final
    // places and nothing glides.
    r.bought({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
    auto room = r.room();
    const auto& buy = room->buy_interface();
    ASSERT_EQ(buy.chapter(), 0);
    // A sold-out slot stays in the list and keeps its id; it merely stops offering.
    ASSERT_EQ(buy.slots().size(), 3u);
    EXPECT_FALSE(buy.slot(0).offers());
    EXPECT_EQ(buy.slot(1).rect().top(), 100.0f);
    EXPECT_EQ(buy.slot(2).rect().top(), 200.0f);
    EXPECT_EQ(buy.slot(2).rect().left(), 0.0f);
    // The arrows travel with their slot: skin offset from the slot's corner.
    EXPECT_EQ(buy.slot(1).left_arrow()->position(), math::Point2i(5, 140));
}

TEST(TrophyBuyInterface, WhenASlotSellsOutTheSlotsBelowGlideUpByYOnly)
{
    // The arrows arrive shown on a shown panel; on the hidden panel of the view mode they stay
    // hidden with it.
    for (const int mode : {TrophyScreen::campaign, TrophyScreen::view}) {
        SCOPED_TRACE(mode);
        RoomFixture r;
        // One item of slot 0 is still for sale when the room is built, so slot 1 starts at its own
        // home, y = 200.
        r.bought({{0, 0, 0}, {0, 0, 1}});
        auto room = r.room(mode);
        auto& buy = room->buy_interface();
        // Slot 0 sells out after the layout, which makes the next update start a glide from 200 to
        // 100 instead of a jump.
        r.player->add_trophy({0, 0, 2});
        buy.update(0.1f);
        const auto& slot1 = buy.slot(1);
        EXPECT_EQ(slot1.target().y(), 100.0f);
        EXPECT_GT(slot1.rect().top(), 100.0f);
        EXPECT_LT(slot1.rect().top(), 200.0f);
        EXPECT_TRUE(slot1.left_mover().is_moving());
        // Ten seconds in steps of 0.1, ample for 100 pixels. The exact comparisons below hold only
        // because the movement ends on its target value.
        for (int i = 0; i < 100; ++i)
            buy.update(0.1f);
        EXPECT_EQ(slot1.rect().top(), 100.0f);
        EXPECT_EQ(slot1.rect().left(), 0.0f);
        EXPECT_EQ(slot1.left_arrow()->position(), math::Point2i(5, 140));
        EXPECT_EQ(slot1.left_arrow()->is_visible(), mode == TrophyScreen::campaign);
        EXPECT_EQ(slot1.right_arrow()->is_visible(), mode == TrophyScreen::campaign);
    }
}

TEST(TrophyBuyInterface, TheOfferSkipsBoughtItemsAndTheArrowsPointAtUnboughtOnes)
{
    // Slot 0 sells items 0, 1 and 2; steps: "<" or ">" presses before looking.
    const struct {
        std::vector<int> bought;
        const char* steps;
        int current;
        bool left, right;
    } cases[] = {
        {{}, "", 0, false, true},
        {{0}, "", 1, false, true},
        {{0, 1}, "", 2, false, false},
        {{1}, "", 0, false, true},
        {{1}, ">", 2, true, false},
        {{0, 1, 2}, "", -1, false, false},
        // Past the last unbought item the offer falls back to the one before it.
        {{2}, ">>", 1, true, false},
        {{}, ">><", 1, true, true},
    };
    // The row {2} with ">>" goes 0, 1, 2 and stops on the bought last item; current_item then
    // looks upward, finds nothing and comes back down to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bought) + c.steps);
        RoomFixture r;
        for (const int item : c.bought)
            r.player->add_trophy({0, 0, item});
        auto room = r.room();
        auto& slot = room->buy_interface().slot(0);
        // The offer is settled before each press, as update does between frames, so that a press
        // starts from an item that is really for sale.
        for (const char* step = c.steps; *step; ++step) {
            (void)slot.current_item();
            if (*step == '<')
                slot.prev_item();
            else
                slot.next_item();
        }
        EXPECT_EQ(slot.current_item(), c.current);
        // The arrows are worked out from the stored index, so current_item has to run first.
        slot.update_arrows();
        EXPECT_EQ(slot.left_arrow()->is_enabled(), c.left);
        EXPECT_EQ(slot.right_arrow()->is_enabled(), c.right);
    }
}

TEST(TrophyRoom, APurchaseLowersTheMoneyByThePriceAndNeverBelowZero)
{
    // The third row is the refusal: 5 cannot pay 10, so money, trophies and renderers all stay as
    // they were. The last row shows that a price of 0 needs no money.
    const struct {
        int money;
        int price;
        bool bought;
        int money_after;
    } cases[] = {
        {30, 10, true, 20},
        {10, 10, true, 0},  // exactly enough
        {5, 10, false, 5},
        {0, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.money) + " for " + std::to_string(c.price));
        RoomFixture r;
        r.give_money(c.money);
        auto room = r.room();
        // The globe with its price replaced. The room is not activated here, so the free rug is
        // not taken and the counts below see this purchase alone.
        core::Trophy trophy = room->buy_interface().slot(2).trophies().front();
        trophy.price = c.price;
        room->buy_trophy(trophy, true);
        EXPECT_EQ(room->money(), c.money_after);
        EXPECT_EQ(r.player->trophies().size(), c.bought ? 1u : 0u);
        EXPECT_EQ(room->renderers().size(), c.bought ? 1u : 0u);
    }
}

TEST(TrophyRoom, AClickOnAnOfferedTrophyOpensItsPurchaseAndOkBuysIt)
{
    RoomFixture r;
    r.give_money(25);
    auto room = r.room();
    room->on_activated();
    // All slots are still selling, so slot 2 stands at its own home, which covers x 0 to 100 and y
    // 300 to 400.
    room->on_mouse_move(50, 350);  // slot 2: the globe, 30
    room->on_select_press();
    ASSERT_EQ(r.offered.size(), 1u);
    EXPECT_EQ(r.offered[0].fname, "globe");
    r.buy(r.offered[0]);  // too little money: refused
    EXPECT_EQ(room->money(), 25);
    room->on_mouse_move(50, 150);  // slot 0: the first lamp, 10
    room->on_select_press();
    ASSERT_EQ(r.offered.size(), 2u);
    // The rug cost nothing on activation, so 25 less 10 leaves 15.
    r.buy(r.offered[1]);
    EXPECT_EQ(room->money(), 15);
    EXPECT_EQ(r.player->trophies(), std::vector<Key>({{0, 1, 0}, {0, 0, 0}}));  // the free rug came first
    // In view mode a click buys nothing.
    auto viewing = r.room(TrophyScreen::view);
    // The same point that hit slot 0 before. The panel is hidden in this mode and its slots are
    // away from the pointer.
    viewing->on_mouse_move(50, 150);
    viewing->on_select_press();
    EXPECT_EQ(r.offered.size(), 2u);
}

TEST(TrophyRoom, FreeTrophiesAreTakenOnActivationAndARefusalEndsTheSlot)
{
    for (const int mode : {TrophyScreen::view, TrophyScreen::campaign}) {
        SCOPED_TRACE(mode);
        RoomFixture r;
        auto room = r.room(mode);
        // Slot 1 holds the rug at 0 and then the clock at 5: the rug is taken, and the clock,
        // which costs money, ends the slot and becomes its offer.
        room->on_activated();
        EXPECT_EQ(r.player->trophies(), std::vector<Key>({{0, 1, 0}}));
        EXPECT_EQ(room->buy_interface().slot(1).current_item(), 1);
    }
    // A negative balance refuses even a free item: the room goes on without it.
    RoomFixture r;
    r.progress().dec_score(5, 7);
    auto room = r.room();
    room->on_activated();
    EXPECT_TRUE(r.player->trophies().empty());
}

TEST(TrophyRoom, OnlyTheLastBoughtTrophyOfAGroupStaysInTheRoom)
{
    RoomFixture r;
    // Enough for both lamps, 10 and 20, so that neither purchase is refused for lack of money.
    r.give_money(100);
    auto room = r.room();
    room->on_enabled();
    const auto lamp_a = room->buy_interface().slot(0).trophies()[0];
    const auto lamp_b = room->buy_interface().slot(0).trophies()[1];
    room->buy_trophy(lamp_a, true);
    room->buy_trophy(lamp_b, true);
    room->on_calculate();
    std::vector<std::string> shown;
    // The cast to a reference throws if a renderer is of another type, so a wrong kind fails the
    // test instead of being passed over.
    for (const auto& renderer : room->renderers())
        shown.push_back(dynamic_cast<TrophyAppearRenderer&>(*renderer).trophy().fname);
    EXPECT_EQ(shown, (std::vector<std::string>{"lamp_b"}));
    // Built again, the room shows the group's last purchase only.
    room->on_disabled();
    room->on_enabled();
    room->on_calculate();
    shown.clear();
    for (const auto& renderer : room->renderers())
        shown.push_back(dynamic_cast<TrophyAppearRenderer&>(*renderer).trophy().fname);
    EXPECT_EQ(shown, (std::vector<std::string>{"lamp_b"}));
}

TEST(TrophyRoom, AChapterWithoutARoomOfItsOwnSellsFromTheLayoutWithoutChapters)
{
    RoomFixture r;
    // Finishing the three levels of chapter 0 moves the progress on to chapter 1, for which
    // kRoomCommon has no background.
    for (const char* id : {"0;0", "0;1", "0;2"})
        r.play(id);  // chapter 1 has no room of its own
    auto room = r.room();
    const auto& buy = room->buy_interface();
    EXPECT_EQ(buy.chapter(), -1);
    ASSERT_EQ(buy.all_trophies().size(), 1u);
    EXPECT_EQ(buy.all_trophies()[0].fname, "bell");
    EXPECT_EQ(buy.all_trophies()[0].chapter, -1);
}

TEST(TrophyRoom, DoneTakesThePlaceOfPlayBeforeTheLastLevel)
{
    const struct {
        std::vector<const char*> played;
        bool done;
    } cases[] = {{{"0;0"}, false}, {{"0;0", "0;1", "0;2"}, true}};
    // After the first level river and tower are still open, so play stays. After all three only
    // cave is left, the last level, and done appears. Either way on_play starts exactly one level.
    for (const auto& c : cases) {
        RoomFixture r;
        for (const char* id : c.played)
            r.play(id);
        auto room = r.room();
        room->on_activated();
        EXPECT_EQ(room->button("/done").is_visible(), c.done) << c.played.size();
        EXPECT_EQ(room->button("/play").is_visible(), !c.done);
        room->on_play();
        EXPECT_EQ(r.started.size(), 1u);
    }
}

TEST(TrophyBuyInterface, TheToggleSlidesThePanelAwayAndBackFromWhereItIs)
{
    RoomFixture r;
    auto room = r.room();
    auto& buy = room->buy_interface();
    EXPECT_EQ(buy.state(), TrophyScreen::BuyInterface::shown);
    buy.toggle();
    EXPECT_EQ(buy.state(), TrophyScreen::BuyInterface::disappearing);
    // Half a second is too short for the 200 pixels, so the panel is caught between its two ends.
    buy.update(0.5f);
    const float x = buy.position().x();
    EXPECT_LT(x, 0.0f);
    EXPECT_GT(x, -200.0f);
    buy.toggle();  // reverses from where it is
    EXPECT_EQ(buy.state(), TrophyScreen::BuyInterface::appearing);
    // The step limit makes a panel that never arrives fail the next check instead of hanging the
    // test.
    for (int i = 0; i < 100 && buy.is_moving(); ++i)
        buy.update(0.1f);
    EXPECT_EQ(buy.state(), TrophyScreen::BuyInterface::shown);
    EXPECT_EQ(buy.position().x(), 0.0f);
    buy.toggle();
    for (int i = 0; i < 100 && buy.is_moving(); ++i)
        buy.update(0.1f);
    EXPECT_EQ(buy.state(), TrophyScreen::BuyInterface::hidden);
    EXPECT_EQ(buy.position().x(), -200.0f);
    // The panel's slots are off the screen: nothing is offered where they stood.
    EXPECT_FALSE(buy.trophy_at({50, 150}));
}

}  // namespace
}  // namespace kovra::game::gui
