// The hint picture of the entry under the mouse: it fades in, gives way to another entry only
// after fading out, and hides when the entry's task is done.

#include "gui/interface/tests/task_list_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace kovra::game::gui {
namespace {

using testing::Takeable;
using testing::TaskListFixture;

// Both fades run at 255 alpha per second, so a step of dt seconds changes alpha by 255 * dt; the
// numbers in the tests below come from this.
const std::string hint_skin = "<element_hint_image position=\"300;10\" dimensions=\"60;40\">"
                              "<element_appearance_params alpha_dst=\"255\" alpha_speed=\"255\"/>"
                              "<element_disappearance_params alpha_dst=\"0\" alpha_speed=\"255\"/>"
                              "</element_hint_image>";

class HintImageTest : public ::testing::Test {
protected:
    // The string goes into the common skin's task list element, so a derived fixture can leave the
    // hint's settings out.
    explicit HintImageTest(const std::string& common = hint_skin) : f(common)
    {
        list = std::make_shared<Takeable<logic::TasksListImages>>();
        for (const char* name : {"p0", "p1", "p2"}) {
            list->add_item({BasicStrDup<char>(name), 0.0f, 0, 0});
            pictures[name] = kovra::testing::solid_image(20, 10, 0xFF0000FFu);
        }
        f.install(list);
        TaskListHooks hooks = f.hooks();
        // The hook hands out the very pointers kept in the map, which lets the tests tell pictures
        // apart by comparing pointers.
        hooks.make_obj_picture = [this](BasicStrDup<char> presentation, math::Dimensions2i size,
                                        const core::ContourParams&) -> std::shared_ptr<Tulo::Image> {
            // The size asked for is the skin's 60 by 40, whatever the size of the picture
            // returned.
            EXPECT_EQ(size, math::Dimensions2i(60, 40));
            return pictures[presentation.str()];
        };
        f.panel = std::make_unique<TaskListInterface>(&f.desktop, testing::task_list_key, hooks);
    }
    // Points at the entry of the images grid's cell (0, row) and updates.
    void point_at(int row, float dt)
    {
        // Image rows are 30 high and 5 apart from y 20, so rows 0, 1 and 2 are hit at y 25, 60 and
        // 95.
        f.desktop.mouse = {15, 25 + 35 * row};
        f.panel->update(dt);
    }
    TaskElementHintImage& hint() { return f.panel->hint_image(); }

    TaskListFixture f;
    std::shared_ptr<Takeable<logic::TasksListImages>> list;
    std::map<std::string, std::shared_ptr<Tulo::MemoryImage>> pictures;
};

TEST_F(HintImageTest, ANewEntryWaitsForTheOldPictureToFadeOutFromItsPresentAlpha)
{
    point_at(0, 0.02f);
    ASSERT_EQ(hint().current_index(), 0);
    ASSERT_TRUE(hint().fade_in());
    EXPECT_FLOAT_EQ(hint().fade_in()->alpha(), 5.1f);

    // A step of zero time switches the entry without moving any alpha, so the fade-out must start
    // from exactly 5.1.
    point_at(1, 0.0f);
    EXPECT_EQ(hint().current_index(), 1);
    EXPECT_EQ(hint().outgoing_image(), pictures["p0"]);
    EXPECT_EQ(hint().current_image(), pictures["p1"]);
    ASSERT_TRUE(hint().fade_out());
    EXPECT_FLOAT_EQ(hint().fade_out()->alpha(), 5.1f);

    // Fading out from 5.1 takes 0.02 s. The remaining 0.03 s is not passed on to the new picture,
    // which starts from 0 on the next update and reaches 25.5 after 0.1 s.
    point_at(1, 0.05f);  // the fade-out ends; the new picture has not begun
    EXPECT_FALSE(hint().fade_out());
    EXPECT_FLOAT_EQ(hint().fade_in()->alpha(), 0.0f);
    point_at(1, 0.1f);
    EXPECT_FLOAT_EQ(hint().fade_in()->alpha(), 25.5f);
}

TEST_F(HintImageTest, PassingOverEntriesDuringAFadeOutDropsTheMiddlePicture)
{
    point_at(0, 0.02f);
    point_at(0, 1.0f);  // fully shown
    ASSERT_FALSE(hint().fade_in());
    point_at(1, 0.0f);
    ASSERT_TRUE(hint().fade_out());
    EXPECT_FLOAT_EQ(hint().fade_out()->alpha(), 255.0f);
    // The picture of entry 1 never began to show, so it is replaced directly, while p0 stays the
    // outgoing one.
    point_at(2, 0.0f);
    EXPECT_EQ(hint().outgoing_image(), pictures["p0"]);
    EXPECT_EQ(hint().current_image(), pictures["p2"]);
    EXPECT_EQ(hint().current_index(), 2);
}

TEST_F(HintImageTest, ADoneTaskUnderTheMouseHidesItsPicture)
{
    point_at(0, 0.02f);
    point_at(0, 1.0f);
    // The mouse stays where it is; crossing the task off is what takes the picture away.
    list->take(0);
    point_at(0, 0.02f);
    EXPECT_EQ(hint().current_index(), -1);
    EXPECT_FALSE(hint().current_image());
    ASSERT_TRUE(hint().fade_out());
    EXPECT_EQ(f.leaving, std::vector<int>{0});
}

TEST_F(HintImageTest, PointingAtNothingFadesThePictureOut)
{
    point_at(0, 0.02f);
    f.desktop.mouse = {500, 500};
    // (500, 500) lies outside the panel. The zero step keeps the fade-out from ending within the
    // same update, which a 0.02 s step would allow from alpha 5.1.
    f.panel->update(0.0f);
    EXPECT_EQ(hint().current_index(), -1);
    EXPECT_TRUE(hint().fade_out());
}

class DisabledHintImageTest : public HintImageTest {
protected:
    DisabledHintImageTest() : HintImageTest("") {}
};

TEST_F(DisabledHintImageTest, WithoutAPositionTheHintNeverShows)
{
    EXPECT_FALSE(hint().enabled());
    // The same pointing for the same time shows a picture fully in the tests above.
    point_at(0, 0.02f);
    point_at(0, 1.0f);
    EXPECT_EQ(hint().current_index(), -1);
    EXPECT_FALSE(hint().current_image());
}

}  // namespace
}  // namespace kovra::game::gui
