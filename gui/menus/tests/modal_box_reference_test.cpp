// The modal boxes drawn from the demo data in both languages, compared with the references beside
// this test. Regenerate them on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='ModalBoxPicture*'

#include "gui/tools/modal_box_demo_scene.h"

#include "gui/testing/reference_image.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using ModalBoxPictureDrawing =
    std::function<std::unique_ptr<Tulo::MemoryImage>(const std::string&, const std::string&, std::string&)>;

// The box drawn in both languages against "<name>_en.png" and "<name>_ru.png".
void expect_box_pictures(const std::string& name, const ModalBoxPictureDrawing& draw)
{
    (void)kovra::corvel::application_config().load_values();
    const std::string folder = std::string(KOVRA_GUI_SOURCE_DIR) + "/menus/tests/reference";
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(name + "_" + language);
        std::string error;
        const std::unique_ptr<Tulo::MemoryImage> picture = draw(KOVRA_GUI_BUILT_DATA_DIR, language, error);
        ASSERT_TRUE(picture) << error;
        kovra::testing::expect_reference(folder, (name + "_" + language + ".png").c_str(),
                                         std::shared_ptr<Tulo::MemoryImage>(picture.get(), [](Tulo::MemoryImage*) {}));
    }
}

TEST(ModalBoxPicture, TheBoxesMatchTheReferences)
{
    using kovra::game::gui::demo::ModalBoxDemo;
    const struct {
        ModalBoxDemo box;
        const char* name;
    } boxes[] = {{ModalBoxDemo::remove_player, "remove_player"},
                 {ModalBoxDemo::level_complete, "level_complete"},
                 {ModalBoxDemo::best_results, "best_results"}};
    for (const auto& b : boxes)
        expect_box_pictures(b.name, [&b](const std::string& data, const std::string& language, std::string& error) {
            return kovra::game::gui::demo::draw_modal_box_demo(data, language, error, b.box);
        });
}

// The window's close during the logos asks before anything else is loaded: the question has its
// buttons' pictures and words all the same, and nothing is missing from the log.
TEST(ModalBoxPicture, TheCloseQuestionIsWholeBeforeTheLoading)
{
    const kovra::testing::LogCapture log;
    expect_box_pictures("close_game_at_start", [](const std::string& data, const std::string& language, std::string& error) {
        return kovra::game::gui::demo::draw_modal_box_demo(data, language, error,
                                                           kovra::game::gui::demo::ModalBoxDemo::close_game_at_start);
    });
    EXPECT_EQ(log.text().find("font"), std::string::npos) << log.text();
}

TEST(ModalBoxPicture, TheOptionsBoxMatchesTheReferences)
{
    expect_box_pictures("options", kovra::game::gui::demo::draw_options_box_demo);
}

}  // namespace
