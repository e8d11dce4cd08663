/*
 * Checks the widget tree and its manager by what a caller can observe: child order, hover, press,
 * focus, repaint marks and the hooks that get called. Probes write their hook calls into one
 * journal owned by the fixture, so the order of events can be compared across widgets. A typical
 * test places probes, drives the manager with pointer, key or tick calls and compares what Take()
 * returns; a Take() whose result is dropped discards the lines of the set-up. Probes are locals
 * while the manager is a fixture member that outlives them, so whatever is still inserted gets
 * detached before the test ends.
 */
#include "framework/widgets/widget_manager.h"

#include <gtest/gtest.h>

#include <array>

#include <functional>
#include <string>
#include <vector>

namespace {

using Tulo::Widget;
using Tulo::WidgetManager;

// Writes every hook call into a shared journal as "<name>:<hook>[args]".
class Probe : public Widget {
public:
    // The journal is held by reference, so it must outlive the probe. Probes sharing one journal
    // leave their lines in call order.
    Probe(std::string name, std::vector<std::string>& journal, int z = 0) : mName(std::move(name)), mJournal(journal)
    {
        SetZOrder(z);
    }
    void Tick() override
    {
        // The callback runs last: a probe that detaches itself in onTick has already logged its
        // tick.
        Widget::Tick();
        mJournal.push_back(mName + ":tick");
        if (onTick)
            onTick();
    }
    void FocusGained() override { Widget::FocusGained(); mJournal.push_back(mName + ":focus+"); }
    void FocusLost() override { Widget::FocusLost(); mJournal.push_back(mName + ":focus-"); }
    void OnPointerEnter() override { mJournal.push_back(mName + ":enter"); }
    void OnPointerLeave() override { mJournal.push_back(mName + ":leave"); }
    using Widget::OnPress;
    using Widget::OnRelease;
    // Overriding one overload hides the inherited ones of the same name. The using-declarations
    // above keep the three-argument click-code form callable on a Probe, which the click code test
    // relies on.
    void OnPress(int x, int y, int button, int clicks) override { Log("press", x, y, button, clicks); }
    void OnRelease(int x, int y, int button, int clicks) override { Log("release", x, y, button, clicks); }
    void OnPointerDrag(int x, int y) override { Log("drag", x, y); }
    // The base class goes first because it handles Tab. When Tab moves the focus, the focus lines
    // therefore come before this probe's keydown line.
    void OnKeyPressed(int key) override { Widget::OnKeyPressed(key); Log("keydown", key); }
    void OnKeyReleased(int key) override { Log("keyup", key); }
    void OnChar(char16_t c) override { Log("char", c); }
    // The coordinates are ignored: a probe accepts or refuses as a whole, so any limit to its
    // bounds seen in the tests comes from the picking code.
    [[nodiscard]] bool HitsPoint(int x, int y) const override { return !refuseHits; }
    [[nodiscard]] bool AcceptsFocus() const override { return true; }

    std::function<void()> onTick;
    bool refuseHits = false;

private:
    // The fold appends the arguments from left to right, each after a space: Log("press", 1, 2, 0,
    // 1) on A gives "A:press 1 2 0 1". A character is promoted to an integer and so logged as its
    // number.
    template <typename... Args>
    void Log(const char* what, Args... args)
    {
        std::string line = mName + ":" + what;
        ((line += " " + std::to_string(args)), ...);
        mJournal.push_back(line);
    }
    std::string mName;
    std::vector<std::string>& mJournal;
};

// Spells the child list from bottom to top, one letter per child. A child missing from names is
// left out silently, so a test must list each widget whose place it wants to check.
std::string Order(const Tulo::WidgetContainer& c, const std::vector<std::pair<Widget*, char>>& names)
{
    std::string s;
    for (Widget* w : c.Children())
        for (const auto& [p, n] : names)
            if (p == w)
                s += n;
    return s;
}

// GoogleTest builds a new fixture for each test, so no widget, focus or journal line carries over.
// The manager has a null host, hence Widget::Host() returns null in all these tests.
struct Tree : ::testing::Test {
    Tree() { manager.SetGameArea({0, 0, 800, 600}); }
    std::vector<std::string> journal;
    WidgetManager manager{nullptr};
    void Place(Widget& w, int x, int y, int width, int height)
    {
        // Bounds are set before insertion, while the widget has no manager, so SetBounds asks for
        // no pointer recheck here.
        w.SetBounds(x, y, width, height);
        manager.InsertChild(&w);
    }
    // Journal lines since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        // Swapping with an empty vector hands over the lines and clears the journal in one step.
        out.swap(journal);
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(Tree, ZOrderInsertionAndRestacking)
{
    Probe a("A", journal, 0), b("B", journal, 0), c("C", journal, 1), d("D", journal, 0);
    manager.InsertChild(&a);
    manager.InsertChild(&c);
    manager.InsertChild(&b);
    const std::vector<std::pair<Widget*, char>> names{{&a, 'A'}, {&b, 'B'}, {&c, 'C'}, {&d, 'D'}};
    manager.InsertChild(&d);
    // C was inserted second, yet its z-order of 1 keeps it last, while B and D each land on top of
    // the run of zeros: A, AC, ABC, ABDC.
    EXPECT_EQ(Order(manager, names), "ABDC");
    manager.LowerToBottom(&d);
    EXPECT_EQ(Order(manager, names), "DABC");
    manager.PlaceAbove(&d, &a);
    EXPECT_EQ(Order(manager, names), "ADBC");
    // The top is that of A's own z-order run, so C with z-order 1 stays above it.
    manager.RaiseToTop(&a);
    EXPECT_EQ(Order(manager, names), "DBAC");
    // Below a reference of a lower z-order: as low as its own run allows.
    manager.PlaceBelow(&c, &d);
    EXPECT_EQ(Order(manager, names), "DBAC");
    manager.InsertChild(&a);  // a child already: nothing
    EXPECT_EQ(manager.Children().size(), 4u);
    // A new z-order moves an inserted child to the top of its new group, keeping the list sorted.
    b.SetZOrder(2);
    EXPECT_EQ(Order(manager, names), "DACB");
    // D leaves the zeros and lands above C, the other widget with z-order 1: DACB becomes ACDB,
    // with B at 2 still last.
    d.SetZOrder(1);
    EXPECT_EQ(Order(manager, names), "ACDB");
    d.SetZOrder(0);
    EXPECT_EQ(Order(manager, names), "ADCB");
    Probe e("E", journal, 1);
    manager.InsertChild(&e);  // at the top of its own group still
    EXPECT_EQ(Order(manager, {{&a, 'A'}, {&b, 'B'}, {&c, 'C'}, {&d, 'D'}, {&e, 'E'}}), "ADCEB");
    manager.DetachChild(&e);
    for (Widget* w : {&a, &b, &c, &d})
        manager.DetachChild(w);
}

TEST_F(Tree, TickWalkSurvivesSelfRemovalAndRemovalOfTheNext)
{
    Probe a("A", journal), b("B", journal), c("C", journal), d("D", journal);
    for (Probe* p : {&a, &b, &c, &d})
        manager.InsertChild(p);
    // B removes itself in the middle of the walk. C and D must still be ticked, once each.
    b.onTick = [&] { manager.DetachChild(&b); };
    manager.TickAll();
    EXPECT_EQ(Take(), (Lines{"A:tick", "B:tick", "C:tick", "D:tick"}));
    manager.InsertChild(&b);  // A C D B
    // Here A removes C, the widget due next. The walk must go on with D and not touch C, although
    // C was in the list when the walk began.
    a.onTick = [&] { manager.DetachChild(&c); };
    b.onTick = nullptr;
    manager.TickAll();
    EXPECT_EQ(Take(), (Lines{"A:tick", "D:tick", "B:tick"}));
    // A hidden widget is ticked all the same.
    a.onTick = nullptr;
    d.SetShown(false);
    manager.TickAll();
    EXPECT_EQ(Take(), (Lines{"A:tick", "D:tick", "B:tick"}));
    for (Widget* w : {&a, &b, &d})
        manager.DetachChild(w);
}

TEST_F(Tree, InvalidationMarksOverlappingSiblingsAboveOnly)
{
    Probe low("low", journal), target("target", journal), above("above", journal), touching("touching", journal),
        hidden("hidden", journal);
    Place(low, 0, 0, 100, 100);
    Place(target, 10, 10, 50, 50);
    Place(above, 40, 40, 50, 50);
    Place(touching, 60, 10, 20, 20);  // starts where target ends
    Place(hidden, 20, 20, 10, 10);
    hidden.SetShown(false);
    for (Widget* w : manager.Children())
        w->ClearRepaintMark();
    // All five share z-order 0, so insertion order is stacking order. Target covers 10 to 59 on
    // both axes: above starts at 40 and overlaps it, touching starts at x 60 and does not, hidden
    // overlaps but is not shown, and low lies beneath.
    target.Invalidate();
    EXPECT_TRUE(target.NeedsRepaint());
    EXPECT_TRUE(above.NeedsRepaint());
    EXPECT_FALSE(touching.NeedsRepaint());
    EXPECT_FALSE(hidden.NeedsRepaint());
    EXPECT_FALSE(low.NeedsRepaint());

    // Hiding marks what lay under it: the opaque cover stops the walk downward.
    for (Widget* w : manager.Children())
        w->ClearRepaintMark();
    Probe under("under", journal);
    // A z-order of -1 puts this widget beneath low even though it is inserted last.
    under.SetZOrder(-1);
    Place(under, 0, 0, 200, 200);
    for (Widget* w : manager.Children())
        w->ClearRepaintMark();
    target.SetShown(false);
    EXPECT_TRUE(low.NeedsRepaint());     // covers all of target
    EXPECT_FALSE(under.NeedsRepaint());  // below the cover
    EXPECT_TRUE(above.NeedsRepaint());
    for (Widget* w : {&low, &target, &above, &touching, &hidden, &under})
        manager.DetachChild(w);
}

TEST_F(Tree, PickingSkipsRefusingAndHiddenWidgetsAndStopsAtInactive)
{
    Probe back("back", journal), front("front", journal), child("child", journal), parent("parent", journal);
    Place(back, 0, 0, 100, 100);
    Place(front, 0, 0, 100, 100);
    // A widget that refuses the hit lets the pointer through to the one below it.
    front.refuseHits = true;
    int lx = -1, ly = -1;
    EXPECT_EQ(manager.PickWidget(30, 40, &lx, &ly), &back);
    front.refuseHits = false;
    EXPECT_EQ(manager.PickWidget(30, 40, &lx, &ly), &front);
    // An inactive widget still blocks: PickWidget returns it, and PickActiveWidget gives null
    // instead of going on to back.
    front.SetInactive(true);
    EXPECT_EQ(manager.PickWidget(30, 40, nullptr, nullptr), &front);
    EXPECT_EQ(manager.PickActiveWidget(30, 40, nullptr, nullptr), nullptr);
    front.SetInactive(false);

    // Children are found first, with their own coordinates; a hidden parent hides them.
    Place(parent, 200, 200, 100, 100);
    // Child bounds are relative to the parent: 200 + 10 and 200 + 20 put the child at (210, 220),
    // so the point (215, 225) is (5, 5) inside it.
    child.SetBounds(10, 20, 30, 30);
    parent.InsertChild(&child);
    EXPECT_EQ(manager.PickWidget(215, 225, &lx, &ly), &child);
    EXPECT_EQ(lx, 5);
    EXPECT_EQ(ly, 5);
    // Insets keep the pointer off the widget's border.
    parent.mInsets = {10, 10, 10, 10};
    // With insets of 10 the parent can be hit from 210 on, so 205 misses. At (211, 211) the
    // pointer is still above the child, which starts at y 220, and the parent is found.
    EXPECT_EQ(manager.PickWidget(205, 205, nullptr, nullptr), nullptr);
    EXPECT_EQ(manager.PickWidget(211, 211, nullptr, nullptr), &parent);
    parent.SetShown(false);
    EXPECT_EQ(manager.PickWidget(215, 225, nullptr, nullptr), nullptr);
    parent.DetachChild(&child);
    for (Widget* w : {&back, &front, &parent})
        manager.DetachChild(w);
}

TEST_F(Tree, PressDragAndReleaseGoToThePressedWidget)
{
    Probe a("A", journal), b("B", journal);
    Place(a, 0, 0, 100, 100);
    Place(b, 200, 0, 100, 100);
    manager.PointerMoved(50, 50);
    manager.PointerPressed(50, 50, Tulo::kClickLeft);
    Take();
    // The drag goes to A although the pointer is now over B. A lies at the origin, so its own
    // coordinates equal the manager's. While the button is held, A is left but B is not entered.
    manager.PointerMoved(250, 50);
    EXPECT_EQ(Take(), (Lines{"A:drag 250 50", "A:leave"}));
    EXPECT_EQ(manager.Hovered(), nullptr);
    // A second button while the first is held goes to A as well and keeps it pressed (the
    // press tracks the pointer first, so B is hovered from there on).
    manager.PointerPressed(250, 50, Tulo::kClickRight);
    EXPECT_EQ(Take(), (Lines{"B:enter", "A:press 250 50 1 1"}));
    manager.PointerReleased(250, 50, Tulo::kClickRight);
    EXPECT_EQ(manager.Pressed(), &a);
    manager.PointerReleased(250, 50, Tulo::kClickLeft);
    EXPECT_EQ(Take(), (Lines{"A:release 250 50 1 1", "A:release 250 50 0 1"}));
    EXPECT_EQ(manager.Pressed(), nullptr);
    EXPECT_EQ(manager.Hovered(), &b);

    // A press on empty space: no widget is pressed, none is hovered while it is held.
    manager.PointerMoved(500, 500);
    Take();
    manager.PointerPressed(500, 500, Tulo::kClickLeft);
    manager.PointerMoved(50, 50);
    EXPECT_EQ(manager.Hovered(), nullptr);
    // Releasing the button ends the hold, and the hover is worked out afresh for the pointer's
    // place over A.
    manager.PointerReleased(50, 50, Tulo::kClickLeft);
    EXPECT_EQ(manager.Hovered(), &a);
    manager.DetachChild(&a);
    manager.DetachChild(&b);
}

TEST_F(Tree, ClickCodesReachTheFourArgumentHooks)
{
    Probe a("A", journal);
    Place(a, 0, 0, 100, 100);
    const struct {
        int code;
        const char* expected;
    } cases[] = {{Tulo::kClickLeft, "A:press 1 2 0 1"},
                 {Tulo::kClickLeftDouble, "A:press 1 2 0 2"},
                 {Tulo::kClickRight, "A:press 1 2 1 1"},
                 {Tulo::kClickRightDouble, "A:press 1 2 1 2"},
                 {Tulo::kClickMiddle, "A:press 1 2 2 1"}};
    for (const auto& c : cases) {
        // The hook is called directly, without the manager. The expected numbers are x, y, button
        // and click count, so a left double click ends in "0 2".
        a.OnPress(1, 2, c.code);
        EXPECT_EQ(Take(), (Lines{c.expected})) << c.code;
    }
    manager.DetachChild(&a);
}

TEST_F(Tree, ModalBaseTakesAndReturnsTheFocus)
{
    Probe field("field", journal), dialog("dialog", journal), other("other", journal);
    Place(field, 0, 0, 100, 100);
    Place(dialog, 200, 200, 100, 100);
    manager.SetFocusTo(&field);
    Take();
    // The field loses the focus, but the dialog does not receive it: the journal has no focus line
    // for the dialog.
    manager.PushModalBase(&dialog);
    EXPECT_EQ(Take(), (Lines{"field:focus-"}));
    // Below the base nothing is hit.
    EXPECT_EQ(manager.PickWidget(50, 50, nullptr, nullptr), nullptr);
    EXPECT_EQ(manager.PickWidget(250, 250, nullptr, nullptr), &dialog);
    manager.PopModalBase(&other);  // not the last record: nothing
    EXPECT_EQ(manager.ModalBase(), &dialog);
    manager.PopModalBase(&dialog);
    EXPECT_EQ(Take(), (Lines{"field:focus+"}));
    EXPECT_EQ(manager.ModalBase(), nullptr);
    EXPECT_EQ(manager.Focus(), &field);
    manager.DetachChild(&field);
    manager.DetachChild(&dialog);
}

TEST_F(Tree, CtrlTabKeepsOnlyTheKeyDownAndFocusLossReleasesHeldKeys)
{
    Probe field("field", journal);
    Place(field, 0, 0, 100, 100);
    manager.SetFocusTo(&field);
    // Key 17 is Ctrl and 9 is Tab. While Ctrl is held, the character and the release of Tab must
    // not reach the field.
    manager.KeyPressed(17);
    Take();
    manager.KeyPressed(9);
    manager.CharTyped(9);
    manager.KeyReleased(9);
    EXPECT_EQ(Take(), (Lines{"field:keydown 9"}));
    manager.KeyReleased(17);
    Take();

    manager.KeyPressed(16);
    manager.KeyPressed(65);
    Take();
    // Keys still held get their release before the focus goes, so the widget is not left believing
    // that they are down. The manager clears its own key state too.
    manager.WindowFocusLost();
    EXPECT_EQ(Take(), (Lines{"field:keyup 16", "field:keyup 65", "field:focus-"}));
    EXPECT_FALSE(manager.IsKeyDown(16));
    EXPECT_FALSE(manager.IsKeyDown(65));
    manager.WindowFocusGained();
    EXPECT_EQ(Take(), (Lines{"field:focus+"}));
    manager.DetachChild(&field);
}

TEST_F(Tree, TabMovesTheFocusAlongTheChain)
{
    Probe first("first", journal), second("second", journal);
    Place(first, 0, 0, 10, 10);
    Place(second, 20, 0, 10, 10);
    // Only the forward link is set. The second widget has no previous one, which the Shift+Tab
    // step below depends on.
    first.mTabNext = &second;
    manager.SetFocusTo(&first);
    manager.KeyPressed(9);
    EXPECT_EQ(manager.Focus(), &second);
    manager.KeyReleased(9);
    // Shift+Tab without a previous widget leaves the focus where it is.
    manager.KeyPressed(16);
    manager.KeyPressed(9);
    EXPECT_EQ(manager.Focus(), &second);
    manager.DetachChild(&first);
    manager.DetachChild(&second);
}

TEST_F(Tree, PressOutsideThePopupDismissesItFirst)
{
    Probe popup("popup", journal), below("below", journal);
    Place(below, 0, 0, 400, 400);
    popup.SetBounds(300, 300, 50, 50);
    manager.ShowPopup(&popup);
    EXPECT_TRUE(manager.OwnsChild(&popup));
    manager.PointerPressed(310, 310, Tulo::kClickLeft);  // inside: kept
    manager.PointerReleased(310, 310, Tulo::kClickLeft);
    EXPECT_EQ(manager.Popup(), &popup);
    Take();
    // This one press does two things: it dismisses the popup and is then delivered to the widget
    // below. Dismissal also removes the popup from the manager, so only below is detached at the
    // end.
    manager.PointerPressed(10, 10, Tulo::kClickLeft);
    EXPECT_EQ(manager.Popup(), nullptr);
    EXPECT_FALSE(manager.OwnsChild(&popup));
    EXPECT_EQ(manager.Pressed(), &below);
    manager.PointerReleased(10, 10, Tulo::kClickLeft);
    manager.DetachChild(&below);
}

TEST_F(Tree, NewBoundsMoveThePointerAndTheRepaintMarksWithTheWidget)
{
    // The pointer stays; the widget moves from under it and another lies there: the hover
    // follows, and both the area left and the area taken are painted again.
    Probe a("A", journal), b("B", journal);
    Place(b, 0, 0, 100, 100);
    // A goes in second and so lies above B at the same place, which makes it the hovered one.
    Place(a, 0, 0, 100, 100);
    manager.PointerMoved(50, 50);
    ASSERT_EQ(manager.Hovered(), &a);
    manager.ClearRepaintMark();
    for (Widget* w : {&a, &b})
        w->ClearRepaintMark();
    Take();

    // No pointer event follows. The leave and enter lines come from the recheck that SetBounds
    // itself requests.
    a.SetBounds(300, 200, 120, 80);
    EXPECT_EQ((std::array{a.GetX(), a.GetY(), a.GetWidth(), a.GetHeight()}), (std::array{300, 200, 120, 80}));
    EXPECT_EQ(Take(), (Lines{"A:leave", "B:enter"}));
    EXPECT_EQ(manager.Hovered(), &b);
    EXPECT_TRUE(a.NeedsRepaint());
    EXPECT_TRUE(b.NeedsRepaint()) << "the area A left shows B again";
    manager.DetachChild(&a);
    manager.DetachChild(&b);
}

TEST_F(Tree, TheManagerCoversTheGameAreaWithItsMargins)
{
    manager.SetGameArea({100, 0, 1024, 768});
    // The left margin of 100 is counted on both sides: 100 + 1024 + 100 = 1224. The top margin is
    // 0, so the height stays 768.
    EXPECT_EQ(manager.GetWidth(), 1224);
    EXPECT_EQ(manager.GetHeight(), 768);
    EXPECT_EQ(manager.mDestRect, (Tulo::Rect{100, 0, 1024, 768}));
}

TEST_F(Tree, ColoursGrowWithOpaqueBlackAndDigitsAreCounted)
{
    Probe w("w", journal);
    // Setting index 5 in an empty list makes six entries, and 0 to 4 are filled with opaque black.
    // Reading index 9 returns the same colour without growing the list.
    w.SetColourAt(5, Tulo::Color(1, 2, 3, 4));
    ASSERT_EQ(w.mColours.size(), 6u);
    EXPECT_EQ(w.mColours[0], Tulo::Color(0, 0, 0, 255));
    EXPECT_EQ(w.mColours[5], Tulo::Color(1, 2, 3, 4));
    EXPECT_EQ(w.GetColourAt(9), Tulo::Color(0, 0, 0, 255));
    for (const auto& [n, digits] : std::vector<std::pair<int, int>>{{0, 1}, {9, 1}, {10, 2}, {99999, 5}})
        EXPECT_EQ(w.CountDigits(n), digits) << n;
}

}  // namespace
