/*
 * Checks how session controllers keep screens alive and how the screen system starts and replaces
 * a controller. Queued pushes and pops take effect on a tick, so the tests step the fixture tick
 * by tick and look at the state in between. The controller holds one shared pointer per push and
 * drops it in an update after the screen was popped. Two tests watch that with a bare counting
 * controller, one walks the single-player controller from logos to menu, and the last swaps
 * controllers in a running system.
 */
#include "gui/session/session_controller.h"

#include "gui/session/game_basic_screen.h"
#include "gui/session/loading_screen.h"
#include "gui/session/tests/session_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::SessionFixture;

// A game screen that pops itself on its first step when asked to.
class SelfPoppingScreen : public BasicScreen {
public:
    SelfPoppingScreen(ScreenSystem* system, bool pop_itself) : BasicScreen(system, ""), m_pop_itself(pop_itself) {}
    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (m_pop_itself && !m_popping) {
            // Set before the request, so the screen asks for one pop however many steps it still
            // gets.
            m_popping = true;
            corvel::BasicScreen::screen_system()->request_pop_screen();
        }
    }

private:
    bool m_pop_itself;
    bool m_popping = false;
};

SingleSessionController& controller(SessionFixture& f)
{
    // A cast to a reference: with a fixture built without single_session the controller is a
    // QuietController and this throws std::bad_cast.
    return dynamic_cast<SingleSessionController&>(*f.system.session_controller());
}

// A controller that only counts; it shows no first screens.
struct CountingController : SessionControllerBase {
    explicit CountingController(ScreenSystem* s) : SessionControllerBase(s, nullptr) {}
    void start() override { ++starts; }
    void update_hook(std::uint64_t tick_time) override { ticks.push_back(tick_time); }
    int starts = 0;
    std::vector<std::uint64_t> ticks;
};

TEST(SessionController, AScreenThatPopsItselfLivesUntilTheControllersNextUpdate)
{
    SessionFixture f;
    auto c = std::make_shared<CountingController>(&f.system);
    f.system.set_session_controller(c);
    auto screen = std::make_shared<SelfPoppingScreen>(&f.system, true);
    // The test gives up its own reference below, so the weak pointer expires once the controller
    // lets go of the screen.
    std::weak_ptr<SelfPoppingScreen> watch = screen;
    c->push_screen(screen);
    screen.reset();

    f.tick();  // pushed; during its own step it asks to be popped
    ASSERT_FALSE(watch.expired());
    EXPECT_FALSE(watch.lock()->is_popped());
    f.tick();  // popped first, then the controller's update lets it go
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(c->screens().empty());
    EXPECT_TRUE(f.system.is_empty());
}

TEST(SessionController, ThePushesOfOneScreenAllGoWhenItIsPopped)
{
    SessionFixture f;
    auto c = std::make_shared<CountingController>(&f.system);
    f.system.set_session_controller(c);
    auto screen = std::make_shared<SelfPoppingScreen>(&f.system, false);
    auto other = std::make_shared<SelfPoppingScreen>(&f.system, false);
    // The same screen goes in twice, once as modal, and the list keeps an entry per push: two for
    // screen and one for other.
    c->push_screen(screen);
    c->push_modal_screen(screen);
    c->push_screen(other);
    EXPECT_EQ(c->screens().size(), 3u);
    c->update(0);
    EXPECT_EQ(c->screens().size(), 3u);
    screen->on_popped();  // as the screen system marks it when it leaves the stack
    c->update(0);
    ASSERT_EQ(c->screens().size(), 1u);
    EXPECT_EQ(c->screens().front(), other);
}

TEST(SessionController, StartsOnTheFirstTickAndShowsLogosThenLoadingThenMenu)
{
    SessionFixture f("<menu/>", "<common/>", {}, true);
    auto& c = controller(f);
    std::function<void()> logos_done;
    std::shared_ptr<BasicScreen> menu;
    // The logos factory requests its own push and hands its done callback to the test; the menu
    // factory below only returns its screen and leaves the push to the controller.
    c.set_first_screens({[&](ScreenSystem& s, std::function<void()> done) {
                             logos_done = std::move(done);
                             auto logos = std::make_shared<SelfPoppingScreen>(&s, false);
                             s.request_push_screen(logos.get());
                             return logos;
                         },
                         [&](ScreenSystem& s) {
                             menu = std::make_shared<SelfPoppingScreen>(&s, false);
                             return menu;
                         }});
    EXPECT_FALSE(f.system.has_started());
    f.tick();
    EXPECT_TRUE(f.system.has_started());
    ASSERT_TRUE(logos_done);
    // The first tick ran the factory, which only requested the push; this one puts the logos on
    // the stack.
    f.tick();
    EXPECT_EQ(f.system.top_screen(), c.logo_screen().get());

    logos_done();
    f.tick();
    auto* loading = dynamic_cast<LoadingScreen*>(f.system.top_screen());
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(f.system.contains(c.logo_screen().get()));  // the logos left the stack

    // The application's group is empty here: complete at once (not a 0 / 0 progress).
    f.tick();  // the loading screen pops itself and calls back
    f.tick();
    EXPECT_EQ(c.logo_screen(), nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(f.system.top_screen(), menu.get());
    EXPECT_EQ(f.app.calls, (std::vector<std::string>{"resources loaded"}));
}

TEST(SessionController, ANewControllerIsStartedOnTheNextTick)
{
    SessionFixture f("<menu/>", "<common/>", {}, true);
    controller(f).set_first_screens({{}, {}});
    f.tick();
    ASSERT_TRUE(f.system.has_started());
    auto next = std::make_shared<CountingController>(&f.system);
    f.system.set_session_controller(next);
    EXPECT_EQ(next->starts, 0);
    // The first of these ticks starts the controller and the second must not start it again; both
    // reach update_hook, each with 17 * 1000.
    f.tick();
    f.tick();
    EXPECT_EQ(next->starts, 1);
    EXPECT_TRUE(f.system.has_started());
    // The controller's update gets the tick's duration times 1000.
    EXPECT_EQ(next->ticks, (std::vector<std::uint64_t>{17000, 17000}));
}

}  // namespace
}  // namespace kovra::game::gui
