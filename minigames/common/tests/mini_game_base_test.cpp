/*
 * Checks the bookkeeping the mini-game base does around a game's own hooks: play time, the cursor
 * request, nested pauses and held buttons, and the callbacks kept in the settings. A small
 * recording game logs which hooks ran, so the tests can compare the exact order of calls.
 */
#include "minigames/common/mini_game_base.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::corvel {
namespace {

// Records which slots the base called, and asks for the hand on every update.
class RecordingGame final : public MiniGameBase {
public:
    // One letter per hook in call order: u for update, L and R for presses, l and r for releases.
    std::string calls;
    bool ask_for_hand = false;

    void create(const std::shared_ptr<MiniGameSettingsBase>&) override {}
    void clear() override {}
    void draw(Tulo::Graphics*) override {}
    bool is_complete() override { return false; }

protected:
    void on_update(float) override {
        calls += 'u';
        if (ask_for_hand)
            set_cursor(mini_game_cursor_hand);
    }
    void on_lbutton_down() override { calls += 'L'; }
    void on_lbutton_up() override { calls += 'l'; }
    void on_rbutton_down() override { calls += 'R'; }
    void on_rbutton_up() override { calls += 'r'; }
};

TEST(MiniGameBase, UpdatesAddPlayTimeAndResetTheCursorRequest) {
    RecordingGame game;
    // Set before the updates so that the pointer expected below proves they cleared it.
    game.set_cursor(mini_game_cursor_dragging);
    for (int i = 0; i < 4; ++i)
        game.update(0.25f);
    EXPECT_FLOAT_EQ(game.play_time(), 1.0f);
    EXPECT_EQ(game.cursor(), mini_game_cursor_pointer);
    EXPECT_EQ(game.calls, "uuuu");

    // A request made inside on_update survives, so the base must reset the cursor before it calls
    // the hook; a step of 0 still runs it.
    game.ask_for_hand = true;
    game.update(0.0f);
    EXPECT_EQ(game.cursor(), mini_game_cursor_hand);
}

TEST(MiniGameBase, APausedGameKeepsItsStateButStillGetsButtons) {
    RecordingGame game;
    game.set_cursor(mini_game_cursor_dragging);
    // Two pauses and one resume leave one pause open, so the game is still paused.
    game.pause();
    game.pause();
    game.resume();
    game.update(0.5f);
    EXPECT_TRUE(game.is_paused());
    EXPECT_FLOAT_EQ(game.play_time(), 0.0f);
    EXPECT_EQ(game.cursor(), mini_game_cursor_dragging);

    game.lbutton_down();
    EXPECT_TRUE(game.is_lbutton_held());
    game.rbutton_down();
    game.rbutton_up();
    EXPECT_FALSE(game.is_rbutton_held());
    // No u appears because the paused update skipped the hook, and no l because the left button is
    // still held.
    EXPECT_EQ(game.calls, "LRr");

    game.resume();
    game.update(0.5f);
    EXPECT_FALSE(game.is_paused());
    EXPECT_FLOAT_EQ(game.play_time(), 0.5f);
}

TEST(MiniGameBase, AnUnbalancedResumeOutlastsOnePause) {
    RecordingGame game;
    // Pauses are counted and the count may go below zero: resume gives -1, the first pause 0 and
    // the second 1, which is paused.
    game.resume();
    game.pause();
    EXPECT_FALSE(game.is_paused());
    game.pause();
    EXPECT_TRUE(game.is_paused());
}

TEST(MiniGameSettingsBase, EmptyCallbacksAreSafeAndSetCallbacksCopiesAllThree) {
    MiniGameSettingsBase settings;
    EXPECT_EQ(settings.mouse(), math::Point2i{});
    settings.post_action_23();  // no host yet: nothing happens

    int posted = 0;
    settings.set_callbacks([] { return math::Point2i{3, 4}; }, [&] { posted += 23; }, [&] { posted += 24; });
    settings.post_action_23();
    settings.post_action_24();
    EXPECT_EQ(settings.mouse(), (math::Point2i{3, 4}));
    // 23 + 24 = 47 shows that each callback ran once.
    EXPECT_EQ(posted, 47);
}

}  // namespace
}  // namespace kovra::corvel
