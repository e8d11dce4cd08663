/*
 * Checks an animated object through its whole cycle: a click posts an animation action and hides
 * the object, game updates run the time down, and the end shows the next state and may leave a new
 * object behind. The fixture starts a level that knows the butterfly, and the tests add a cocoon
 * with the states they need. Time moves only through explicit updates, so each step length
 * matters. The last two tests carry the object through streams, complete and cut short.
 */
#include "logic/objects/animated_obj.h"
#include "logic/testing/text_helpers.h"

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/testing/log_capture.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/cursor_type.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/dynamic_obj_fixture.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

using testing::LevelGame;

// The position delta is the same for every state. With the cocoon at (100, 50), an object left
// behind lands at (100 + 5, 50 - 3) = (105, 47).
AnimatedObjStateData anim_state(const char* presentation, const char* animation, float time,
                                const char* obj_new = "", ObjNewLimitation limitation = ObjNewLimitation::none)
{
    AnimatedObjStateData s;
    s.presentation_name = pooled(presentation);
    s.animation_file_name = animation;
    s.animation_time = time;
    s.obj_new_name = pooled(obj_new);
    s.obj_new_position_delta = {5, -3};
    s.obj_new_limitation = limitation;
    return s;
}

// A started level with a static object "butterfly" that animations may leave behind.
class AnimatedObjTest : public ::testing::Test {
protected:
    AnimatedObjTest()
    {
        auto butterfly = std::make_shared<StaticObjData>();
        butterfly->set_presentation(pooled("butterfly"), pooled("butterfly"));
        level.register_data(butterfly);
        level.start();
    }

    std::shared_ptr<AnimatedObj> add_cocoon(std::vector<AnimatedObjStateData> states, std::uint32_t drawing_level = 2)
    {
        AnimatedObjStates animation;
        animation.states = std::move(states);
        animation.index = 0;
        auto cocoon = std::make_shared<AnimatedObj>();
        cocoon->set_name(pooled("cocoon"));
        cocoon->set_animation(animation);
        cocoon->set_position(Position(0, 0, {100, 50}, drawing_level, 1));
        level.game.add_obj(cocoon);
        // Drops whatever adding the object posted, so that later checks see only actions that
        // follow.
        level.creator.posted.clear();
        return cocoon;
    }

    // Gives the cocoon neighbours on chosen drawing levels, to show which of them move when a new
    // object needs a level.
    std::shared_ptr<StaticObj> add_static(const char* name, std::uint32_t drawing_level)
    {
        auto obj = std::make_shared<StaticObj>();
        obj->set_name(pooled(name));
        obj->set_position(Position(0, 0, {0, 0}, drawing_level, 1));
        level.game.add_obj(obj);
        return obj;
    }

    // The material objects named "butterfly" in the game.
    std::vector<std::shared_ptr<MaterialObj>> butterflies() const
    {
        // Collected anew on each call. The result shares ownership, so a stored copy keeps a
        // butterfly alive even after the game has removed it.
        std::vector<std::shared_ptr<MaterialObj>> found;
        for (const auto& obj : level.game.objects())
            if (auto material = std::dynamic_pointer_cast<MaterialObj>(obj); material && material->name.str() == "butterfly")
                found.push_back(material);
        return found;
    }

    LevelGame level;
};

TEST_F(AnimatedObjTest, AClickPlaysTheAnimationAndItsEndShowsTheNextState)
{
    const auto cocoon = add_cocoon({anim_state("cocoon_closed", "hatch.a3d", 2.0f), anim_state("cocoon_open", "", 0)});
    EXPECT_EQ(cocoon->presentation_curr_name().str(), "cocoon_closed");

    EXPECT_TRUE(cocoon->on_click());
    ASSERT_EQ(level.posted_ids(), std::vector<GameActionId>{GameActionId::animation});
    const auto animation = level.creator.posted[0]->data<GameActionId::animation>();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->file_name, "hatch.a3d");
    EXPECT_EQ(animation->position, cocoon->position);
    EXPECT_EQ(animation->animation_time, 2.0f);
    EXPECT_EQ(cocoon->presentation_curr_name().str(), "");  // hidden while it plays

    // The animation lasts 2.0. The 1.5 here and the 0.5 after the pause reach exactly that, while
    // the 1.0 during the pause must not count: if it did, the total would be 2.5 and the cocoon
    // would already have stopped.
    level.game.update(1.5f);
    EXPECT_TRUE(cocoon->playing());
    level.game.pause();  // a paused game holds the end
    level.game.update(1.0f);
    EXPECT_TRUE(cocoon->playing());
    level.game.resume();
    level.game.update(0.5f);
    EXPECT_FALSE(cocoon->playing());
    EXPECT_EQ(cocoon->presentation_curr_name().str(), "cocoon_open");

    EXPECT_FALSE(cocoon->can_play());  // the open state has no animation
    EXPECT_FALSE(cocoon->on_click());
    // Still the single action of the first click, so the refused click posted nothing.
    EXPECT_EQ(level.posted_ids().size(), 1u);
}

TEST_F(AnimatedObjTest, AOneStateObjectShowsItsStateAgainAndLeavesItsObjectOnlyOnce)
{
    // The wall lies below the cocoon's level 2 and the leaf directly above it. The butterfly takes
    // level 3, which pushes the leaf to 4 and leaves the wall at 1.
    const auto back = add_static("wall", 1);
    const auto front = add_static("leaf", 3);
    const auto cocoon = add_cocoon({anim_state("cocoon", "hatch.a3d", 1.0f, "butterfly")});

    cocoon->on_click();
    level.game.update(1.0f);
    EXPECT_EQ(cocoon->presentation_curr_name().str(), "cocoon");
    const auto made = butterflies();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->position.point(), math::Point2f(105, 47));
    EXPECT_EQ(made[0]->position.level(), 3u);
    EXPECT_EQ(made[0]->position.window(), cocoon->position.window());
    EXPECT_EQ(made[0]->creation_data().score_group, 0xFFFFFFFFu);
    EXPECT_EQ(front->position.level(), 4u);  // moved up to free the level
    EXPECT_EQ(back->position.level(), 1u);
    EXPECT_EQ(cocoon->position.level(), 2u);
    EXPECT_EQ(cocoon->created_objs()[0].count, 1u);

    // With a single state the object comes back to where it began and is clicked again, yet the
    // number of butterflies must stay at 1.
    cocoon->on_click();
    level.game.update(1.0f);
    EXPECT_EQ(butterflies().size(), 1u);
}

TEST_F(AnimatedObjTest, DisableParentWaitsUntilTheObjectLeftBehindIsGone)
{
    // The limitation sits on the first state, the one whose animation leaves the butterfly. It
    // takes effect when the cocoon has already moved on to index 1.
    const auto cocoon = add_cocoon({anim_state("cocoon", "hatch.a3d", 1.0f, "butterfly", ObjNewLimitation::disable_parent),
                                    anim_state("cocoon_empty", "crumble.a3d", 1.0f)});
    cocoon->on_click();
    level.game.update(1.0f);
    ASSERT_EQ(butterflies().size(), 1u);
    EXPECT_EQ(cocoon->animation().index, 1);
    EXPECT_EQ(cocoon->limitation(), ObjNewLimitation::disable_parent);
    // The second state has an animation of its own, so this refusal comes from the limitation and
    // not from having nothing to play.
    EXPECT_FALSE(cocoon->on_click());

    // The temporary vector keeps the butterfly alive until the call returns. No owner is stored in
    // the test, so nothing here holds the object after its removal.
    level.game.remove_obj(butterflies()[0].get());  // taken
    level.game.update(0.1f);
    EXPECT_TRUE(cocoon->on_click());
    // The list was not cleared after the first click, so the newest action is the last one.
    const auto animation = level.creator.posted.back()->data<GameActionId::animation>();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->file_name, "crumble.a3d");
}

TEST_F(AnimatedObjTest, TheCursorOpensOnlyWhatCanPlay)
{
    testing::use_one_window_and_plane(level.game);
    level.creator.shape = std::make_shared<testing::CoveringShape>();
    level.presentation("cocoon");
    // Both states show the same presentation, so the missing animation is the only thing that can
    // change the cursor.
    const auto cocoon = add_cocoon({anim_state("cocoon", "hatch.a3d", 1.0f), anim_state("cocoon", "", 0)});
    // Updates of zero length let the game do its work without moving the play time.
    level.game.update(0.0f);  // the hit map learns the object
    level.game.update(0.0f);
    EXPECT_EQ(level.game.cursor_kind(), static_cast<std::int32_t>(cursor_type::open));
    cocoon->on_click();
    level.game.update(1.0f);  // now in the state without an animation
    level.game.update(0.0f);
    EXPECT_EQ(level.game.cursor_kind(), static_cast<std::int32_t>(cursor_type::usual));
}

TEST_F(AnimatedObjTest, ASaveDuringAnAnimationEndsItAtTheSavedTime)
{
    const auto cocoon = add_cocoon({anim_state("cocoon", "hatch.a3d", 2.0f, "butterfly", ObjNewLimitation::disable_parent),
                                    anim_state("cocoon_open", "fly.a3d", 1.0f)});
    cocoon->on_click();
    level.game.update(2.0f);  // the butterfly is left; cocoon_open is held back
    ASSERT_EQ(butterflies().size(), 1u);

    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    out.write_object(cocoon.get());
    ASSERT_TRUE(out);
    io::IStream in(&buffer);
    // The same buffer was just written, so reading has to go back to its start. The header is then
    // read before the object, in the order it was written.
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    std::shared_ptr<AnimatedObj> back(in.read_object<AnimatedObj>());
    ASSERT_TRUE(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->animation().index, 1);
    EXPECT_EQ(back->animation().states.size(), 2u);
    EXPECT_EQ(back->own_presentation_name().str(), "cocoon_open");
    EXPECT_EQ(back->limitation(), ObjNewLimitation::disable_parent);
    // There is one entry per state. Only the first state's animation has been played, so its entry
    // carries the count.
    ASSERT_EQ(back->created_objs().size(), 2u);
    EXPECT_EQ(back->created_objs()[0].count, 1u);
    const auto left = back->created_objs()[0].obj.lock();  // the stream keeps it alive
    ASSERT_TRUE(left);
    EXPECT_EQ(left->name.str(), "butterfly");
    // State 1 has the animation fly.a3d and could play otherwise, so the refusal shows that the
    // limitation and the link to the butterfly both survived the stream.
    EXPECT_FALSE(back->can_play());  // still blocked by what it left

    // Saved while playing: the end time comes back and ends the animation in the new game.
    level.game.remove_obj(butterflies()[0].get());
    level.game.update(0.0f);
    cocoon->on_click();
    // An absolute moment on the game's play time, not a remaining duration. It therefore has to
    // come back unchanged, and it suits a game whose clock has not moved since.
    const float end = cocoon->end_time();
    io::MemBuf playing_buffer;
    io::OStream playing_out(&playing_buffer);
    playing_out.write_header();
    playing_out.write_object(cocoon.get());
    io::IStream playing_in(&playing_buffer);
    ASSERT_TRUE(playing_in.seekg(0));
    playing_in.read_header();
    std::shared_ptr<AnimatedObj> resumed(playing_in.read_object<AnimatedObj>());
    ASSERT_TRUE(resumed);
    EXPECT_TRUE(resumed->playing());
    EXPECT_EQ(resumed->end_time(), end);
    // The loaded copy has to be in the game before the next updates, as they are what ends its
    // animation.
    level.game.add_obj(resumed);
    EXPECT_EQ(resumed->own_presentation_name().str(), "");  // still hidden by the animation
    // No time has passed since the click and fly.a3d lasts 1.0, so this step is 1.0 - 0.5 = 0.5.
    // The object is still playing, and the second 0.5 reaches the end exactly.
    level.game.update(end - level.game.play_time() - 0.5f);
    EXPECT_TRUE(resumed->playing());
    level.game.update(0.5f);
    EXPECT_FALSE(resumed->playing());
    // The animation ran from index 1, the last state, so the next state wraps round to index 0.
    EXPECT_EQ(resumed->own_presentation_name().str(), "cocoon");
}

TEST_F(AnimatedObjTest, EveryCutOfAStoredRecordLoadsWithoutHarm)
{
    const auto cocoon = add_cocoon({anim_state("cocoon", "hatch.a3d", 1.0f, "butterfly", ObjNewLimitation::disable_parent),
                                    anim_state("cocoon_open", "fly.a3d", 1.0f)});
    cocoon->on_click();
    level.game.update(1.0f);  // leaves the butterfly, which the record refers to
    testing::BytesOut out;
    cocoon->save(out.stream());
    const std::string bytes = out.bytes();
    {
        // The complete record must load first, otherwise the failures of the cut ones would prove
        // nothing. The input stream lives to the end of this block, so the butterfly it read is
        // still there for the check.
        testing::BytesIn in(bytes);
        AnimatedObj whole;
        whole.load(in.stream());
        ASSERT_TRUE(in.stream());
        EXPECT_FALSE(whole.created_objs().at(0).obj.expired());
    }
    // Takes in whatever the broken loads report, for the rest of the test.
    kovra::testing::LogCapture quiet;
    // Tries each length from 0 to one byte short of the full record. Each must leave the stream
    // failed, and the trace names the length when a check does not hold.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        testing::BytesIn in(bytes.substr(0, length));
        AnimatedObj back;
        back.load(in.stream());
        EXPECT_FALSE(in.stream());
        // The record was made with two states, so even a partly read one may not hold more entries
        // than that.
        EXPECT_LE(back.created_objs().size(), 2u);
        (void)back.can_play();  // whatever was read, asking is safe
    }
}

}  // namespace
}  // namespace kovra::game::logic
