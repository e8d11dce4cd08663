// The story screens drawn from the demo data, compared with their reference pictures: the
// dialogue at its question (portrait, name, text, three answers) and the river comic's page.
#include "gui/tools/story_demo_scene.h"

#include "gui/testing/reference_image.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

TEST(StoryDemo, PagesMatchTheirReferences)
{
    const struct {
        demo::StoryPage page;
        const char* name;
    } pages[] = {{demo::StoryPage::dialogue, "story_dialogue.png"}, {demo::StoryPage::comic, "story_comic.png"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        std::string error;
        std::shared_ptr<Tulo::MemoryImage> picture = demo::draw_story_demo(KOVRA_GUI_BUILT_DATA_DIR, p.page, error);
        ASSERT_NE(picture, nullptr) << error;
        kovra::testing::expect_reference(std::string(KOVRA_GUI_SOURCE_DIR) + "/story/tests/reference", p.name,
                                         picture);
    }
}

}  // namespace
}  // namespace kovra::game::gui
