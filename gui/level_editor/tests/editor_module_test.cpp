// The level editor's dialog module: the holder loads it once by its full path, hands it the
// record on load and shows it only when the module is ready; a missing module is reported once.
// The module's dialog drives every slot of the record, and its picture over the demo level is
// compared with a reference. Regenerate the reference on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='EditorDialog*'

#include "gui/level_editor/editor_module.h"

#include "base/testing/log_capture.h"
#include "editors/editor/editor_dialog.h"
#include "framework/fonts/image_font.h"
#include "framework/fonts/memory_font_host.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"
#include "framework/testing/reference_image.h"
#include "framework/widgets/widget_manager.h"
#include "gui/level_editor/editor_callbacks.h"
#include "gui/level_editor/tests/editor_test_support.h"
#include "platform/dynamic_library.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kovra::game::gui {
namespace {

// Two parties meet on one dialog object here: EditorModule, the holder under test, loads the
// module and gives it the record, while DialogAccess opens the same library and presses rows and
// types into fields as a user would. What the dialog did is then read from the record, whose slots
// are filled with counters or small lambdas. The record needs its dialog_host before the first
// show, because the holder loads the module once. The last test puts the real editor behind the
// record and compares the painted result.
constexpr int key_enter = platform::vk_return;

// The module's dialog object, reached as the program's tests reach it: through its export.
class DialogAccess {
public:
    // A library that cannot be opened or lacks the export leaves m_dialog null, so tests check
    // get() before calling press() or type(), which do not.
    DialogAccess() : m_library(platform::open_dynamic_library(KOVRA_EDITOR_MODULE))
    {
        using Entry = editor_dialog::EditorDialog* (*)();
        if (m_library)
            if (const auto entry = reinterpret_cast<Entry>(m_library->find(editor_dialog_name)))
                m_dialog = entry();
    }
    [[nodiscard]] editor_dialog::EditorDialog* get() const { return m_dialog; }

    // A press on the row with that label: on its left half (or its right with right_half).
    bool press(const std::string& label, bool right_half = false) const
    {
        // A negative row means that no row has this label. Callers assert on the result, so a
        // renamed label fails there.
        const int row = m_dialog->row_of(label);
        if (row < 0)
            return false;
        const Tulo::Point at = m_dialog->row_origin(row);
        // Two pixels in from the left edge, or four short of the column's right edge: well inside
        // either half.
        const int x = at.x + (right_half ? editor_dialog::EditorDialog::column_width - 4 : 2);
        // Checks that the dialog's own hit test agrees with row_origin(), so the press cannot
        // quietly land on a neighbouring row.
        EXPECT_EQ(m_dialog->row_at(x, at.y + 1), row);
        m_dialog->OnPress(x, at.y + 1, 0, 1);
        return true;
    }
    // Edits the field with that label: the text typed, then Enter.
    bool type(const std::string& label, const std::string& text) const
    {
        // The press is what opens the field for editing; the keys sent next go to the dialog, not
        // to a named field.
        if (!press(label))
            return false;
        // Key 8 is Backspace. The count is simply larger than the values these tests meet, and
        // presses on an already empty field must do no harm.
        for (int i = 0; i < 40; ++i)
            m_dialog->OnKeyPressed(8);  // the value shown is cleared first
        // Each char is widened as it is, so only ASCII text arrives unchanged.
        for (const char c : text)
            m_dialog->OnChar(static_cast<char16_t>(c));
        m_dialog->OnKeyPressed(key_enter);
        // True says that the field was found and the keys were sent, not that the value was
        // accepted: typing "nan" below returns true as well.
        return true;
    }

private:
    // Keeps the library open for as long as this object lives, so the dialog can still be asked
    // about its state after an EditorModule is gone. The dialog pointer is not owned.
    std::unique_ptr<platform::DynamicLibrary> m_library;
    editor_dialog::EditorDialog* m_dialog = nullptr;
};

TEST(EditorModule, MissingModuleIsReportedOnceAndNeverRetried)
{
    EditorCallbacks record;
    EditorModule module("/nonexistent/editor.so");
    module.set_callbacks(&record);
    kovra::testing::LogCapture log;
    module.show_dialog();
    // Hiding in between must not reset the failed attempt, or the next show would load and report
    // again.
    module.hide_dialog();
    module.show_dialog();
    EXPECT_TRUE(module.load_attempted());
    EXPECT_FALSE(module.loaded());
    EXPECT_EQ(log.count("could not be loaded"), 1);
    // The callback comes from the module, so a failed load leaves the slot empty.
    EXPECT_FALSE(record.editor_apply_params);
}

TEST(EditorModule, HandsTheRecordOnLoadAndTakesItBack)
{
    Tulo::WidgetManager widgets(nullptr);
    EditorCallbacks record;
    // Set before the module is shown, since the dialog gets its widget manager and window size
    // from here. The lambda refers to widgets, which is declared first and so outlives its users.
    record.dialog_host = [&widgets] { return EditorCallbacks::DialogHost{&widgets, nullptr, 1024, 768}; };
    DialogAccess dialog;
    ASSERT_NE(dialog.get(), nullptr);
    {
        // The inner scope ends the holder while the record, the widget manager and the library
        // stay alive, so its clean-up can be observed afterwards.
        EditorModule module(KOVRA_EDITOR_MODULE);
        module.set_callbacks(&record);
        module.show_dialog();
        ASSERT_TRUE(module.loaded());
        EXPECT_TRUE(record.editor_apply_params);  // the module's own callback
        EXPECT_TRUE(dialog.get()->is_shown());
        // Shows that the dialog joined the manager handed over by dialog_host.
        EXPECT_EQ(dialog.get()->Manager(), &widgets);
        module.hide_dialog();
        EXPECT_FALSE(dialog.get()->is_shown());
        module.show_dialog();
        EXPECT_TRUE(dialog.get()->is_shown());
    }
    // Gone with the holder: hidden, and no callback of the module left in the record.
    EXPECT_FALSE(dialog.get()->is_shown());
    EXPECT_FALSE(record.editor_apply_params);
    EXPECT_FALSE(dialog.get()->has_record());
}

TEST(EditorModule, WithoutARecordTheModuleIsNeverShown)
{
    Tulo::WidgetManager widgets(nullptr);
    DialogAccess dialog;
    ASSERT_NE(dialog.get(), nullptr);
    kovra::testing::LogCapture log;
    EditorModule module(KOVRA_EDITOR_MODULE);
    module.show_dialog();
    // Loading does not depend on the record, showing does: the module is loaded, the missing
    // record is logged once and the dialog stays hidden.
    EXPECT_TRUE(module.loaded());
    EXPECT_EQ(log.expectations("m.callbacks"), 1);
    EXPECT_FALSE(dialog.get()->is_shown());
}

TEST(EditorDialog, DrivesEverySlotOfTheRecord)
{
    Tulo::WidgetManager widgets(nullptr);
    EditorCallbacks record;
    record.dialog_host = [&widgets] { return EditorCallbacks::DialogHost{&widgets, nullptr, 1024, 768}; };
    std::map<std::string, int> calls;
    // Builds a callback that counts under the given name. It keeps the pointer to the name and a
    // reference to calls, so both must outlive every press.
    const auto count = [&calls](const char* name) { return [&calls, name] { ++calls[name]; }; };
    const struct {
        const char* label;
        EditorCallbacks::Command EditorCallbacks::*slot;
    } commands[] = {
        {"Open level", &EditorCallbacks::open_selected_level},
        {"Mode: places", &EditorCallbacks::set_mode_places},
        {"Mode: texture", &EditorCallbacks::set_mode_texture},
        {"Mode: mask paint", &EditorCallbacks::set_mode_mask_paint},
        {"Mode: mask create", &EditorCallbacks::set_mode_mask_create},
        {"Mode: by image", &EditorCallbacks::set_mode_by_image},
        {"Refresh", &EditorCallbacks::noop},
        {"Next plane", &EditorCallbacks::next_plane},
        {"Previous plane", &EditorCallbacks::previous_plane},
        {"Reload objects", &EditorCallbacks::reload_objs_data},
        {"Save level", &EditorCallbacks::save_level_data},
        {"Set object", &EditorCallbacks::set_selected_place_obj},
        {"Raise place", &EditorCallbacks::raise_selected_place},
        {"Lower place", &EditorCallbacks::lower_selected_place},
        {"Delete place", &EditorCallbacks::delete_selected_place},
        {"Set shadow", &EditorCallbacks::set_selected_place_shadow},
        {"Raise state", &EditorCallbacks::raise_selected_state},
        {"Lower state", &EditorCallbacks::lower_selected_state},
        {"Save objects", &EditorCallbacks::save_objs_data},
        {"Save objects (again)", &EditorCallbacks::save_objs_data_2},
        {"Shown", &EditorCallbacks::apply_shown},
        {"Place flag", &EditorCallbacks::apply_place_flag},
        {"Everpresent", &EditorCallbacks::apply_everpresent},
        {"Creation flag", &EditorCallbacks::apply_creation_flag},
        {"Effect flag 1", &EditorCallbacks::apply_effect_flag_1},
        {"Effect flag 2", &EditorCallbacks::apply_effect_flag_2},
        {"Colour", &EditorCallbacks::apply_color_on},
    };
    // Reads as record.*(c.slot): the table's member pointer picks the slot, so each label is tied
    // to exactly the command it must run.
    for (const auto& c : commands)
        record.*c.slot = count(c.label);
    const struct {
        const char* label;
        const char* text;
        EditorCallbacks::Command EditorCallbacks::*slot;
        float EditorCallbacks::*param;
    } fields[] = {
        {"x", "12.5", &EditorCallbacks::apply_position, &EditorCallbacks::param_x},
        {"y", "-3", &EditorCallbacks::apply_position, &EditorCallbacks::param_y},  // both apply the position
        {"Effect 0", "0.25", &EditorCallbacks::apply_effect_0, &EditorCallbacks::param_effect_0},
        {"Effect 1", "0.5", &EditorCallbacks::apply_effect_1, &EditorCallbacks::param_effect_1},
        {"Effect 2", "0.75", &EditorCallbacks::apply_effect_2, &EditorCallbacks::param_effect_2},
        {"Hue", "0.5", &EditorCallbacks::apply_hue, &EditorCallbacks::param_hue},
        {"Effect 4", "1", &EditorCallbacks::apply_effect_4, &EditorCallbacks::param_effect_4},
        {"Angle", "1.5", &EditorCallbacks::apply_angle, &EditorCallbacks::param_angle},
        {"Scale", "2", &EditorCallbacks::apply_scale, &EditorCallbacks::param_scale},
        {"Shadow effect 4", "0.125", &EditorCallbacks::apply_effect2_4, &EditorCallbacks::param_effect2_4},
        {"Shadow angle", "3", &EditorCallbacks::apply_angle2, &EditorCallbacks::param_angle2},
        {"Shadow scale", "4", &EditorCallbacks::apply_scale2, &EditorCallbacks::param_scale2},
    };
    // x and y share one slot, so the second assignment replaces the first. Counting under their
    // labels would book an edit of x as "y"; the common name "position" avoids that.
    for (const auto& f : fields)
        record.*f.slot = count(f.slot == &EditorCallbacks::apply_position ? "position" : f.label);
    record.apply_presentation = count("Presentation");
    record.apply_parent = count("Parent");
    record.apply_creation_value = count("Creation value");
    record.select_place_by_id = count("Place");
    std::vector<std::string> added;
    record.add_objs_from_images = [&added](const std::vector<std::string>& paths) { added = paths; };
    // Puts "a3d" in front of the paths, so the result tells which of the two add commands ran, as
    // both write to the same vector.
    record.add_obj_from_animation_3d = [&added](const std::vector<std::string>& paths) {
        added = paths;
        added.insert(added.begin(), "a3d");
    };
    bool show_all = true;
    // The pair stands in for the editor's own state: the dialog reads the current value through
    // the getter and hands its opposite to the setter.
    record.set_show_all_places = [&show_all](bool show) { show_all = show; };
    record.get_show_all_places = [&show_all] { return show_all; };

    DialogAccess dialog;
    ASSERT_NE(dialog.get(), nullptr);
    EditorModule module(KOVRA_EDITOR_MODULE);
    // Only the pointer is handed over, so what the test later writes into record, such as the
    // lists for the choosers, is what the dialog works on.
    module.set_callbacks(&record);
    module.show_dialog();
    ASSERT_TRUE(module.loaded());

    for (const auto& c : commands) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(dialog.press(c.label));
        EXPECT_EQ(calls[c.label], 1);
    }
    EXPECT_EQ(record.param_shown, 1);  // a flag row toggles its parameter before applying it
    for (const auto& f : fields) {
        SCOPED_TRACE(f.label);
        const std::string counter = f.slot == &EditorCallbacks::apply_position ? "position" : f.label;
        // Compared with the value before the edit because x and y share a counter: it goes from 0
        // to 1 for x and from 1 to 2 for y.
        const int before = calls[counter];
        ASSERT_TRUE(dialog.type(f.label, f.text));
        EXPECT_EQ(calls[counter], before + 1);
        EXPECT_EQ(record.*f.param, std::stof(f.text));
    }
    // A value that is not a finite number is refused: nothing applied.
    ASSERT_TRUE(dialog.type("x", "nan"));
    // 1e99 is a number, but beyond the range of a float, so it is refused just as "nan" is. The
    // counter stays at the 2 reached by the edits of x and y.
    ASSERT_TRUE(dialog.type("y", "1e99"));
    EXPECT_EQ(calls["position"], 2);
    EXPECT_EQ(record.param_x, 12.5f);
    EXPECT_EQ(record.param_y, -3.0f);

    ASSERT_TRUE(dialog.type("Presentation", "p1"));
    EXPECT_EQ(record.param_presentation, "p1");
    ASSERT_TRUE(dialog.type("Parent", "chest"));
    EXPECT_EQ(record.param_parent_id, "chest");
    ASSERT_TRUE(dialog.type("Creation value", "42"));
    EXPECT_EQ(record.param_creation_value, 42);
    // The brush size has no apply command in this test; the typed value just lands in the record,
    // so the sum below stays at 3.
    ASSERT_TRUE(dialog.type("Brush size", "7"));
    EXPECT_EQ(record.param_brush_size, 7.0f);
    EXPECT_EQ(calls["Presentation"] + calls["Parent"] + calls["Creation value"], 3);

    ASSERT_TRUE(dialog.press("Show all places"));
    EXPECT_FALSE(show_all);
    ASSERT_TRUE(dialog.type("Files", "a.png;b_shadow.png"));
    ASSERT_TRUE(dialog.press("Add from images"));
    // The field is split at the semicolons and the order is kept. The next press uses the same
    // text again, so adding does not clear it.
    EXPECT_EQ(added, (std::vector<std::string>{"a.png", "b_shadow.png"}));
    ASSERT_TRUE(dialog.press("Add a3d animation"));
    EXPECT_EQ(added, (std::vector<std::string>{"a3d", "a.png", "b_shadow.png"}));

    // Choosers move a selection within the list (-1 is none) and never past its end.
    record.levels = {"forest", "river"};
    record.levels_selection = -1;
    // Four steps from -1 in a list of two go 0, 1, 1, 1: the selection stops at the last entry and
    // does not wrap round.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(dialog.press("Level", true));
    EXPECT_EQ(record.levels_selection, 1);
    ASSERT_TRUE(dialog.press("Level"));
    EXPECT_EQ(record.levels_selection, 0);
    // This chooser stores the place's id and not its index, hence 5 and then 8. A place without a
    // name can be chosen too.
    record.places = {{5, "cup"}, {8, ""}};
    record.selected_place_id = -1;
    ASSERT_TRUE(dialog.press("Place", true));
    EXPECT_EQ(record.selected_place_id, 5);
    ASSERT_TRUE(dialog.press("Place", true));
    EXPECT_EQ(record.selected_place_id, 8);
    // Unlike the level chooser, which waits for "Open level", each step here runs
    // select_place_by_id at once.
    EXPECT_EQ(calls["Place"], 2);
    record.dyn_objs = {{"chest", 3}};
    ASSERT_TRUE(dialog.press("Dynamic object", true));
    EXPECT_EQ(record.selected_dyn_obj, "chest");
    // More steps than the object's three states, so the selection has to stop at index 2.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(dialog.press("State", true));
    EXPECT_EQ(record.selected_state, 2u);
}

TEST(EditorDialog, PictureOverTheDemoLevel)
{
    const demo::LevelPlayOptions options = demo::default_level_play_options();
    Tulo::MemoryFontHost fonts;
    Tulo::ImageFont font(&fonts, (options.built_data / "fonts" / "small.txt").string());
    ASSERT_TRUE(font.fontData->loaded);
    // Lives outside the scope below, so the picture can be compared after the level and the dialog
    // have been torn down.
    ImageLib::Image image(1024, 768);
    {
        // Declared before the level, so it is destroyed after it: the desktop's module still needs
        // the manager when it takes its dialog away.
        Tulo::WidgetManager widgets(nullptr);
        editor_test::EditorLevel level;
        EditorInterface& editor = level.editor();
        editor.callbacks().dialog_host = [&widgets, &font] {
            return EditorCallbacks::DialogHost{&widgets, &font, 1024, 768};
        };
        editor.callbacks().get_show_all_places = [&editor] { return editor.get_show_all_places(); };
        // The path and the host above must be set before F4, which triggers the single attempt to
        // load the module.
        level.desktop().editor_module()->set_path(KOVRA_EDITOR_MODULE);
        ASSERT_TRUE(level.key(115));  // F4: editor mode, the lists published
        ASSERT_TRUE(level.desktop().editor_module()->loaded());
        auto& places = editor.places_doc().places();
        // Needs at least three places on the demo level; the third one gives the dialog's fields
        // real values to show.
        editor.select_place(std::next(places.begin(), 2));
        // Back to play (the level drawn as the player sees it) with the dialog shown by F5.
        const auto previous = platform::set_message_box_handler(
            [](const char*, const char*, std::uint32_t, void*) { return static_cast<int>(platform::id_ok); });
        // Leaving editor mode can raise a warning, so a handler answering OK is installed around
        // this key alone.
        ASSERT_TRUE(level.key(115));
        platform::set_message_box_handler(previous);
        ASSERT_TRUE(level.key(116));
        level.play().frame();

        // The level as the desktop drew it, the game window's widgets over it.
        const std::vector<std::uint32_t> pixels = level.play().pixels();
        Tulo::MemoryImage frame(nullptr);
        // The size must match the desktop's frame, because the copy below writes as many pixels as
        // the vector holds.
        frame.SetSize(1024, 768);
        std::copy(pixels.begin(), pixels.end(), frame.GetBits());
        Tulo::Graphics g(&frame);
        // Painted after the level's pixels are in place, so the dialog covers them as it would in
        // the game window.
        widgets.PaintAllTo(&g);
        // Copied out while frame still exists; it ends with this scope.
        std::copy(frame.GetBits(), frame.GetBits() + 1024 * 768, image.bits.get());
    }
    for (std::size_t i = 0; i < image.PixelCount(); ++i)
        image.bits[i] |= 0xFF000000u;  // the colour is compared, not the frame's alpha
    Tulo::testing::ExpectMatchesReference(image, std::string(KOVRA_GUI_SOURCE_DIR) +
                                                     "/level_editor/tests/reference/editor_dialog_over_level.png");
}

}  // namespace
}  // namespace kovra::game::gui
