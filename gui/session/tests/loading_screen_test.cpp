/*
 * Tests loading in slices and the loading screen built on it, with a clock moved by hand so that
 * the figures are exact. TimedLoading moves that clock by the cost of each resource, so the code
 * under test sees loading take time without any waiting. The first tests call the slice functions
 * directly; the later ones go through LoadingRun, which pushes a screen over such a group and
 * ticks it. LoadingSettings comes first in each of those tests, so the configuration is in place
 * before the screen is made.
 */
#include "gui/session/loading_screen.h"

#include "gui/screens/hidden_art_loading.h"
#include "gui/session/loading_slice.h"
#include "gui/session/tests/session_fixture.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "corvel/controls/image_push_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::ManualClock;
using testing::SessionFixture;

// A group of resources, each taking its cost in milliseconds of the clock to load.
class TimedLoading final : public ResourceLoading {
public:
    TimedLoading(ManualClock& clock, std::vector<std::uint64_t> costs) : m_clock(clock), m_costs(std::move(costs)) {}
    std::uint32_t loaded_count() const override { return m_loaded; }
    std::uint32_t total_count() const override { return static_cast<std::uint32_t>(m_costs.size()); }
    void load_next() override
    {
        // The error comes before the count and the clock move, so a resource that fails is neither
        // counted nor timed.
        if (m_fail_at == m_loaded)
            throw std::runtime_error("Can't load resources: data/images/missing.png");
        m_clock.ms += m_costs.at(m_loaded++);
    }
    void fail_at(std::uint32_t index) { m_fail_at = index; }

private:
    // This must be the same clock the loading code reads, or the costs would not show up as
    // elapsed time.
    ManualClock& m_clock;
    std::vector<std::uint64_t> m_costs;
    std::uint32_t m_loaded = 0;
    // The largest index, which no group here reaches, so nothing fails until fail_at is called.
    std::uint32_t m_fail_at = ~0u;
};

TEST(LoadingSlice, LoadsWithinTheBudgetButAlwaysOneResourceWhileAnyIsLeft)
{
    // The budget is checked between resources, not during one. With costs of 4 and a budget of 10
    // the clock passes 4 and 8, and the slice stops at 12 after the third. A single resource of 25
    // ms therefore runs over the budget, and with a budget of 0 the slice still ends after one,
    // even if that one took no time.
    const struct {
        const char* name;
        std::vector<std::uint64_t> costs;
        std::uint64_t budget;
        std::uint32_t expect_loaded;
        std::uint64_t expect_ms;
    } cases[] = {
        {"budget reached on the third", {4, 4, 4, 4, 4}, 10, 3, 12},
        {"budget 0: exactly one", {1, 1, 1}, 0, 1, 1},
        {"budget 0 with free resources: still one", {0, 0, 0}, 0, 1, 0},
        {"one slow resource", {25, 1}, 10, 1, 25},
        {"everything fits", {1, 2, 3}, 10, 3, 6},
        {"nothing to load", {}, 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        TimedLoading loading(clock, c.costs);
        EXPECT_EQ(load_slice(loading, clock, c.budget), c.expect_ms);
        EXPECT_EQ(loading.loaded_count(), c.expect_loaded);
    }
}

TEST(LoadingSlice, AnEmptyGroupCountsAsLoaded)
{
    // No division is possible with a total of 0, and anything but 1 would leave a screen with
    // nothing to load waiting forever.
    EXPECT_EQ(load_progress(0, 0), 1.0f);
    EXPECT_EQ(load_progress(1, 4), 0.25f);
    EXPECT_EQ(load_progress(4, 4), 1.0f);
}

// The loading screen's configuration for one test; the defaults come back after it.
class LoadingSettings {
public:
    LoadingSettings(bool close_auto, bool fast, unsigned tick)
    {
        set(close_auto, fast, tick);
        // The statistics are shared by all loading screens, so figures from an earlier test would
        // otherwise be added to this one's.
        LoadingScreen::statistics() = {};
    }
    ~LoadingSettings() { set(true, false, 10); }

private:
    static void set(bool close_auto, bool fast, unsigned tick)
    {
        corvel::ConfigStore& store = corvel::application_config();
        store.set("loading_screen/@close_auto", close_auto);
        store.set("debug/@fast_game_loading", fast);
        store.set("loading_screen/@loading_tick", tick);
        (void)store.load_values();
    }
};

struct LoadingRun {
    explicit LoadingRun(std::vector<std::uint64_t> costs)
        : f("<menu/>", R"(<menu><loading loading_time_min="1"/></menu>)")
    {
        screen = std::make_shared<LoadingScreen>(&f.system, "menu/loading", 1);
        auto timed = std::make_unique<TimedLoading>(f.app.clock, std::move(costs));
        // The pointer is taken before the move, since the screen owns the group afterwards; it is
        // valid only while the screen keeps that group.
        loading = timed.get();
        screen->set_resource_loading(std::move(timed));
        // The callback holds the address of this object, so a LoadingRun must stay where it was
        // made and not be copied or moved.
        screen->set_on_done([this] { ++done_calls; });
        f.system.request_push_screen(screen.get());
    }
    // Ticks until the screen is done or the frames are used up; the frames it took.
    int run(int frames)
    {
        int n = 0;
        // The frame limit ends the loop for a screen that never gets done; a result equal to the
        // limit does not by itself prove that it is.
        while (n < frames && !screen->is_done()) {
            f.tick();
            ++n;
        }
        return n;
    }

    // Declared first so that it is built before the screen that points into it and destroyed after
    // it.
    SessionFixture f;
    std::shared_ptr<LoadingScreen> screen;
    TimedLoading* loading = nullptr;
    int done_calls = 0;
};

TEST(LoadingScreen, ClosesOnlyWhenLoadedAndThePictureHadItsMinimumTime)
{
    const LoadingSettings settings(true, false, 10);
    LoadingRun r({3, 3, 3, 3, 3, 3});
    // The resources bring the clock to 3, 6, 9 and then 12 ms, so four are loaded and two are left
    // for the next tick.
    r.f.tick();
    EXPECT_EQ(r.loading->loaded_count(), 4u);  // 12 ms: the budget of 10 ms is used up
    r.run(5);
    EXPECT_EQ(r.loading->loaded_count(), 6u);
    EXPECT_FALSE(r.screen->is_done());  // loaded, but the picture wants its second
    EXPECT_FLOAT_EQ(r.screen->hidden_art().loading_time_min(), 1.0f);
    // All six resources cost just 18 ms together, so the rest of the minimum second has to pass in
    // further ticks; 300 frames are only an upper limit.
    r.run(300);
    EXPECT_TRUE(r.screen->is_done());
    EXPECT_GE(r.f.app.clock.ms, 1000u);
    EXPECT_EQ(r.f.app.calls, (std::vector<std::string>{"resources loaded"}));
    r.f.tick();  // the screen pops itself and calls back once
    r.f.tick();
    EXPECT_EQ(r.done_calls, 1);
    EXPECT_TRUE(r.f.system.is_empty());
}

TEST(LoadingScreen, FastLoadingClosesAsSoonAsEverythingIsIn)
{
    const LoadingSettings settings(true, true, 0);
    LoadingRun r({1, 1, 1});
    // The third frame both loads the last resource and closes the screen, so no extra frame is
    // needed.
    EXPECT_EQ(r.run(10), 3);  // one resource a frame with a budget of 0
    EXPECT_LT(r.f.app.clock.ms, 1000u);
}

TEST(LoadingScreen, WithoutAutoCloseTheContinueButtonWaits)
{
    // Fast loading takes the minimum time out of play, so only the missing click can hold the
    // screen open. Finished means that everything is in; done also needs the player's consent
    // here, and the application hears of the loaded resources only then.
    const LoadingSettings settings(false, true, 10);
    LoadingRun r({1});
    r.run(20);
    EXPECT_FALSE(r.screen->is_done());
    EXPECT_TRUE(r.screen->is_finished());
    EXPECT_TRUE(r.screen->continue_button().is_visible());
    EXPECT_TRUE(r.f.app.calls.empty());
    r.screen->on_continue();
    r.f.tick();
    r.f.tick();
    EXPECT_EQ(r.done_calls, 1);
    EXPECT_EQ(r.f.app.calls, (std::vector<std::string>{"resources loaded"}));
}

TEST(LoadingScreen, LogsItsFiguresOnceAtTheFirstCompletion)
{
    // A budget of 0 puts each resource in a tick of its own, which gives three ticks, a longest
    // one of 7 ms and a total of 2 + 7 + 1 = 10 ms.
    const LoadingSettings settings(true, true, 0);
    kovra::testing::LogCapture log;
    LoadingRun r({2, 7, 1});
    r.run(10);
    // One more tick after completion would bring out a second set of figures; the first and last
    // find of each line must be the same place.
    r.f.tick();
    const std::string text = log.text();
    for (const char* line : {"LoadingScreen::time_total = 10", "LoadingScreen::ticks_num = 3",
                             "LoadingScreen::tick_max = 7", "LoadingScreen::resources_num = 3"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
        EXPECT_EQ(text.find(line), text.rfind(line)) << line;
    }
}

TEST(LoadingScreen, AResourceThatCannotLoadIsFatalAndNamesIt)
{
    const LoadingSettings settings(true, false, 10);
    LoadingRun r({1, 1});
    // Index 1 is the second resource. The first costs 1 ms of the 10 ms budget, so the same tick
    // goes on to the failing one, and the error must leave through that tick.
    r.loading->fail_at(1);
    try {
        r.f.tick();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("data/images/missing.png"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kovra::game::gui
