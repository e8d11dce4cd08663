// The level editor's overlay drawn into a picture: squares for the places of the current plane,
// the selection frame, the texture quad with its handles in the texture mode, nothing outside
// editor mode; the brush painting its stroke into the selected place's mask.

#include "gui/level_editor/editor_interface.h"
#include "gui/level_editor/tests/editor_on_demo_level.h"
#include "core/session/session.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "logic/objects_data/mask_data.h"
#include "logic/objects_data/objs_data_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kovra::game::gui {
namespace {

using editor_testing::EditorOnDemoLevel;

constexpr std::uint32_t overlay_test_background = 0xFF808080u;

struct OverlayPicture {
    OverlayPicture() : image(std::make_shared<Tulo::MemoryImage>(nullptr))
    {
        image->SetSize(1024, 768);
        std::uint32_t* bits = image->GetBits();
        std::fill(bits, bits + 1024 * 768, overlay_test_background);
        image->MarkBitsChanged();
    }
    void draw(EditorInterface& editor)
    {
        Tulo::Graphics g(image.get());
        editor.on_draw(g);
    }
    [[nodiscard]] std::uint32_t at(int x, int y) { return image->GetBits()[y * 1024 + x] | 0xFF000000u; }
    [[nodiscard]] std::uint32_t at(math::Point2f p, int dx = 0, int dy = 0)
    {
        return at(static_cast<int>(p.x()) + dx, static_cast<int>(p.y()) + dy);
    }
    std::shared_ptr<Tulo::MemoryImage> image;
};

constexpr std::uint32_t overlay_red = 0xFFFF0000u;
constexpr std::uint32_t overlay_blue = 0xFF0000FFu;
constexpr std::uint32_t overlay_black = 0xFF000000u;
constexpr std::uint32_t overlay_white = 0xFFFFFFFFu;

// Places 1 (with an object) and 2 (without) on plane 0, 3 on plane 1; the mouse far away.
struct OverlayScene {
    OverlayScene()
    {
        a = level.put_mouse({300, 200}, 0);
        b = level.put_mouse({600, 200}, 0);
        c = level.put_mouse({450, 400}, 1);
        level.editor().places_doc().set_places({EditorOnDemoLevel::make_place(1, 0, a, 1, "lamp"),
                                                EditorOnDemoLevel::make_place(2, 0, b, 2),
                                                EditorOnDemoLevel::make_place(3, 1, c, 3, "lamp")});
        level.play().desktop().set_mouse_position({1000, 20});
    }
    EditorOnDemoLevel level;
    math::Point2f a, b, c;
    const math::Point2f screen_a{300, 200}, screen_b{600, 200}, screen_c{450, 400};
};

TEST(EditorOverlay, SquaresFrameAndQuadOfTheCurrentPlane)
{
    OverlayScene scene;
    EditorInterface& editor = scene.level.editor();
    editor.select_place(scene.level.place_it(1));
    OverlayPicture picture;
    picture.draw(editor);
    // Squares of 2R = 6 pixels from the point less R.
    EXPECT_EQ(picture.at(scene.screen_a, -3, -3), overlay_red);
    EXPECT_EQ(picture.at(scene.screen_a, 2, 2), overlay_red);
    EXPECT_EQ(picture.at(scene.screen_a, 3, 3), overlay_test_background);
    EXPECT_EQ(picture.at(scene.screen_b), overlay_blue);
    EXPECT_EQ(picture.at(scene.screen_c), overlay_test_background);  // another plane
    // The frame of the selection two pixels outside the square, 2R + 4 pixels each way.
    EXPECT_EQ(picture.at(scene.screen_a, -5, -5), overlay_black);
    EXPECT_EQ(picture.at(scene.screen_a, 4, 4), overlay_black);
    EXPECT_EQ(picture.at(scene.screen_a, 5, 5), overlay_test_background);
    EXPECT_EQ(picture.at(scene.screen_a, -4, -4), overlay_test_background);
    // No texture quad outside the texture mode: corner 0 lies 64 up and left.
    EXPECT_EQ(picture.at(scene.screen_a, -64, -64), overlay_test_background);

    editor.set_mode(EditorInterface::mode_texture);
    OverlayPicture quad;
    quad.draw(editor);
    EXPECT_EQ(quad.at(scene.screen_a, -65, -65), overlay_white);  // corner 0's handle, its light middle
    EXPECT_EQ(quad.at(scene.screen_a, -67, -67), overlay_black);  // and its dark rim
    EXPECT_EQ(quad.at(scene.screen_a, -1, -65), overlay_white);   // the top edge's middle handle
    EXPECT_EQ(quad.at(scene.screen_a, -3, -67), overlay_black);
    EXPECT_EQ(quad.at(scene.screen_a, -30, -64), overlay_white);  // edge 0 is white
    EXPECT_EQ(quad.at(scene.screen_a, 64, -30), overlay_red);     // edge 1 red
    EXPECT_EQ(quad.at(scene.screen_a, 30, 64), 0xFF00FF00u);      // edge 2 green
    EXPECT_EQ(quad.at(scene.screen_a, -64, 30), overlay_blue);    // edge 3 blue
}

TEST(EditorOverlay, SelectionOnAnotherPlaneHasNoFrameNorQuad)
{
    OverlayScene scene;
    EditorInterface& editor = scene.level.editor();
    editor.select_place(scene.level.place_it(3));
    editor.set_mode(EditorInterface::mode_texture);
    OverlayPicture picture;
    picture.draw(editor);
    EXPECT_EQ(picture.at(scene.screen_c, -5, -5), overlay_test_background);
    EXPECT_EQ(picture.at(scene.screen_c, -64, -64), overlay_test_background);
    EXPECT_EQ(picture.at(scene.screen_a), overlay_red);
}

TEST(EditorOverlay, NothingOutsideEditorMode)
{
    OverlayScene scene;
    scene.level.editor().select_place(scene.level.place_it(1));
    scene.level.game().set_editor_mode(0);
    OverlayPicture picture;
    picture.draw(scene.level.editor());
    for (int y = 0; y < 768; y += 3)
        for (int x = 0; x < 1024; x += 3)
            ASSERT_EQ(picture.at(x, y), overlay_test_background) << x << ',' << y;
}

TEST(EditorOverlay, BrushPaintsEveryPixelOfTheStrokeAndErasesWithTheOtherButton)
{
    EditorOnDemoLevel level;
    EditorInterface& editor = level.editor();
    const math::Point2f origin = level.put_mouse({400, 300}, 0);
    auto mask = std::make_shared<core::MaskData>("mask_editor_test", origin, nullptr, origin);
    mask->set_cells(std::vector<std::uint8_t>(10 * 3, 0), {0, 0}, 10, 3);
    level.play().desktop().session()->objs_data_reader()->add_mask_data(mask);
    level.editor().places_doc().set_places({EditorOnDemoLevel::make_place(1, 0, origin, 1, "mask_editor_test")});
    editor.select_place(level.places().begin());
    editor.set_mode(EditorInterface::mode_mask_paint);
    editor.callbacks().param_brush_size = 0.0f;  // one dot of full alpha
    const auto row = [&] { return std::vector<std::uint8_t>(mask->cells().begin(), mask->cells().begin() + 10); };
    OverlayPicture picture;

    picture.draw(editor);  // the stroke starts where this frame leaves the mouse
    EXPECT_EQ(row(), std::vector<std::uint8_t>(10, 0));
    editor.on_select_press();
    level.play().desktop().set_mouse_position({403, 300});
    picture.draw(editor);
    EXPECT_EQ(row(), (std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 0, 0, 0, 0}));
    editor.on_select_release();

    // Held without moving: the one point under the mouse is lowered.
    editor.on_context_press();
    picture.draw(editor);
    EXPECT_EQ(row(), (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0, 0, 0, 0, 0}));
    editor.on_context_release();
    level.play().desktop().set_mouse_position({409, 300});
    picture.draw(editor);
    EXPECT_EQ(row(), (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace kovra::game::gui
