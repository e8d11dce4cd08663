/*
 * Checks the order in which a screen stack calls its hooks, using pages and a system that write
 * each call into one shared journal. Requests only queue commands; a tick carries them out in
 * order, including those added by a hook while it runs, and then lets the enabled screens
 * calculate. The tests queue requests, tick, and compare the journal with the exact sequence
 * expected, emptying it between steps. Several of them destroy a screen while it is stacked or
 * waiting to be pushed, to pin down what the stack does with the entry left behind.
 */
#include "corvel/screens/screen.h"
#include "corvel/screens/screens_screen_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kovra::screens::Screen;
using kovra::screens::ScreenSystem;
using Journal = std::vector<std::string>;

class Page : public Screen {
public:
    Page(ScreenSystem* system, std::string name, Journal& journal) : Screen(system), mName(std::move(name)), mJournal(journal) {}
    void on_enabled() override { Note("enabled"); }
    void on_disabled() override { Note("disabled"); }
    void on_change_requested() override { Note("change"); }
    void on_activated() override
    {
        // Noted before the callback runs, so anything the callback causes appears after the
        // activation in the journal.
        Note("activated");
        if (onActivated)
            onActivated();
    }
    void on_deactivated() override { Note("deactivated"); }
    void on_request_queued() override { Note("queued"); }
    void on_calculate() override { Note("calculate"); }

    // Lets a test make requests from inside a tick. It stays set, so it runs at every later
    // activation of the page as well.
    std::function<void()> onActivated;

private:
    void Note(const char* what) { mJournal.push_back(mName + ":" + what); }
    std::string mName;
    Journal& mJournal;
};

// Writes the system's own hooks with the prefix "sys" into the pages' journal, so one comparison
// covers the order between system and screens.
class System : public ScreenSystem {
public:
    explicit System(Journal& journal) : mJournal(journal) {}
    void on_screen_pushed(Screen*) override { mJournal.push_back("sys:pushed"); }
    void on_modal_screen_pushed(Screen*) override { mJournal.push_back("sys:modal pushed"); }
    void on_screen_popping() override { mJournal.push_back("sys:popping"); }
    void on_calculating() override { mJournal.push_back("sys:calculating"); }

private:
    Journal& mJournal;
};

// Member order matters: the journal and the system come before the pages, so they exist when the
// pages are built and are still there when the pages are destroyed.
struct Stack : ::testing::Test {
    Journal journal;
    System system{journal};
    Page a{&system, "A", journal};
    Page b{&system, "B", journal};
    Page c{&system, "C", journal};
    // Hands over the entries so far and leaves the journal empty, so the next comparison sees only
    // what happened since.
    Journal Take()
    {
        Journal out;
        out.swap(journal);
        return out;
    }
};

TEST_F(Stack, TwoPushesInOneTickRunInRequestOrder)
{
    system.request_push_screen(&a);
    system.request_push_screen(&b);
    EXPECT_TRUE(system.is_changing());
    EXPECT_TRUE(system.is_empty());  // requests never touch the stack
    system.tick();
    // A goes through its full cycle although B covers it in the same tick, but only the screen
    // left enabled calculates, once, after both pushes. No change or queued notes appear because
    // the stack had no top screen to tell when the requests were made.
    EXPECT_EQ(Take(), (Journal{"sys:pushed", "A:activated", "A:enabled", "A:disabled", "A:deactivated", "sys:pushed",
                               "B:activated", "B:enabled", "sys:calculating", "B:calculate"}));
    EXPECT_FALSE(system.is_changing());
    EXPECT_EQ(system.top_screen(), &b);
}

TEST_F(Stack, RepushMovesAScreenToTheTopKeepingTheOthersInOrder)
{
    for (Page* p : {&a, &b, &c})
        system.request_push_screen(p);
    system.tick();
    // The stack goes from A, B, C to B, C, A. Three pops must then empty it: had the old entry of
    // A stayed at the bottom, A would still be there after the third.
    system.request_push_screen(&a);
    system.tick();
    Take();
    system.request_pop_screen();
    system.tick();
    EXPECT_EQ(system.top_screen(), &c);
    system.request_pop_screen();
    system.tick();
    EXPECT_EQ(system.top_screen(), &b);
    system.request_pop_screen();
    system.tick();
    EXPECT_TRUE(system.is_empty());
}

TEST_F(Stack, APopRequestedDuringActivationRunsInTheSameTick)
{
    system.request_push_screen(&a);
    system.tick();
    // Set after A is in place, so B asks to leave while its own push is being carried out. The
    // tick goes on until that pop is done too, and A is the one that calculates at its end.
    b.onActivated = [&] { system.request_pop_screen(); };
    system.request_push_screen(&b);
    Take();
    system.tick();
    EXPECT_EQ(system.top_screen(), &a);
    EXPECT_FALSE(system.has_pending_commands());
    EXPECT_FALSE(system.is_changing());
    EXPECT_EQ(Take().back(), "A:calculate");
}

TEST_F(Stack, APopOfAScreenTakesOnlyThatScreen)
{
    // A sits under B; one batch pops B and pushes C while A, activated in between, asks for its
    // own pop: a plain pop takes the newcomer (and then A itself), a pop of A leaves A waiting
    // under it.
    const struct {
        const char* name;
        bool own_pop;
    } cases[] = {
        {"a plain pop takes the newcomer", false},
        {"a pop of A waits under the newcomer", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each case gets its own journal, system and pages instead of the fixture's, so nothing
        // left on the stack by one case reaches the next.
        Journal journal_;
        System sys{journal_};
        Page pa{&sys, "A", journal_};
        Page pb{&sys, "B", journal_};
        Page pc{&sys, "C", journal_};
        sys.request_push_screen(&pa);
        sys.request_push_modal_screen(&pb);
        sys.tick();
        // Set only after the first tick, so A's first activation asks for nothing. In the plain
        // case A asks twice: the first pop takes C, which activates A again, and the second takes
        // A, leaving the stack empty.
        pa.onActivated = [&] { row.own_pop ? sys.request_pop_of_screen(&pa) : sys.request_pop_screen(); };
        sys.request_pop_screen();
        sys.request_push_modal_screen(&pc);
        sys.tick();
        EXPECT_EQ(sys.top_screen(), row.own_pop ? &pc : nullptr);
        EXPECT_EQ(sys.contains(&pc), row.own_pop);
        EXPECT_FALSE(sys.contains(&pb));
        if (row.own_pop) {
            // C leaves: A is on top again, asks once more, and this time goes.
            sys.request_pop_screen();
            sys.tick();
            EXPECT_TRUE(sys.is_empty());
        }
    }
}

TEST_F(Stack, AModalScreenLeavesTheOneUnderItRunning)
{
    system.request_push_screen(&a);
    system.tick();
    Take();
    system.request_push_modal_screen(&b);
    // These two notes come from the request itself, before any tick: the current top hears at once
    // that a change is coming.
    EXPECT_EQ(Take(), (Journal{"A:change", "A:queued"}));
    system.tick();
    // Under a modal screen A is deactivated but not disabled, so it still calculates, before B, as
    // the order runs from the bottom of the stack up.
    EXPECT_EQ(Take(), (Journal{"A:deactivated", "sys:modal pushed", "B:activated", "B:enabled", "sys:calculating",
                               "A:calculate", "B:calculate"}));
    EXPECT_TRUE(b.is_modal());
    EXPECT_TRUE(a.is_enabled());
    // A modal top hears that a change was queued, but not the change request.
    system.request_pop_screen();
    EXPECT_EQ(Take(), (Journal{"B:queued"}));
    system.tick();
    // A is activated without being enabled, because it was never disabled while B covered it.
    EXPECT_EQ(Take(), (Journal{"B:disabled", "B:deactivated", "sys:popping", "A:activated", "sys:calculating",
                               "A:calculate"}));
}

TEST_F(Stack, DestroyingTheEnabledTopQueuesAPop)
{
    auto top = std::make_unique<Page>(&system, "T", journal);
    system.request_push_screen(&a);
    system.request_push_screen(top.get());
    system.tick();
    Take();
    // The entry stays on the stack as null and a pop is queued to remove it. That pop calls no
    // hooks of the destroyed screen; A, which the ordinary push had disabled, is both activated
    // and enabled again.
    top.reset();
    EXPECT_TRUE(system.has_pending_commands());
    EXPECT_EQ(system.top_screen(), nullptr);  // the null entry
    system.tick();
    EXPECT_EQ(Take(), (Journal{"sys:popping", "A:activated", "A:enabled", "sys:calculating", "A:calculate"}));
    EXPECT_EQ(system.top_screen(), &a);
}

TEST_F(Stack, ADestroyedMiddleScreenIsSkippedAndPoppedOnTheWayDown)
{
    auto middle = std::make_unique<Page>(&system, "M", journal);
    system.request_push_screen(&a);
    system.request_push_modal_screen(middle.get());
    system.request_push_modal_screen(&b);
    system.tick();
    middle.reset();
    EXPECT_FALSE(system.has_pending_commands());  // not the top: nothing queued
    Take();
    system.tick();
    // The empty entry between A and B is passed over when the screens calculate, and stays on the
    // stack until a pop reaches it.
    EXPECT_EQ(Take(), (Journal{"sys:calculating", "A:calculate", "B:calculate"}));
    system.request_pop_screen();
    system.tick();
    // One request gives two poppings: B goes, the null entry beneath it goes with it, and A
    // becomes the top without a second request.
    EXPECT_EQ(Take(), (Journal{"B:queued", "B:disabled", "B:deactivated", "sys:popping", "sys:popping", "A:activated",
                               "sys:calculating", "A:calculate"}));
    EXPECT_EQ(system.top_screen(), &a);
}

// An owner may release a screen before the tick that would push it: the queued push goes with it.
TEST_F(Stack, AScreenDestroyedWhileItsPushIsQueuedIsNeverStacked)
{
    const struct {
        const char* name;
        bool modal;
        bool stacked_below;  // already an entry further down, being pushed again
    } cases[] = {{"push", false, false}, {"modal push", true, false}, {"re-push", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain system writes nothing to the journal, so the sequence expected below holds
        // only the hooks of the pages.
        ScreenSystem plain;
        Page bottom(&plain, "A", journal);
        auto doomed = std::make_unique<Page>(&plain, "D", journal);
        if (c.stacked_below)
            plain.request_push_screen(doomed.get());
        plain.request_push_screen(&bottom);
        plain.tick();
        if (c.modal)
            plain.request_push_modal_screen(doomed.get());
        else
            plain.request_push_screen(doomed.get());
        // Pushing the screen that is already on top takes it through disable, deactivate, activate
        // and enable, which proves that this command ran although the one before it was dropped.
        plain.request_push_screen(&bottom);  // a command after it still runs
        doomed.reset();
        Take();
        plain.tick();
        EXPECT_EQ(plain.top_screen(), &bottom);
        EXPECT_TRUE(bottom.is_enabled());
        // In the modal case this shows that the modal flag of the dropped push did not pass to the
        // push that followed it.
        EXPECT_FALSE(bottom.is_modal());
        EXPECT_EQ(Take(), (Journal{"A:disabled", "A:deactivated", "A:activated", "A:enabled", "A:calculate"}));
    }
}

TEST_F(Stack, PopToAndPopAllAndUnknownCommands)
{
    for (Page* p : {&a, &b, &c})
        system.request_push_screen(p);
    system.tick();
    // Pops C and B and stops at A, which stays on the stack as the enabled top.
    system.queue_command(ScreenSystem::pop_screen_to_command, &a);
    system.tick();
    EXPECT_EQ(system.top_screen(), &a);
    EXPECT_TRUE(a.is_enabled());
    EXPECT_FALSE(b.is_enabled());
    // The unused command is skipped and the commands after it still run.
    system.queue_command(ScreenSystem::unused_command, nullptr);
    system.request_push_screen(&b);
    // A value outside the known commands is passed over like the unused one, so B, pushed before
    // it, remains on top.
    system.queue_command(static_cast<ScreenSystem::Command>(9), nullptr);
    system.tick();
    EXPECT_EQ(system.top_screen(), &b);
    system.queue_command(ScreenSystem::pop_all_command, nullptr);
    system.tick();
    EXPECT_TRUE(system.is_empty());
    // Popping an empty stack, pushing nothing: no change, no crash.
    system.request_pop_screen();
    system.request_push_screen(nullptr);
    system.tick();
    EXPECT_TRUE(system.is_empty());
}

TEST_F(Stack, SetEnabledCallsItsHookOnlyOnChange)
{
    // The page was never pushed: enabling works independently of the stack, and each repeated call
    // adds nothing to the journal.
    a.set_enabled(true);
    a.set_enabled(true);
    a.disable();
    a.disable();
    EXPECT_EQ(Take(), (Journal{"A:enabled", "A:disabled"}));
    EXPECT_FALSE(a.is_top());
}

}  // namespace
