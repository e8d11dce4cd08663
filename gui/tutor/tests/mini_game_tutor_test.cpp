// The tutor of the mini-game host and of the trophy room, over a host screen and a mini-game that
// the test drives: the gate on the interval of game time, the pause held while the overlay is up,
// the game actions that end or postpone a lesson, and what the player's record keeps.

#include "gui/tutor/tests/tutor_fixture.h"

#include "base/config/config_store.h"
#include "gui/tutor/mini_game_lessons.h"
#include "gui/tutor/tutor_config.h"

#include <gtest/gtest.h>

namespace kovra::game {
namespace {

using Id = logic::GameActionId;

struct MiniGamePlay : testing::TutorFixture {
    MiniGamePlay() : host(&screens.system)
    {
        controller()->push_screen(host.screen);
        screens.tick();
    }
    // One frame: the tutor's step, then the screen system's tick (queued changes, then the screens).
    void frame()
    {
        tutor->update();
        screens.tick();
    }
    testing::FakeMiniGameHost host;
    std::unique_ptr<Tutor> tutor;
};

// The reminder interval the configuration gives, for the test's span; the shipped one after.
class RemindInterval {
public:
    explicit RemindInterval(float seconds) { set(seconds); }
    ~RemindInterval() { set(m_shipped); }
    RemindInterval(const RemindInterval&) = delete;
    RemindInterval& operator=(const RemindInterval&) = delete;

private:
    static void set(float seconds)
    {
        corvel::application_config().set("tutor/@remind_interval", seconds);
        (void)corvel::application_config().load_values();
    }
    float m_shipped = tutor_config::remind_interval.value();
};

TEST(MiniGameTutor, ShowsTheGameLessonPausedUntilOkThenWaitsTheInterval)
{
    // Closed at 2 s of play, the lesson is back after the longer of the tutor's minimum interval
    // (10 s) and the lesson's reminder interval: with a reminder of 3 s the tutor's 10 s govern,
    // with the shipped one the reminder does.
    (void)corvel::application_config().load_values();
    const float shipped = tutor_config::remind_interval.value();
    ASSERT_GT(shipped, tutor_config::teach_interval_min.value());
    const struct {
        float remind;
        float back_at;
    } cases[] = {{3.0f, 12.0f}, {shipped, 2.0f + shipped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remind);
        MiniGamePlay p;  // its demo folder loads a configuration of its own
        const RemindInterval remind(c.remind);
        p.host.type = "gears";
        p.tutor = std::make_unique<Tutor>(p.controller(), &p.host);
        p.frame();
        ASSERT_NE(p.overlay(), nullptr);
        EXPECT_EQ(p.host.game.pauses, 0);  // a moment left to the game
        ASSERT_TRUE(p.settle_overlay());
        EXPECT_EQ(p.host.game.pauses, 1);
        EXPECT_TRUE(p.tutor->lesson_shown());
        EXPECT_EQ(p.record().lesson_count(6), 1);
        p.frame();  // nothing new while it is shown
        EXPECT_EQ(p.record().lesson_count(6), 1);

        p.host.game.time = 2.0f;
        ASSERT_TRUE(p.press_ok());
        p.screens.tick();  // the overlay finds no tooltip left: it pops and ends the lesson
        p.screens.tick();
        EXPECT_EQ(p.overlay(), nullptr);
        EXPECT_EQ(p.host.game.pauses, 0);
        EXPECT_FALSE(p.tutor->lesson_shown());
        EXPECT_EQ(p.tutor->last_lesson_end(), 2.0f);
        EXPECT_FALSE(p.record().lesson_shown(6));  // closing postpones, it does not teach

        for (const float time : {5.0f, c.back_at - 0.1f, c.back_at}) {
            SCOPED_TRACE(time);
            p.host.game.time = time;
            p.frame();
            EXPECT_EQ(p.overlay() != nullptr, time == c.back_at);
        }
    }
}

TEST(MiniGameTutor, GameActionsEndOrPostponeTheRunningGamesLesson)
{
    const struct {
        Id action;
        bool learned;
    } cases[] = {
        {Id::mini_game_complete, true}, {Id::mini_game_event_2, true}, {Id::gears_event_2, true},
        {Id::gears_event_4, true},      {Id::mini_game_event_1, false}, {Id::gears_event_1, false},
        {Id::gears_event_3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        MiniGamePlay p;
        p.host.type = "puzzle";
        p.host.game.time = 1.0f;
        p.tutor = std::make_unique<Tutor>(p.controller(), &p.host);
        p.frame();
        ASSERT_NE(p.overlay(), nullptr);
        p.send(c.action);
        p.screens.tick();
        p.screens.tick();
        // Either way the gears lesson of another type is untouched.
        EXPECT_EQ(p.record().lesson_shown(8), c.learned);
        EXPECT_FALSE(p.record().lesson_shown(6));
        if (c.learned) {
            EXPECT_EQ(p.overlay(), nullptr);  // the tooltip was closed, so the overlay went
            EXPECT_EQ(p.host.game.pauses, 0);
        } else {
            ASSERT_NE(p.overlay(), nullptr);  // postponed, still on screen until OK
            const auto* lesson = dynamic_cast<const TutorLesson_MiniGame*>(p.tutor->lessons()[2].get());
            ASSERT_NE(lesson, nullptr);
            EXPECT_EQ(lesson->next(), 1.0f + tutor_config::remind_interval.value());
        }
    }
}

// The pick lock shows its first hint as it sets itself up, which posts the remind action before
// any move of the player: the lesson still shows at once; the same action once played postpones it.
TEST(MiniGameTutor, AGameReportingAsItSetsItselfUpDoesNotKeepItsLessonBack)
{
    for (const float reported_at : {0.0f, 0.5f}) {
        SCOPED_TRACE(reported_at);
        MiniGamePlay p;
        p.host.type = "pick_lock";
        p.tutor = std::make_unique<Tutor>(p.controller(), &p.host);
        p.host.game.time = reported_at;
        p.send(Id::mini_game_event_1);
        p.host.game.time = 1.0f;
        p.frame();
        EXPECT_EQ(p.overlay() != nullptr, reported_at == 0.0f);
    }
}

TEST(MiniGameTutor, AHeldMouseButtonKeepsTheLessonBack)
{
    MiniGamePlay p;
    p.host.type = "walk";
    p.host.game.left = true;
    p.tutor = std::make_unique<Tutor>(p.controller(), &p.host);
    p.frame();
    EXPECT_EQ(p.overlay(), nullptr);
    p.host.game.left = false;
    p.host.game.right = true;
    p.frame();
    EXPECT_EQ(p.overlay(), nullptr);
    p.host.game.right = false;
    p.frame();
    EXPECT_NE(p.overlay(), nullptr);
}

TEST(MiniGameTutor, EventLessonsWaitForTheirOwnEventAndAreLearnedOnClose)
{
    MiniGamePlay p;
    p.host.type = "";  // no mini-game lesson of its own gets in the way
    p.tutor = std::make_unique<Tutor>(p.controller(), &p.host);
    p.frame();
    EXPECT_EQ(p.overlay(), nullptr);
    p.send(Id::mini_game_screen_event_3);  // a pick-lock foul before any warning
    p.frame();
    ASSERT_NE(p.overlay(), nullptr);
    EXPECT_EQ(p.record().lesson_count(40), 1);
    EXPECT_EQ(p.record().lesson_count(37), 0);
    EXPECT_FALSE(p.record().lesson_shown(40));
    p.press_ok();
    EXPECT_TRUE(p.record().lesson_shown(40));
    EXPECT_FALSE(p.record().lesson_shown(37));
}

TEST(MiniGameTutor, RadioTransmittingShowsOnceTheRadioTransmits)
{
    MiniGamePlay p;
    p.host.type = "radio";
    p.host.game.is_radio = true;
    p.record().set_lesson_shown(15);  // the radio's own lesson is learned
    p.tutor = std::make_unique<Tutor>(p.controller(), &p.host);
    p.frame();
    EXPECT_EQ(p.overlay(), nullptr);
    p.host.game.radio = 2;
    p.frame();
    ASSERT_NE(p.overlay(), nullptr);
    EXPECT_EQ(p.record().lesson_count(42), 1);
}

TEST(MiniGameTutor, DisabledTutorAsksNoLesson)
{
    MiniGamePlay p;
    p.host.type = "gears";
    corvel::application_config().set("debug/@tutor_disable", true);
    (void)corvel::application_config().load_values();
    p.tutor = std::make_unique<Tutor>(p.controller(), &p.host);
    p.frame();
    p.frame();
    corvel::application_config().set("debug/@tutor_disable", false);
    (void)corvel::application_config().load_values();
    EXPECT_EQ(p.overlay(), nullptr);
    EXPECT_EQ(p.record().lesson_count(6), 0);
    EXPECT_EQ(p.host.game.pauses, 0);
}

TEST(TrophyRoomTutor, ShowsItsLessonOnceAndLearnsItOnClose)
{
    testing::TutorFixture f;
    auto room = std::make_shared<gui::BasicScreen>(&f.screens.system, "");
    f.controller()->push_screen(room);
    f.screens.tick();
    Tutor tutor(f.controller(), room.get());
    tutor.update();
    f.screens.tick();
    ASSERT_NE(f.overlay(), nullptr);
    EXPECT_EQ(tutor.time(), 0.0f);
    f.press_ok();
    f.screens.tick();
    f.screens.tick();
    EXPECT_EQ(f.overlay(), nullptr);
    EXPECT_TRUE(f.record().lesson_shown(32));
    tutor.update();
    f.screens.tick();
    EXPECT_EQ(f.overlay(), nullptr);
    // A second room of the same player starts with the lesson learned.
    Tutor again(f.controller(), room.get());
    EXPECT_FALSE(again.lessons().front()->is_active());
}

}  // namespace
}  // namespace kovra::game
