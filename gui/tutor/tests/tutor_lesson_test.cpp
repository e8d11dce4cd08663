// The lesson base: what take_items keeps and asks, and closing that happens once whoever closes.

#include "gui/tutor/tutor_lesson.h"

#include "gui/session/tests/session_fixture.h"
#include "gui/tutor/tutor_tooltip.h"

#include <gtest/gtest.h>

namespace kovra::game {
namespace {

// Shows one tooltip each time it is asked; counts the asks and the tooltips' close callbacks.
class CountingLesson final : public TutorLesson {
public:
    CountingLesson() : TutorLesson(7) {}
    TutorItems teach() override
    {
        ++asked;
        auto tooltip = gui::make_tutor_tooltip(u"lesson", {0, 0, 200, 100});
        tooltip->set_on_close([this] { ++closed; });
        return {tooltip};
    }
    int asked = 0;
    int closed = 0;
};

TEST(TutorLesson, KeepsWhatItShowsAndClosesEachTooltipOnce)
{
    gui::testing::SessionFixture screens;
    CountingLesson lesson;
    const TutorItems first = lesson.take_items();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(lesson.any_item_visible());
    (void)lesson.take_items();
    EXPECT_EQ(lesson.items().size(), 2u);

    first.front()->close();  // the player's OK
    EXPECT_EQ(lesson.closed, 1);
    EXPECT_TRUE(lesson.any_item_visible());  // the second is still up
    lesson.hide_items();  // the lesson hides both: the one already closed is not closed again
    EXPECT_EQ(lesson.closed, 2);
    EXPECT_TRUE(lesson.items().empty());
    EXPECT_FALSE(lesson.any_item_visible());

    lesson.mark_learned();
    EXPECT_TRUE(lesson.take_items().empty());
    EXPECT_EQ(lesson.asked, 2);  // a learned lesson is not asked
}

}  // namespace
}  // namespace kovra::game
