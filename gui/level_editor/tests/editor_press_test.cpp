// A left press on the demo level in editor mode, in each mode of the editor: selecting a place by
// its point or its image, adding a place, and making a mask object from the nearest place.

#include "gui/level_editor/tests/editor_fixture.h"

#include "core/session/session.h"
#include "logic/objects_data/mask_data.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/objects_data/objs_data_reader.h"

namespace kovra::game::gui {
namespace {

using editor_testing::EditorFixture;

// The forest's plank in front: the one place of plane 0, its point at (0, 696), level 0.
constexpr std::uint32_t kPlank = 33;

class EditorPress : public EditorFixture {
protected:
    EditorPress() : EditorFixture(false)
    {
        enter();
        // The place renderers draw once, so that their images can be hit.
        play.frame();
        play.frame();
    }

    void press_at(int x, int y)
    {
        play.desktop().set_mouse_position({x, y});
        editor->on_level_press();
    }
    [[nodiscard]] std::uint32_t selected_id() const
    {
        const logic::Place* place = editor->first_selected_place();
        return place ? place->id() : logic::Place::no_id;
    }
    [[nodiscard]] core::ObjsDataReader& reader() { return *play.session().objs_data_reader(); }
};

TEST_F(EditorPress, PlacesModeSelectsTheNearPlaceOrAddsOne)
{
    const std::size_t count = places().size();
    record().set_mode_places();
    press_at(3, 579);  // within six pixels of the plank's point
    EXPECT_EQ(selected_id(), kPlank);
    EXPECT_EQ(places().size(), count);
    EXPECT_FALSE(editor->places_doc().can_undo());

    const std::uint32_t next_id = game().marking().next_place_id();
    press_at(500, 300);
    ASSERT_EQ(places().size(), count + 1);
    const logic::Place& added = places().back();
    EXPECT_EQ(added.id(), next_id);
    EXPECT_EQ(selected_id(), next_id);
    EXPECT_TRUE(added.obj_name().empty());
    EXPECT_TRUE(added.parent_id().empty());
    ASSERT_EQ(added.positions().size(), 1u);
    EXPECT_EQ(added.positions()[0].point(), math::Point2f(500.0f, 300.0f));
    EXPECT_EQ(added.positions()[0].plane(), 0);
    EXPECT_EQ(added.positions()[0].level(), 1u);  // above the plank
    EXPECT_EQ(added.positions()[0].flag(), 1);
    EXPECT_EQ(record().selected_place_id, static_cast<std::int32_t>(next_id));

    // The added place is one step back.
    ASSERT_TRUE(editor->places_doc().can_undo());
    editor->undo();
    EXPECT_EQ(places().size(), count);
    EXPECT_FALSE(editor->places_doc().can_undo());
}

TEST_F(EditorPress, PressesOutsideTheFirstWindowDoNothing)
{
    const std::size_t count = places().size();
    for (auto set_mode : {&EditorCallbacks::set_mode_places, &EditorCallbacks::set_mode_by_image}) {
        (record().*set_mode)();
        press_at(1100, 699);  // the second window, beside the first
        EXPECT_EQ(places().size(), count);
        EXPECT_EQ(selected_id(), logic::Place::no_id);
        EXPECT_FALSE(editor->places_doc().can_undo());
    }
}

TEST_F(EditorPress, ImageModeSelectsThePlaceWhoseImageIsUnderTheMouse)
{
    record().set_mode_by_image();
    const std::size_t count = places().size();
    press_at(500, 596);  // on the plank's picture, far from every place's point
    EXPECT_EQ(selected_id(), kPlank);
    EXPECT_EQ(places().size(), count);
    // In the places mode the same press adds a place instead.
    record().set_mode_places();
    press_at(500, 596);
    EXPECT_EQ(places().size(), count + 1);
}

TEST_F(EditorPress, MaskModeGivesTheSelectedPlaceAMaskOfTheNearestPlacesPicture)
{
    record().set_mode_places();
    press_at(500, 300);  // a new place, selected
    const std::uint32_t target = selected_id();
    ASSERT_NE(target, logic::Place::no_id);
    const std::string plank_presentation =
        logic::first_presentation_name(*game().objs_data_manager(), place_with_id(kPlank)->obj_name()).str();
    ASSERT_FALSE(plank_presentation.empty());
    const std::string mask_name = "mask_" + plank_presentation + "_0";

    record().set_mode_mask_create();
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        press_at(3, 579);
        EXPECT_EQ(place_with_id(target)->obj_name().str(), mask_name);
        // The second press first drops the mask the place had, so the name is free again.
        EXPECT_EQ(reader().masks().size(), 1u);
        const auto mask = reader().mask_data(mask_name);
        ASSERT_TRUE(mask);
        EXPECT_EQ(mask->place(), place_with_id(target)->positions()[0].point());
        EXPECT_TRUE(game().objs_data_manager()->obj_data_exists(BasicStrDup<char>(mask_name)));
        EXPECT_EQ(selected_id(), target);
    }
    // Without a nearest place nothing changes.
    press_at(700, 100);
    EXPECT_EQ(place_with_id(target)->obj_name().str(), mask_name);
}

}  // namespace
}  // namespace kovra::game::gui
