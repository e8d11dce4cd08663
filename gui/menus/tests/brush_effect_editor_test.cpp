/*
 * Drives the brush effect editor by calling its press, step, key and draw handlers directly on a
 * session fixture. The first test takes one stroke through recording, saving, loading in a second
 * editor, playback and drawing; the second starts an editor without settings. Settings and
 * recordings are looked up from the working directory, so each test first enters a folder of its
 * own, and the old directory comes back when the test ends.
 */
#include "gui/menus/brush_effect_editor.h"

#include "gui/session/tests/session_fixture.h"

#include "base/testing/log_capture.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "logic/geometry/movement_data.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kovra::game::gui {
namespace {

// Runs the test in a folder of its own with the given settings file (none when empty).
class EditorFolder {
public:
    explicit EditorFolder(const char* properties)
    {
        std::filesystem::create_directories(m_dir.path() / "data");
        // The temporary stream closes at the end of its statement, so the file is complete before
        // an editor reads it. The pointer is dereferenced here and must not be null.
        if (*properties)
            std::ofstream(m_dir.path() / "data/properties.xml") << properties;
        std::filesystem::current_path(m_dir.path());
    }
    ~EditorFolder() { std::filesystem::current_path(m_previous); }
    [[nodiscard]] std::filesystem::path path() const { return m_dir.path(); }

private:
    platform::testing::TempDir m_dir;
    // Initialised before the constructor's body runs, so it holds the directory from before the
    // change. The destructor goes back there before m_dir is destroyed.
    std::filesystem::path m_previous = std::filesystem::current_path();
};

constexpr const char* properties = R"(<properties>
  <BrushEffectEditor dimensions="48;32"><BrushParams size="6"/></BrushEffectEditor>
</properties>)";

std::uint32_t pixel(Tulo::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }

TEST(BrushEffectEditor, RecordsAtTheTickSavesLoadsAndReplays)
{
    const EditorFolder folder(properties);
    testing::SessionFixture f;
    f.app.pointer = math::Point2i{10, 10};
    {
        // Lives only inside this block, so the second editor can get the track only from the saved
        // file.
        BrushEffectEditor editor(&f.system);
        EXPECT_EQ(editor.dimensions(), (math::Point2<int>{48, 32}));
        EXPECT_EQ(editor.brush_params(), (lib::BrushParams{6, 255, 3}));
        editor.on_select_press();
        for (const int x : {10, 20, 30}) {
            f.app.pointer = math::Point2i{x, 10};
            editor.on_calculate();
        }
        editor.on_key(83, 0);   // S
        editor.on_calculate();
        const auto& keys = editor.brush_effect().track().positions;
        // Four steps have run since the press, the last of them after S, yet the last key lies at
        // 3 * 0.017 = 0.051 s.
        ASSERT_EQ(keys.size(), 4u);
        EXPECT_FLOAT_EQ(keys[3].time, 0.051f);  // three ticks of 17 ms
        editor.on_key(113, 0);  // F2
    }
    ASSERT_TRUE(std::filesystem::exists(folder.path() / "brush_data.dat"));

    BrushEffectEditor editor(&f.system);
    editor.on_key(114, 0);  // F3
    ASSERT_EQ(editor.brush_effect().track().positions.size(), 4u);
    editor.on_key(80, 0);   // P: at the recorded speed
    EXPECT_FLOAT_EQ(editor.brush_effect().play_time(), 0.051f);
    // Four ticks make 0.068 s, which is past the recorded 0.051 s.
    for (int tick = 0; tick < 4; ++tick)
        editor.on_calculate();
    EXPECT_TRUE(editor.brush_effect().is_finished());

    auto screen = std::make_shared<Tulo::MemoryImage>(nullptr);
    screen->SetSize(48, 32);
    // The cursor stands 15 rows below the stroke at y = 10, so a brush of size 6 cannot cover the
    // stroke's pixel checked below.
    f.app.pointer = math::Point2i{40, 25};
    editor.on_key(83, 0);
    {
        Tulo::Graphics g(screen.get());
        editor.on_screen_control_draw(&g);
    }
    EXPECT_EQ(pixel(*screen, 20, 10), 0xFF000000u);  // the replayed stroke shows the black canvas
    EXPECT_EQ(pixel(*screen, 20, 25), 0xFFFFFFFFu);  // white elsewhere
    EXPECT_EQ(pixel(*screen, 40, 25), 0xFFFFFFFFu);  // the brush outline at the cursor
}

TEST(BrushEffectEditor, WithoutSettingsTheCanvasIsEmptyAndTheBrushADab)
{
    const EditorFolder folder("");
    testing::SessionFixture f;
    // Has to exist before the editor, because the constructor already reports the missing
    // settings.
    const kovra::testing::LogCapture log;
    BrushEffectEditor editor(&f.system);
    EXPECT_EQ(editor.dimensions(), (math::Point2<int>{0, 0}));
    EXPECT_EQ(log.expectations("brush_params_loaded"), 1);
    EXPECT_EQ(editor.brush_params().size, 1.0f);
    editor.on_select_press();
    editor.on_calculate();
    editor.on_key(113, 0);  // saves the single key of the start
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "brush_data.dat"));
}

}  // namespace
}  // namespace kovra::game::gui
