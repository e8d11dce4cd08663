// The desktop's frame over stub renderers that write what happens to them into one log.

#include "gui/view/renderer_list.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "logic/objects/static_obj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using Log = std::vector<std::string>;

// Each call the list makes becomes one line in a shared log, so a test can compare a frame's whole
// order with one list of strings.
class StubRenderer : public BasicGameRenderer {
public:
    // The base takes the level through its constructor. The plane index is an inherited member, so
    // it can't go in the initializer list and is assigned in the body.
    StubRenderer(Log& log, std::string name, std::int32_t plane, std::int32_t level, bool in_pause = true)
        : BasicGameRenderer(nullptr, level), m_log(log), m_name(std::move(name)), m_in_pause(in_pause)
    {
        m_plane_index = plane;
    }
    // Runs when the last owner lets go of the stub, which may be in the middle of a frame. The
    // stub's own members still exist while the callback runs.
    ~StubRenderer() override
    {
        if (on_destroy)
            on_destroy();
    }

    bool is_finished() const override { return finished; }
    void draw(Tulo::Graphics*) override { m_log.push_back("draw " + m_name); }
    void draw_under(Tulo::Graphics*) override { m_log.push_back("under " + m_name); }
    // The line is logged before the stub marks itself finished, so an update that ends a renderer
    // still shows in the log. std::to_string writes six decimals, so a step of 0.25 appears as
    // "0.250000".
    void update(float dt) override
    {
        m_log.push_back("update " + m_name + " " + std::to_string(dt));
        if (finish_in_update)
            finished = true;
    }
    bool visible_in_pause() const override { return m_in_pause; }
    // Lets the list match a renderer with an object. It stays empty unless a test sets obj.
    std::weak_ptr<logic::MaterialObj> rendered_obj() const override { return obj; }

    bool finished = false;
    bool finish_in_update = false;
    std::shared_ptr<logic::MaterialObj> obj;
    std::function<void()> on_destroy;

private:
    // A reference, so the log has to outlive the stub.
    Log& m_log;
    std::string m_name;
    bool m_in_pause;
};

struct Frame {
    // Declared before the list because members are destroyed in reverse order: the list releases
    // its stubs, and their destructors run, while the log still exists.
    Log log;
    RendererList list;
    Tulo::MemoryImage target;
    FrameState state;

    Frame() { target.SetSize(8, 8); }

    // The list keeps its own share of the stub, so a caller may ignore the result. Tests that keep
    // it use it to set flags after the stub was added.
    std::shared_ptr<StubRenderer> add(const std::string& name, std::int32_t plane, std::int32_t level,
                                      bool in_pause = true)
    {
        auto r = std::make_shared<StubRenderer>(log, name, plane, level, in_pause);
        list.add_renderer(r);
        return r;
    }
    // The frame's own drawing and the draws only, in order.
    Log draw(float dt = 0.5f)
    {
        Tulo::Graphics g(&target);
        FrameHooks hooks;
        // The hooks write into the same log as the stubs, which makes the place of the frame's own
        // steps between the renderers visible.
        hooks.draw_lighting = [this](Tulo::Graphics&) { log.push_back("lighting"); };
        hooks.draw_foul_blots = [this](Tulo::Graphics&) { log.push_back("blots"); };
        hooks.draw_interface = [this](Tulo::Graphics&) { log.push_back("interface"); };
        list.draw_frame(g, dt, state, hooks);
        Log draws;
        // Looks for "update" at position 0 only, so just the update lines are left out. The result
        // covers the log since it was last cleared, not just this frame, so a second call needs a
        // clear first.
        for (const auto& line : log)
            if (line.rfind("update", 0) != 0)
                draws.push_back(line);
        return draws;
    }
};

TEST(RendererFrame, DrawsPlanesBackToFrontThenTheInterfaceThenTheRenderersOnNoPlane)
{
    // The stubs are added out of order, so the result can't come from insertion order. Planes go
    // from high to low: 2, 1, 0, then -1 and -20000 after the interface. Within plane 2, level 3
    // comes before level 7.
    Frame f;
    f.add("ghost", -20000, 0);
    f.add("panel", -1, 0);
    f.add("front", 0, 10);
    f.add("back-high", 2, 7);
    f.add("a", 1, 5);
    f.add("back-low", 2, 3);
    f.add("b", 1, 5);  // same plane and level as a: after it, all unders first
    EXPECT_EQ(f.draw(), (Log{"under back-low", "draw back-low", "under back-high", "draw back-high", "under a",
                             "under b", "draw a", "draw b", "under front", "draw front", "lighting", "blots",
                             "interface", "under panel", "draw panel", "under ghost", "draw ghost"}));
}

TEST(RendererFrame, AnEmptyListStillDrawsTheLightingOnceTheBlotsAndTheInterface)
{
    Frame f;
    EXPECT_EQ(f.draw(), (Log{"lighting", "blots", "interface"}));
}

TEST(RendererFrame, FinishedRenderersLeaveBeforeOrAfterTheirUpdateAndAreNotDrawn)
{
    Frame f;
    // Already finished when the frame starts, so it leaves without an update line. The next stub
    // finishes inside its update, so it has an update line but no draw lines.
    f.add("done", 0, 0)->finished = true;
    f.add("ends", 0, 1)->finish_in_update = true;
    f.add("stays", 0, 2);
    const Log draws = f.draw(0.25f);
    EXPECT_EQ(f.log, (Log{"update ends 0.250000", "update stays 0.250000", "under stays", "draw stays", "lighting",
                          "blots", "interface"}));
    // The two lines of "stays" and the three hooks.
    EXPECT_EQ(draws.size(), 5u);
    EXPECT_EQ(f.list.size(), 1u);
}

TEST(RendererFrame, WhilePausedEffectsAreUpdatedButNotDrawn)
{
    Frame f;
    // Being paused does not stop the updates. The step of zero comes from the caller, here the
    // argument of draw.
    f.state.paused = true;
    f.add("effect", 0, 0, false);
    f.add("object", 0, 1, true);
    f.draw(0.0f);
    EXPECT_EQ(f.log, (Log{"update effect 0.000000", "update object 0.000000", "under object", "draw object", "lighting",
                          "blots", "interface"}));
    // Without this the second result would also hold the draw lines of the paused frame.
    f.log.clear();
    f.state.paused = false;
    EXPECT_EQ(f.draw(0.0f), (Log{"under effect", "draw effect", "under object", "draw object", "lighting", "blots",
                                 "interface"}));
}

TEST(RendererFrame, TheEditorHidesPlanesInFrontOfItsPlaneButNeverTheRenderersOnNoPlane)
{
    // With the editor interface, planes 3 and 2 are drawn, planes 1 and 0 are in front of editor
    // plane 2 and left out, and "hud" on plane -1 still follows the interface. Without it none of
    // the five stubs is drawn, "hud" included, and just the hooks run.
    const struct {
        bool has_editor_interface;
        Log draws;
    } cases[] = {
        {true, {"under p3", "draw p3", "under p2", "draw p2", "lighting", "blots", "interface", "under hud", "draw hud"}},
        {false, {"lighting", "blots", "interface"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.has_editor_interface);
        Frame f;
        f.state.editor_mode = true;
        f.state.has_editor_interface = c.has_editor_interface;
        f.state.editor_plane = 2;
        // The first element is spelled out as a std::pair because it fixes the element type for
        // the braced ones after it.
        for (const auto& [name, plane] : {std::pair{"p0", 0}, {"p1", 1}, {"p2", 2}, {"p3", 3}, {"hud", -1}})
            f.add(name, plane, 0);
        EXPECT_EQ(f.draw(), c.draws);
        EXPECT_EQ(f.list.size(), 5u);  // hidden ones are still updated and kept
    }
}

TEST(RendererFrame, ARendererAddedByADestructorDuringTheWalkIsUpdatedAndDrawnInTheSameFrame)
{
    Frame f;
    auto dying = f.add("dying", 0, 0);
    dying->finish_in_update = true;
    // The callback captures plain pointers to the frame's list and log, not the dying stub, so it
    // adds no owner that would keep the stub alive.
    RendererList* list = &f.list;
    Log* log = &f.log;
    dying->on_destroy = [list, log] { list->add_renderer(std::make_shared<StubRenderer>(*log, "coin", -20000, 0)); };
    // Leaves the list as the sole owner. If the test kept its pointer, the destructor would not
    // run inside the frame and no coin would be added.
    dying.reset();
    EXPECT_EQ(f.draw(), (Log{"lighting", "blots", "interface", "under coin", "draw coin"}));
    // Looked up in the full log because draw leaves the update lines out. The newcomer gets the
    // full step of 0.5.
    EXPECT_NE(std::find(f.log.begin(), f.log.end(), "update coin 0.500000"), f.log.end());
}

TEST(RendererFrame, TheLightingAndAVeilGoJustUnderTheRendererOfTheObjectInASeparateWindow)
{
    Frame f;
    // Owned here for the whole test, since the stub hands out a weak pointer and the frame state a
    // raw one.
    std::shared_ptr<logic::MaterialObj> window_obj = std::make_shared<logic::StaticObj>();
    f.add("room", 1, 0);
    f.add("box", 0, 0)->obj = window_obj;
    f.add("over", 0, 1);
    // Moves the lighting from its usual place after the planes to between "under box" and "draw
    // box". It still runs once.
    f.state.dyn_obj_in_separate_window = window_obj.get();
    f.state.width = 8;
    f.state.height = 8;
    f.state.dark_alpha = 255;
    // The stubs paint nothing, so starting from a transparent target means the pixel checked below
    // can get its colour from the veil alone.
    f.target.ClearToTransparent();
    EXPECT_EQ(f.draw(), (Log{"under room", "draw room", "under box", "lighting", "draw box", "under over",
                             "draw over", "blots", "interface"}));
    // Opaque black, from the dark_alpha of 255 set above.
    EXPECT_EQ(f.target.GetBits()[0], 0xFF000000u);  // the veil
}

}  // namespace
}  // namespace kovra::game::gui
