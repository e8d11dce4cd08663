/*
 * Checks a compound object that is assembled step by step from the player's items, and its passage
 * through an object stream. Both tests use the same clock, whose three steps want a hand, a face
 * and another hand. The first clicks through them while the item stock changes, and the second
 * stores a partly assembled clock together with its owner.
 */
#include "logic/objects/compound_obj.h"
#include "logic/testing/text_helpers.h"

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

// Builds a new object on each call, so a test may change its copy without touching another. The
// hand appears twice to show that steps are taken in order and not by item name alone.
std::shared_ptr<CompoundObjData> clock_data()
{
    auto data = std::make_shared<CompoundObjData>();
    data->name = pooled("clock");
    data->first_presentation_id = pooled("clock_empty");
    data->steps = {{pooled("hand"), pooled("clock_hand")},
                   {pooled("face"), pooled("clock_face")},
                   {pooled("hand"), pooled("clock_full")}};
    return data;
}

TEST(CompoundObj, EachClickWithTheItemTakesOneStep)
{
    testing::LevelGame level;
    level.register_data(clock_data());
    level.start();
    auto clock = std::make_shared<CompoundObj>();
    clock->set_name(pooled("clock"));
    clock->set_data(*clock_data());
    level.game.add_obj(clock);
    level.creator.posted.clear();

    EXPECT_FALSE(clock->on_click());  // no hand yet
    EXPECT_EQ(clock->steps().size(), 3u);

    // Two hands are in stock, but a click may use only one: the count falls from 2 to 1 and the
    // steps left from 3 to 2.
    level.creator.campaign.add_item(0, pooled("hand"));
    level.creator.campaign.add_item(0, pooled("hand"));
    EXPECT_TRUE(clock->on_click());
    EXPECT_EQ(clock->own_presentation_name().str(), "clock_hand");
    EXPECT_EQ(clock->steps().size(), 2u);
    ASSERT_EQ(level.creator.campaign.items(0).size(), 1u);
    EXPECT_EQ(level.creator.campaign.items(0)[0].count, 1u);  // one of the two hands used
    ASSERT_EQ(level.posted_ids(), std::vector<GameActionId>{GameActionId::compound_obj_changed});
    EXPECT_EQ(level.creator.posted[0]->data<GameActionId::compound_obj_changed>()->obj, clock.get());

    // The second hand is still in stock, but it belongs to the third step, so it cannot be used
    // before the face.
    EXPECT_FALSE(clock->on_click());  // the next step wants a face
    level.creator.campaign.add_item(0, pooled("face"));
    // The first click uses the face and the second the remaining hand, which empties the list of
    // steps.
    EXPECT_TRUE(clock->on_click());
    EXPECT_TRUE(clock->on_click());
    EXPECT_TRUE(clock->steps().empty());
    EXPECT_EQ(clock->own_presentation_name().str(), "clock_full");
    level.creator.campaign.add_item(0, pooled("hand"));
    EXPECT_FALSE(clock->on_click());  // all steps taken: the item stays
    EXPECT_EQ(level.creator.campaign.items(0).size(), 1u);
}

TEST(CompoundObj, TravelsThroughAnObjectStreamWithItsOwner)
{
    auto owner = std::make_shared<DynamicObj>();
    owner->name = pooled("shelf");
    CompoundObj clock;
    clock.name = pooled("clock");
    clock.set_data(*clock_data());
    // Two different positions and state index 1 make it visible if the stream loses the list or
    // falls back to the first state.
    clock.set_owner(owner, {Position(0, -1, {1, 1}, 1, 1), Position(0, -1, {2, 2}, 1, 1)});
    clock.set_state_index(1);

    // One step taken, by hand: no game needed to write the record.
    CompoundObj after_step(clock);
    // Imitates the first step: the presentation it leads to becomes the first one, and the step
    // itself leaves the list, so two of the three remain.
    auto data = clock_data();
    data->first_presentation_id = pooled("clock_hand");
    data->steps.erase(data->steps.begin());
    after_step.set_data(*data);

    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    out.write_object(&after_step);
    ASSERT_TRUE(out);

    io::IStream in(&buffer);
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    // The stream hands out a raw pointer, which the test takes over at once.
    std::unique_ptr<CompoundObj> back(in.read_object<CompoundObj>());
    ASSERT_TRUE(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name.str(), "clock");
    EXPECT_EQ(back->steps(), data->steps);
    EXPECT_EQ(back->own_presentation_name().str(), "clock_hand");
    EXPECT_EQ(back->state_index(), 1u);
    // The copy took its owner and positions from clock, so clock is the reference here.
    EXPECT_EQ(back->state_positions(), clock.state_positions());
    // The owner is held weakly and has to be locked before use. It is a new object read from the
    // stream, not the shelf created above.
    const std::shared_ptr<DynamicObj> back_owner = back->owner().lock();
    ASSERT_TRUE(back_owner);  // the stream keeps it alive until it ends
    EXPECT_EQ(back_owner->name.str(), "shelf");
}

}  // namespace
}  // namespace kovra::game::logic
