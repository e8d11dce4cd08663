#include "gui/menus/level_loading_screen.h"

#include "gui/menus/choice_screens.h"
#include "gui/menus/tests/modal_fixture.h"
#include "gui/view/basic_renderer.h"

#include "base/config/config_store.h"
#include "framework/app/tulo_app_base.h"
#include "framework/testing/app_parts_access.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::ModalFixture;

// A renderer that is not an object's: the worker counts it and builds nothing.
class LoadingTestRenderer final : public BasicGameRenderer {
public:
    LoadingTestRenderer() : BasicGameRenderer(nullptr, 0) {}
    bool is_finished() const override { return false; }
    void draw(Tulo::Graphics*) override {}
    void draw_under(Tulo::Graphics*) override {}
    void update(float) override {}
    bool visible_in_pause() const override { return true; }
};

LevelLoadingScreen::Renderers loading_test_renderers(int count)
{
    LevelLoadingScreen::Renderers renderers;
    for (int i = 0; i < count; ++i)
        renderers.push_back(std::make_shared<LoadingTestRenderer>());
    return renderers;
}

void set_fast_level_loading(bool fast)
{
    corvel::application_config().set("debug/@fast_level_loading", fast);
    (void)corvel::application_config().load_values();
}

// The loading screen over a plain screen, its picture shown for at least 2 s of the test's clock.
struct LoadingFixture {
    explicit LoadingFixture(int renderer_count, const char* common = R"(<menu><LevelLoadingScreen loading_time_min="2"/></menu>)")
        : m("<menu/>", common), renderers(loading_test_renderers(renderer_count))
    {
        screen = std::make_shared<LevelLoadingScreen>(&m.f.system, renderers, &clock);
        screen->set_callback([this] { ++callbacks; });
        m.push(screen);
    }
    ~LoadingFixture() { set_fast_level_loading(false); }
    // Waits until the worker has handled every renderer. The worker runs on real time, which a
    // busy machine stretches: the limit only keeps a hung worker from hanging the test.
    void wait_for_worker()
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (screen->loaded() < screen->total() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(screen->loaded(), screen->total());
    }

    ModalFixture m;
    testing::ManualClock clock;
    LevelLoadingScreen::Renderers renderers;
    std::shared_ptr<LevelLoadingScreen> screen;
    int callbacks = 0;
};

TEST(LevelLoadingScreen, FinishesOnceWhenEveryRendererIsDoneAndThePictureWasShown)
{
    const struct {
        const char* name;
        int renderers;
        bool fast;                  // "debug/@fast_level_loading"
        std::uint64_t finish_at_ms;  // the clock when the screen may finish
    } cases[] = {
        {"the picture's minimum time", 3, false, 2000},
        {"fast loading skips the wait", 3, true, 0},
        {"an empty list is loaded at once", 0, false, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fast loading is switched on only once the worker is done: on at the push, the push's own
        // step could already see the worker done and finish a step early.
        LoadingFixture l(c.renderers);
        l.wait_for_worker();
        set_fast_level_loading(c.fast);
        if (c.finish_at_ms > 0) {
            l.clock.ms = c.finish_at_ms - 1;
            l.m.f.tick();
            EXPECT_FALSE(l.screen->is_finished());
        }
        l.clock.ms = c.finish_at_ms;
        l.m.f.tick();
        EXPECT_TRUE(l.screen->is_finished());
        EXPECT_EQ(l.callbacks, 0);  // the pop and the call come at the next step
        l.m.f.tick();
        EXPECT_EQ(l.callbacks, 1);
        for (int i = 0; i < 3; ++i)
            l.m.f.tick();
        EXPECT_EQ(l.callbacks, 1);
        EXPECT_EQ(l.m.f.system.top_screen(), &l.m.plain);
    }
}

TEST(LevelLoadingScreen, ABoxOverItDelaysTheFinishUntilItIsOnTopAgain)
{
    set_fast_level_loading(true);
    LoadingFixture l(2);
    l.wait_for_worker();
    auto box = std::make_shared<MissionFailedScreen>(&l.m.f.system);
    l.m.push(box);
    for (int i = 0; i < 3; ++i)
        l.m.f.tick();
    EXPECT_TRUE(l.screen->is_finished());
    EXPECT_EQ(l.callbacks, 0);
    l.m.f.system.request_pop_screen();
    l.m.f.tick();
    l.m.f.tick();
    EXPECT_EQ(l.callbacks, 1);
    EXPECT_EQ(l.m.f.system.top_screen(), &l.m.plain);
}

TEST(LevelLoadingScreen, LeavingMidLoadStopsTheWorkerAndWaitsForIt)
{
    const struct {
        const char* name;
        bool by_action;  // game action `game_screen_closing`, else the screen goes
    } cases[] = {{"game action 38", true}, {"destruction", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Thousands of 1 ms steps: far from done when the test leaves.
        LoadingFixture l(5000);
        ASSERT_TRUE(l.screen->has_worker_thread());
        if (c.by_action) {
            l.m.send(logic::GameActionId::game_screen_closing);
            EXPECT_FALSE(l.screen->has_worker_thread());
            const std::uint32_t stopped_at = l.screen->loaded();
            EXPECT_LT(stopped_at, l.screen->total());
            for (int i = 0; i < 3; ++i)
                l.m.f.tick();
            EXPECT_EQ(l.screen->loaded(), stopped_at);
            EXPECT_FALSE(l.screen->is_finished());
        }
        l.m.f.system.request_pop_screen();
        l.m.f.tick();
        l.screen.reset();
        // The worker is gone with the screen: nothing holds the renderers any more.
        for (const auto& renderer : l.renderers)
            ASSERT_EQ(renderer.use_count(), 1);
        EXPECT_EQ(l.callbacks, 0);
    }
}

// While a demo is recorded or played, the loading ends at a step the demo fixes, never at the
// pace of a thread: the caches are built at once.
TEST(LevelLoadingScreen, WhileADemoRunsTheCachesAreBuiltAtOnce)
{
    const struct {
        const char* name;
        bool recording, playing;
        bool worker;
    } cases[] = {{"no demo", false, false, true}, {"recording", true, false, false}, {"playing", false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalFixture m("<menu/>", R"(<menu><LevelLoadingScreen loading_time_min="2"/></menu>)");
        Tulo::testing::AppPartsAccess::SetRecordingDemo(m.f.app.Demo(), c.recording);
        Tulo::testing::AppPartsAccess::SetPlayingDemo(m.f.app.Demo(), c.playing);
        const LevelLoadingScreen::Renderers renderers = loading_test_renderers(50);
        auto screen = std::make_shared<LevelLoadingScreen>(&m.f.system, renderers);
        EXPECT_EQ(screen->has_worker_thread(), c.worker);
        if (!c.worker) {
            EXPECT_EQ(screen->loaded(), screen->total());
        }
        screen->terminate_loading_thread();
        m.f.app.Demo().StopRecordingAndPlaying();
    }
}

// A run nobody watches shows the level as soon as the picture's minimum time is over, whatever
// the worker's pace: it waits for the worker then.
TEST(LevelLoadingScreen, UnattendedItWaitsForTheWorkerOnceThePictureWasShown)
{
    LoadingFixture l(300);  // 300 steps of 1 ms: mostly still at work at the first tick
    l.m.f.app.RunState().RunUnattended();
    l.clock.ms = 1999;
    l.m.f.tick();
    EXPECT_FALSE(l.screen->is_finished());
    l.clock.ms = 2000;
    l.m.f.tick();
    EXPECT_TRUE(l.screen->is_finished());
    EXPECT_EQ(l.screen->loaded(), l.screen->total());
    EXPECT_FALSE(l.screen->has_worker_thread());
    Tulo::testing::AppPartsAccess::SetUnattended(l.m.f.app, false);
}

TEST(LevelLoadingScreen, SwitchesTheVerticalSyncOffAndGivesBackWhatItFound)
{
    const struct {
        bool wait;
        bool usable;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wait) + std::to_string(c.usable));
        ModalFixture m("<menu/>", R"(<menu><LevelLoadingScreen loading_time_min="100"/></menu>)");
        Tulo::TuloAppBase& app = m.f.app;
        Tulo::testing::AppPartsAccess::SetWaitForVSync(app.Timing(), c.wait);
        if (c.usable)
            app.Timing().LockUpdatesToRefresh();
        auto screen = std::make_shared<LevelLoadingScreen>(&m.f.system, LevelLoadingScreen::Renderers{});
        m.push(screen);
        EXPECT_FALSE(app.Timing().WaitForVSync());
        EXPECT_FALSE(app.Timing().VSyncUpdates());
        EXPECT_EQ(m.f.system.cursor_kind(), 11);  // no cursor while loading
        m.f.system.request_pop_screen();
        m.f.tick();
        EXPECT_EQ(app.Timing().WaitForVSync(), c.wait);
        EXPECT_EQ(app.Timing().VSyncUpdates(), c.usable);
        EXPECT_NE(m.f.system.cursor_kind(), 11);
    }
}

}  // namespace
}  // namespace kovra::game::gui
