// The modal boxes drawn from the demo data in both languages, compared with the references beside
// this test. Regenerate them on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='ModalBoxPicture*'

#include "gui/tools/modal_box_demo_scene.h"

#include "gui/testing/reference_image.h"

#include "base/config_store.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ModalBoxPicture, TheBoxesMatchTheReferences)
{
    using kovra::game::gui::demo::ModalBoxDemo;
    (void)kovra::corvel::application_config().load_values();
    const std::string folder = std::string(KOVRA_GUI_SOURCE_DIR) + "/menus/tests/reference";
    const struct {
        ModalBoxDemo box;
        const char* name;
    } boxes[] = {{ModalBoxDemo::remove_player, "remove_player_"}, {ModalBoxDemo::level_complete, "level_complete_"},
                  {ModalBoxDemo::best_results, "best_results_"}};
    for (const auto& b : boxes)
        for (const char* language : {"en", "ru"}) {
            SCOPED_TRACE(std::string(b.name) + language);
            std::string error;
            const std::unique_ptr<Tulo::MemoryImage> picture =
                kovra::game::gui::demo::draw_modal_box_demo(KOVRA_GUI_BUILT_DATA_DIR, language, error, b.box);
            ASSERT_TRUE(picture) << error;
            kovra::testing::expect_reference(folder, (std::string(b.name) + language + ".png").c_str(),
                                             std::shared_ptr<Tulo::MemoryImage>(picture.get(), [](Tulo::MemoryImage*) {}));
        }
}

}  // namespace
