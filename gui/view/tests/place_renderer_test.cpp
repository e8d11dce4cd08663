// The place renderer of the level editor over a started game with object data registered in code
// and a picture written by the test.

#include "gui/view/place_renderer.h"

#include "base/config/config_store.h"
#include "core/tests/fake_skin_attributes.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "gui/testing/game_desktop.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_visuals_cache.h"
#include "logic/level/level_marking.h"
#include "logic/objects/place.h"
#include "logic/objects_data/dyn_obj_info.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/material_obj_fixture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kovra::game::gui {
namespace {

// Painted into the test picture and counted on the screen afterwards. It is opaque, so drawing it
// over the cleared screen should leave it nearly unchanged.
constexpr std::uint32_t kRed = 0xFFFF0000u;

using testing::GameDesktop;

// An editor view with plain fields, so a test can change a setting between two draws of the same
// renderer.
class Editor final : public PlaceEditorView {
public:
    bool draw_unplaced_places() const override { return unplaced; }
    const logic::Place* first_selected_place() const override { return selected; }
    bool unplaced = true;
    const logic::Place* selected = nullptr;
};

// Builds the whole chain from a place to pixels: the place names the object "box", the first state
// of its data names the presentation "p_box", and that names box.png in the temporary folder. The
// tests then count pixels on a small screen.
class PlaceRendererTest : public ::testing::Test {
protected:
    PlaceRendererTest()
    {
        skin.values = {{"menu/game/@visible_pixel_alpha", "100"},
                       {"menu/game/ObjDrawer/contour_params/@color", "0;255;0"},
                       {"menu/game/ObjDrawer/contour_params/@width", "2"},
                       {"menu/game/ObjDrawer/contour_params/@alpha0", "255"},
                       {"menu/game/ObjDrawer/contour_params/@alpha1", "255"}};
        corvel::ConfigStore& store = corvel::application_config();
        (void)store.load("");
        // The pictures folder is pointed at the temporary directory before the values are loaded;
        // the last test step that changes a setting uses the same order of set and load_values.
        store.set("data/@objects_images_folder", dir.path().string());
        (void)store.load_values();
        // A red square of 10 x 10 in a 20 x 20 picture, its junction at the picture's corner.
        std::vector<std::uint32_t> pixels(20 * 20, 0);
        // Rows and columns 5 to 14 make 100 red pixels, the number the tests expect whenever the
        // object is drawn.
        for (int y = 5; y < 15; ++y)
            for (int x = 5; x < 15; ++x)
                pixels[static_cast<std::size_t>(y * 20 + x)] = kRed;
        // An ASSERT returns from its function and can't be used in a constructor, so this is an
        // EXPECT.
        EXPECT_TRUE(Tulo::SavePng((dir.path() / "box.png").string(), pixels.data(), 20, 20));
        level.start();
        // Needed by every test here, since a renderer counts as finished once the game is out of
        // the editor mode.
        level.game.set_editor_mode(1);
        auto& box = level.presentation("p_box");
        box.file_name = "box.png";
        auto data = std::make_shared<logic::StaticObjData>();
        data->name = BasicStrDup<char>(std::string("box"));
        data->states.push_back({BasicStrDup<char>(std::string("p_box")), {}});
        level.register_data(data);
        // Id 7, plane 2, the point (30, 20), level 40 and a flag of 1, which marks the position as
        // placed.
        place = logic::Place(7, logic::Position(0, 2, {30.0f, 20.0f}, 40, 1));
        place.set_obj_name(data->name);
        screen.SetSize(80, 60);
        screen.ClearToTransparent();
    }
    // The config store is shared by the whole process, so it is loaded again after each test.
    ~PlaceRendererTest() override
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
    }

    // Pixels of that colour, give or take the drawing's rounding.
    int count(std::uint32_t colour)
    {
        int n = 0;
        const std::uint32_t* bits = screen.GetBits();
        for (int i = 0; i < screen.GetWidth() * screen.GetHeight(); ++i)
            n += near(bits[i], colour) ? 1 : 0;
        return n;
    }
    static bool near(std::uint32_t a, std::uint32_t b)
    {
        // Compares all four bytes, alpha included, and allows a difference of 2 in each. Counting
        // the colour 0 therefore also takes in pixels that are almost empty.
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
                return false;
        return true;
    }
    void draw(PlaceRenderer& renderer)
    {
        // Cleared every time, so that a count belongs to this draw alone.
        screen.ClearToTransparent();
        Tulo::Graphics g(&screen);
        // The update goes first because it sets the plane and writes the object's size into the
        // place. The part under the object is then drawn before the object.
        renderer.update(0.0f);
        renderer.draw_under(&g);
        renderer.draw(&g);
    }

    // Declared first and so destroyed last, after everything that may read pictures from it.
    const platform::testing::TempDir dir;
    core::testing::FakeSkinAttributes skin;
    const core::testing::SkinAttributesScope skins{nullptr, &skin};
    logic::testing::LevelGame level;
    GameDesktop desktop{level.game};
    Editor editor;
    logic::Place place;
    Tulo::MemoryImage screen{nullptr};
};

TEST_F(PlaceRendererTest, DrawsThePlacesObjectWhereItWouldStandAndFitsItsSize)
{
    PlaceRenderer renderer(&desktop, &place, &editor);
    EXPECT_EQ(renderer.level(), 40);
    EXPECT_EQ(renderer.plane_index(), -1);  // until the first update
    EXPECT_FALSE(renderer.is_finished());
    draw(renderer);
    EXPECT_EQ(renderer.plane_index(), 2);
    // The picture's natural size, anchored at its junction, written into the place.
    const logic::PositionDrawingParams& params = place.positions()[0].drawing_params(0);
    logic::PositionDrawingParams natural;
    // A size of 20 x 20 is the whole picture with its transparent margin, not the red square, and
    // the junction lies at its corner.
    natural.set_size({20.0f, 20.0f}, {0.0f, 0.0f});
    EXPECT_EQ(params, natural);
    EXPECT_EQ(count(kRed), 100);
    EXPECT_TRUE(near(screen.GetBits()[25 * 80 + 35], kRed));  // the square's corner lies at (30 + 5, 20 + 5)
    // One row above the square is the picture's transparent margin, so the screen must be
    // untouched there.
    EXPECT_EQ(screen.GetBits()[24 * 80 + 35], 0u);
}

TEST_F(PlaceRendererTest, OnlyTheFirstSelectedPlaceIsOutlinedUnlessTheOutlineIsSwitchedOff)
{
    PlaceRenderer renderer(&desktop, &place, &editor);
    draw(renderer);
    // The pixels that are not empty, whatever their colour, so a green outline adds to the number
    // while the red count would miss it.
    const int plain = screen.GetWidth() * screen.GetHeight() - count(0u);
    logic::Place other;
    // Another place is selected, so this one must look exactly as it did with no selection.
    editor.selected = &other;
    draw(renderer);
    EXPECT_EQ(screen.GetWidth() * screen.GetHeight() - count(0u), plain);
    editor.selected = &place;
    draw(renderer);
    EXPECT_GT(screen.GetWidth() * screen.GetHeight() - count(0u), plain);  // the outline around it
    corvel::application_config().set("debug/@disable_draw_selected_obj_contour_in_editor", "1");
    (void)corvel::application_config().load_values();
    draw(renderer);
    EXPECT_EQ(screen.GetWidth() * screen.GetHeight() - count(0u), plain);
}

TEST_F(PlaceRendererTest, UnplacedPlacesShowOnlyWhileTheEditorAsksForThem)
{
    // A flag of 0 makes the position unplaced. Setting it back to 1 below shows that a placed one
    // ignores the editor's setting.
    place.positions()[0].set_flag(0);
    PlaceRenderer renderer(&desktop, &place, &editor);
    draw(renderer);
    EXPECT_EQ(count(kRed), 100);  // the editor's setting starts on
    editor.unplaced = false;
    draw(renderer);
    EXPECT_EQ(count(kRed), 0);
    place.positions()[0].set_flag(1);
    draw(renderer);
    EXPECT_EQ(count(kRed), 100);

    // A place whose object has no data draws nothing and keeps its size.
    place.set_obj_name(BasicStrDup<char>(std::string("nothing")));
    // Differs from the picture's 20 x 20, so a size written by mistake would show in the
    // comparison.
    place.positions()[0].drawing_params(0).set_size({5.0f, 6.0f}, {0.0f, 0.0f});
    const logic::PositionDrawingParams kept = place.positions()[0].drawing_params(0);
    draw(renderer);
    EXPECT_EQ(count(kRed), 0);
    EXPECT_EQ(place.positions()[0].drawing_params(0), kept);
}

TEST_F(PlaceRendererTest, APlaceWhereADynamicObjectsStateStandsIsNotDrawn)
{
    logic::DynObjInfo chest;
    chest.id = "chest";
    chest.states.resize(2);
    // The id is the one of the fixture's place. A match in one of the states is enough to hide the
    // place, and here it is the second of two.
    chest.states[1].place_id = 7;  // the open chest stands on the place
    // The object is entered in both lists of the marking, so they agree about it.
    level.game.marking().xml_dyn_obj_infos().push_back(chest);
    level.game.marking().dyn_obj_infos().push_back(chest);
    PlaceRenderer renderer(&desktop, &place, &editor);
    draw(renderer);
    EXPECT_EQ(count(kRed), 0);
}

TEST_F(PlaceRendererTest, FinishesWhenDetachedOrOutOfTheEditor)
{
    PlaceRenderer renderer(&desktop, &place, &editor);
    renderer.detach_place();
    EXPECT_TRUE(renderer.is_finished());
    // A copy taken after detaching; the update inside draw would otherwise write the picture's
    // size into the place.
    const logic::Place before = place;
    draw(renderer);  // touches the place no more
    EXPECT_EQ(place, before);
    EXPECT_EQ(count(kRed), 0);

    // A second renderer, still attached, separates the other reason to finish: leaving the editor
    // mode is enough without detaching.
    PlaceRenderer attached(&desktop, &place, &editor);
    EXPECT_FALSE(attached.is_finished());
    level.game.set_editor_mode(0);
    EXPECT_TRUE(attached.is_finished());
}

}  // namespace
}  // namespace kovra::game::gui
