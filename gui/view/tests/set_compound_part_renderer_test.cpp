// A found part flying into its compound object between two object renderers whose drawers were
// given their presentations: the whole turns of the flight, the part hidden in the compound
// object until the renderer ends, the fades on arrival, and a compound object that goes away.

#include "gui/view/set_compound_part_renderer.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "core/tests/fake_skin_attributes.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "gui/lib/alpha_fades.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/presentation.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/objects/compound_obj.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/presentation_data.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace kovra::game::gui {
namespace {

// Finds the renderers the test registered; keeps what the renderer adds.
class PartsDesktop final : public DesktopContext {
public:
    logic::Game* game() const override { return nullptr; }
    void add_renderer(const std::shared_ptr<BasicGameRenderer>& renderer) override { added.push_back(renderer); }
    // Gives null both for an object that was never registered and for one whose renderer has been
    // destroyed, because the map holds weak pointers.
    std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj& obj) const override
    {
        const auto found = renderers.find(&obj);
        return found != renderers.end() ? found->second.lock() : nullptr;
    }
    ObjVisualsCache& obj_visuals_cache() override { return m_cache; }
    math::Point2<int> mouse_position() const override { return {}; }

    // Weak, so that a test can end a renderer by resetting the fixture's pointer. The key is the
    // object's address, so registering the same object again replaces its entry.
    std::map<const logic::MaterialObj*, std::weak_ptr<BasicGameRenderer>> renderers;
    std::vector<std::shared_ptr<BasicGameRenderer>> added;

private:
    ObjVisualsCache m_cache;
};

class CompoundPartFlight : public ::testing::Test {
protected:
    // Builds a scene with round numbers: the compound object stands at (100, 100) with a part slot
    // at (50, 0), and the loose part lies at (150, 300). The flight therefore ends at (150, 100)
    // and is 200 units long, straight along y.
    CompoundPartFlight()
    {
        corvel::ConfigStore& store = corvel::application_config();
        (void)store.load("");
        // Set between load and load_values, so the folder is in the store when the values are
        // taken from it. The pictures written below go to the same folder.
        store.set("data/@objects_images_folder", dir.path().string());
        (void)store.load_values();
        write("clock.png", 40, 20);
        write("hand.png", 10, 10);

        auto clock_data = data("p_clock", "clock.png");
        clock_data->out_type = logic::out_compound;
        clock_data->compound_out_data.parts = {{"hand.png", {50, 0}}};
        // The single flag in the statistics belongs to the single entry in parts.
        compound_renderer = renderer_showing(compound, clock_data, {40, 20}, {100, 100}, {true});
        part_renderer = renderer_showing(part, data("p_hand", "hand.png"), {10, 10}, {150, 300}, {});
    }
    // The configuration is shared by the whole process, so it is loaded anew here. Otherwise later
    // tests could go on looking for pictures in this fixture's temporary folder.
    ~CompoundPartFlight() override
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
    }

    // A separate void function because ASSERT_TRUE returns from the function it stands in, which a
    // constructor does not allow. A failure is recorded, but the constructor carries on.
    void write(const std::string& name, int w, int h)
    {
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0xFFFF0000u);
        ASSERT_TRUE(Tulo::SavePng((dir.path() / name).string(), pixels.data(), w, h));
    }
    static std::shared_ptr<logic::PresentationData> data(const std::string& id, const std::string& file)
    {
        auto d = std::make_shared<logic::PresentationData>();
        d->id = BasicStrDup<char>(id);
        d->file_name = file;
        d->num_rows = 1;
        d->junction_point = {0, 0};
        return d;
    }
    // A renderer whose drawer shows the presentation at the position (drawn once).
    std::shared_ptr<ObjRenderer> renderer_showing(const std::shared_ptr<logic::MaterialObj>& obj,
                                                  const std::shared_ptr<logic::PresentationData>& presentation,
                                                  math::Point2<float> size, math::Point2<float> position,
                                                  const obj_drawer::ObjDrawer::CompoundStats& stats)
    {
        // The order matters: the presentation is added first, then drawn by its id. The draw makes
        // it the drawer's last presentation, which part_shown_in_compound reads.
        auto renderer = std::make_shared<ObjRenderer>(&desktop, obj);
        logic::PositionDrawingParams params;
        params.set_size(size, {0, 0});
        renderer->drawer().add_presentation(obj_drawer::ObjDrawer::create_presentation_cache(presentation, params, stats));
        Tulo::MemoryImage screen(nullptr);
        screen.SetSize(400, 400);
        Tulo::Graphics g(&screen);
        renderer->drawer().draw(g, presentation->id, position, params, stats, false);
        // The desktop stores a weak pointer, so the caller must keep the returned one or the
        // renderer is gone at once. A second call for the same object replaces the first entry.
        desktop.renderers[obj.get()] = renderer;
        return renderer;
    }
    [[nodiscard]] logic::GameActionData_SetCompoundPart payload(bool with_effects) const
    {
        // The 0 matches the only entry in the compound's parts.
        return {compound, part, 0, with_effects};
    }
    [[nodiscard]] bool part_shown_in_compound() const
    {
        // Needs the compound renderer to be alive and to have drawn once. With no parts, at(0)
        // would throw.
        return compound_renderer->drawer().presentation_last()->compound_parts.at(0).is_shown();
    }

    // The member order is a rule here, since destruction runs backwards: the renderers go before
    // the desktop they point to, the skin scope before the attributes it points to, and the folder
    // goes last.
    const platform::testing::TempDir dir;
    core::testing::FakeSkinAttributes skin;
    const core::testing::SkinAttributesScope skins{nullptr, &skin};
    PartsDesktop desktop;
    std::shared_ptr<logic::CompoundObj> compound = std::make_shared<logic::CompoundObj>();
    std::shared_ptr<logic::StaticObj> part = std::make_shared<logic::StaticObj>();
    std::shared_ptr<ObjRenderer> compound_renderer;
    std::shared_ptr<ObjRenderer> part_renderer;
};

TEST(CompoundPartTurnRate, WholeTurnsOverTheFlight)
{
    constexpr float pi = std::numbers::pi_v<float>;
    // The rate is in radians per unit of way, not per second. For the first row 200 / 100 = 2
    // seconds at 10 radians each give 20 radians; that holds three whole turns of 6.28, so 18.85
    // radians are spread over 200 units. The second row gives 5 radians, less than one turn, and
    // so 0.
    const struct {
        float distance, speed_max, rotation_speed, rate;
    } cases[] = {
        {200, 100, 10, 2 * 3 * pi / 200},  // 20 radians at top speed: three whole turns
        {50, 100, 10, 0},                  // less than one turn: no spin
        {0, 100, 10, 0},                   // no way to go: no division by zero
        {200, 0, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_FLOAT_EQ(compound_part_turn_rate(c.distance, c.speed_max, c.rotation_speed), c.rate);
    }
}

TEST_F(CompoundPartFlight, FliesToTheSlotWithThePartHiddenUntilItEnds)
{
    {
        // Lives in an inner block so that its destructor runs before the last check: the
        // destructor, not the arrival, shows the part again.
        SetCompoundPartRenderer flight(&desktop, payload(false));
        EXPECT_EQ(flight.start(), (math::Point2<float>{150, 300}));
        // The compound's position (100, 100) plus the slot (50, 0).
        EXPECT_EQ(flight.target(), (math::Point2<float>{150, 100}));
        EXPECT_FLOAT_EQ(flight.turn_rate(), 6 * std::numbers::pi_v<float> / 200);
        EXPECT_FALSE(part_shown_in_compound());
        flight.update(1.0f);
        EXPECT_FALSE(flight.is_finished());
        const math::Point2<float> at = flight.flying_position();
        // Start and target share this x, so the way has no x component and an exact comparison
        // holds.
        EXPECT_EQ(at.x(), 150.0f);
        EXPECT_LT(at.y(), 300.0f);
        EXPECT_GT(at.y(), 100.0f);
        // The limit of 1000 frames, 50 seconds of flight, turns a flight that never arrives into a
        // failed check instead of an endless loop.
        for (int frame = 0; frame < 1000 && !flight.movement().finished; ++frame)
            flight.update(0.05f);
        // Compared exactly: the last step must land on the target and not stop near it or
        // overshoot.
        EXPECT_EQ(flight.flying_position(), flight.target());
        EXPECT_TRUE(flight.is_finished());  // without effects: at once
        // Finished but not yet destroyed, so the part in the compound stays hidden. Showing it
        // here already would draw it twice.
        EXPECT_FALSE(part_shown_in_compound());
    }
    EXPECT_TRUE(part_shown_in_compound());
}

TEST_F(CompoundPartFlight, WithEffectsThePartFadesInAndThePictureOutBeforeItEnds)
{
    const std::string path = "menu/SetCompoundPartRenderer";
    skin.values = {{path + "/compound_part_appearance_by_alpha_params/@alpha_dst", "255"},
                   {path + "/compound_part_appearance_by_alpha_params/@alpha_speed", "510"},
                   {path + "/part_image_disappearance_params/@alpha_dst", "0"},
                   {path + "/part_image_disappearance_params/@alpha_speed", "510"}};
    // The skin values are not reset between the rows, so the row without a threshold has to come
    // first. The second threshold, 300, lies above the appearance's final alpha of 255 and can't
    // be reached, yet the renderer must still end.
    const struct {
        const char* what;
        const char* threshold;
    } cases[] = {{"default threshold", nullptr}, {"threshold the appearance never passes", "300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.threshold)
            skin.values[path + "/part_image_disappearance_params/@compound_obj_part_alpha_for_start_disappearance"] =
                c.threshold;
        // Created anew for each row. The previous one was destroyed at the end of its pass and
        // gave the part back to the compound object.
        SetCompoundPartRenderer flight(&desktop, payload(true));
        int frames = 0;
        for (; frames < 2000 && !flight.is_finished(); ++frames)
            flight.update(0.05f);
        EXPECT_TRUE(flight.is_finished()) << "after " << frames << " frames";
        // Fatal checks, since both fades must have been created on the way to the end.
        ASSERT_NE(flight.part_appearance(), nullptr);
        ASSERT_NE(flight.image_disappearance(), nullptr);
        EXPECT_FALSE(part_shown_in_compound());  // the renderer still shows it
    }
}

TEST_F(CompoundPartFlight, ACompoundObjectGoneMeanwhileEndsTheFlightAndIsLeftAlone)
{
    const kovra::testing::LogCapture log;
    // Held by pointer so that the test can destroy it while the log is still being captured.
    auto flight = std::make_unique<SetCompoundPartRenderer>(&desktop, payload(false));
    flight->update(0.1f);
    // The fixture holds the one lasting strong pointer, so this really destroys the renderer and
    // the flight's weak pointer expires.
    compound_renderer.reset();
    EXPECT_TRUE(flight->is_finished());
    EXPECT_EQ(log.expectations("!m_compound_obj_renderer.expired()"), 1);
    // The destructor would normally show the part again. It finds no renderer to lock, reports
    // that once and changes nothing.
    flight.reset();
    EXPECT_EQ(log.expectations("m_compound_obj_renderer.lock()"), 1);
}

TEST_F(CompoundPartFlight, APartTakenAtItsSlotArrivesAtOnceWithoutSpinning)
{
    // Puts the part exactly on its slot at (150, 100), so the way is 0 units long. The new
    // renderer takes over the part's entry in the desktop before the old one is released.
    part_renderer = renderer_showing(part, data("p_hand", "hand.png"), {10, 10}, {150, 100}, {});
    SetCompoundPartRenderer flight(&desktop, payload(false));
    EXPECT_EQ(flight.turn_rate(), 0.0f);
    // One short step is enough, because with no way to go the movement must end at its first
    // update and not wait for a distance to be covered.
    flight.update(0.05f);
    EXPECT_TRUE(flight.is_finished());
    EXPECT_EQ(flight.flying_position(), flight.target());
}

}  // namespace
}  // namespace kovra::game::gui
