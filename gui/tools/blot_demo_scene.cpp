/*
 * Draws a still of the blot foul partly rubbed out and returns it as an image. SceneDesktop plays
 * the desktop for a FoulBlot: it hands over the pictures, a fixed play area and a mouse position
 * that the drawing code writes itself. draw_blot_demo() starts the blot four times, then moves
 * that mouse along recorded brush positions, with one blot update per position. The field and the
 * remaining blot are painted only after the erasing is over.
 */
#include "gui/tools/blot_demo_scene.h"

#include "gui/brush/brush_data_file.h"
#include "gui/fouls/foul_blot.h"
#include "gui/testing/table_skin.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/lib/image_cache.h"
#include "gui/view/obj_visuals_cache.h"
#include "platform/random.h"

namespace kovra::game::gui::demo {

namespace {

// A play area of the scene's size whose pictures come from the build's data folder.
class SceneDesktop final : public FoulBlotHost {
public:
    explicit SceneDesktop(const std::string& built_data)
    {
        // The keys are pictures_path followed by 0, 1 or 2, while the files are blot_0.png to
        // blot_2.png, so key and file name must keep the same index.
        for (int i = 0; i < 3; ++i) {
            const std::string name = std::string(FoulBlot::pictures_path) + std::to_string(i);
            const std::string file = built_data + "/Gui/Game/Fouls/FoulBlot/blot_" + std::to_string(i) + ".png";
            visuals.images()[name] = lib::load_image_file(file);
        }
    }
    math::Rect2<int> play_area() const override { return {0, 0, blot_demo_width, blot_demo_height}; }
    math::Point2<int> mouse_position() const override { return mouse; }
    ObjVisualsCache& obj_visuals_cache() override { return visuals; }
    CursorManager* cursor_manager() override { return nullptr; }
    bool play_input_enabled() const override { return input; }
    void set_play_input_enabled(bool enabled) override { input = enabled; }

    math::Point2<int> mouse{0, 0};
    ObjVisualsCache visuals;
    bool input = true;
};

// Green meadow stripes with a path across, for the blot to lie on.
void draw_field(Tulo::Graphics& g)
{
    // Stripes of 20 fill the 300 rows exactly: 15 of them, with the lighter green on the even
    // ones.
    for (int y = 0; y < blot_demo_height; y += 20) {
        g.SetColor((y / 20) % 2 ? Tulo::Color(96, 150, 84) : Tulo::Color(110, 166, 92));
        g.FillRect(0, y, blot_demo_width, 20);
    }
    g.SetColor(Tulo::Color(196, 170, 120));
    g.FillRect(0, 130, blot_demo_width, 40);
}

}  // namespace

std::shared_ptr<Tulo::MemoryImage> draw_blot_demo(const std::string& built_data)
{
    const testing::TableSkin skin({{"menu/game/fouls/FoulBlot/BrushParams/@size", "40"},
                                   {"menu/game/fouls/FoulBlot/BrushParams/@smooth_len", "12"}});
    SceneDesktop desk(built_data);
    FoulBlot blot;
    // The blot is given a pointer to desk, which is declared first and so is destroyed after it.
    blot.init(FoulBlot::foul_type_blot, &desk, FoulBlot::desktop_skin_path);
    // The seed is fixed before the starts so that random numbers drawn from the platform generator
    // repeat from run to run.
    platform::srand(4);
    for (int n = 0; n < 4; ++n)
        blot.start();

    BrushData wipe = load_brush_data(built_data + "/Gui/Effects/BrushPushScreenEffect/brush_data.dat");
    (void)wipe.rescale_to({blot_demo_width, blot_demo_height});
    const auto& keys = wipe.track.positions;
    // Integer division drops the odd key: 7 positions give 3 steps. The loop also ends early once
    // the blot stops erasing.
    for (std::size_t i = 0; i < keys.size() / 2 && blot.is_erasing(); ++i) {
        // The mouse has to move before the update, since the blot can learn the position only by
        // asking its host.
        desk.mouse = {static_cast<int>(keys[i].value.x()), static_cast<int>(keys[i].value.y())};
        blot.update(0.017f);
    }

    auto picture = std::make_shared<Tulo::MemoryImage>(nullptr);
    picture->SetSize(blot_demo_width, blot_demo_height);
    Tulo::Graphics g(picture.get());
    draw_field(g);
    blot.draw(g);
    return picture;
}

}  // namespace kovra::game::gui::demo
