// The task list panel of the demo level in three play modes, on the interface's band, compared with
// its reference pictures beside this test: the titles with the first one being crossed out, the
// pairs and the outlines.
// Regenerate the references on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='TaskListPanel*'

#include "gui/tools/headless_screen.h"
#include "gui/tools/task_list_demo_scene.h"

#include "framework/image/memory_image.h"
#include "gui/testing/reference_image.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kovra::game::gui::demo {
namespace {

std::shared_ptr<Tulo::MemoryImage> task_list_band_of(const std::vector<std::uint32_t>& pixels)
{
    auto band = std::make_shared<Tulo::MemoryImage>(nullptr);
    const int height = HeadlessScreen::height - task_list_band_top;
    band->SetSize(HeadlessScreen::width, height);
    std::uint32_t* to = band->GetBits();
    const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(task_list_band_top) * HeadlessScreen::width;
    // Only the colour is compared: the frame's alpha is the display's business.
    std::transform(from, from + static_cast<std::size_t>(height) * HeadlessScreen::width, to,
                   [](std::uint32_t p) { return p | 0xFF000000u; });
    band->MarkBitsChanged();
    return band;
}

TEST(TaskListPanel, ShowsTheDemoLevelsTasksInThreePlayModes)
{
    const struct {
        const char* mode;
        bool take_first;
        const char* reference;
        std::size_t elements;
    } cases[] = {
        // The pen that crosses "Bowl" out rides on the tip of its stroke, a moment after the take.
        {"by_title", true, "task_list_by_title.png", 3},
        {"search_pairs", false, "task_list_search_pairs.png", 1},  // one pair shown at a time
        {"by_image", false, "task_list_by_image.png", 2},  // the objects' outlines
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TaskListDemoOptions options;
        options.play_mode = c.mode;
        options.take_first = c.take_first;
        const TaskListDemoFrame frame = draw_task_list_demo(options);
        ASSERT_EQ(frame.pixels.size(), static_cast<std::size_t>(HeadlessScreen::width) * HeadlessScreen::height);
        EXPECT_EQ(frame.elements, c.elements);
        kovra::testing::expect_reference(std::string(KOVRA_GUI_SOURCE_DIR) + "/interface/tests/reference", c.reference,
                                         task_list_band_of(frame.pixels));
    }
}

}  // namespace
}  // namespace kovra::game::gui::demo
