// The lessons of every demo level as a new player meets them, in each play mode and language: each
// bubble that comes up stands clear of every object the level's lists can ask for, so that the
// player reading it still sees what is to be found.

#include "gui/tools/tutor_demo_level.h"

#include "gui/desktop/game_desktop.h"
#include "gui/play/game_screen.h"
#include "gui/tutor/empty_screen.h"
#include "gui/tutor/tutor_tooltip.h"
#include "gui/view/obj_renderer.h"
#include "logic/game/game.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/material_obj_queries.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

// An object a list can ask for (by its title), where the game draws it.
struct Findable {
    std::string name;
    math::Rect2f box;
};

std::vector<Findable> findables(GameDesktop& desktop)
{
    logic::Game& game = *desktop.game();
    std::vector<Findable> found;
    for (const auto& any : game.objects()) {
        const auto obj = std::dynamic_pointer_cast<logic::MaterialObj>(any);
        if (!obj)
            continue;
        const bool listed = !logic::title_key_of(*obj).empty();
        const auto renderer = std::dynamic_pointer_cast<ObjRenderer>(desktop.renderer_obj(*obj));
        if (listed && renderer && renderer->shape())
            found.push_back({obj->name.c_str(), renderer->shape()->bounding_box()});
    }
    return found;
}

std::string utf8(const std::u16string& text)
{
    std::string out;
    for (const char16_t ch : text) {
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch < 0x800) {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (ch >> 12));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

std::string box_text(float left, float top, float right, float bottom)
{
    std::ostringstream text;
    text << left << ";" << top << " to " << right << ";" << bottom;
    return text.str();
}

// The level is played for a few minutes of game time without a find, each lesson read and closed
// with its OK as it comes: the task list's, the hint's, the clock's, the score's, the ghost meter's
// and those of the level's own objects (what opens, the candle).
TEST(LessonBubbles, StandClearOfEveryObjectAListCanAskFor)
{
    const struct {
        const char* level;
        std::vector<const char*> modes;
    } cases[] = {
        {"forest", {"by_title", "search_pairs", "by_image", "by_keys"}},
        {"river", {"by_title", "search_pairs", "by_image", "by_keys"}},
        {"cave", {"by_title", "search_pairs", "by_image", "by_keys"}},
        {"forest_differences", {"search_differences"}},
        {"river_differences", {"search_differences"}},
    };
    for (const char* language : {"en", "ru"})
        for (const auto& c : cases)
            for (const char* mode : c.modes) {
                SCOPED_TRACE(std::string(c.level) + " " + mode + " " + language);
                demo::TutorDemoLevel run(KOVRA_GUI_SOURCE_DIR "/../data", KOVRA_GUI_BUILT_DATA_DIR, false, {},
                                         {c.level, mode, language});
                const std::vector<Findable> objects = findables(run.screen().desktop());
                ASSERT_FALSE(objects.empty());
                int lessons = 0;
                while (run.run_until_lesson(200.0f) <= 200.0f && run.overlay()) {
                    ++lessons;
                    for (const auto& item : run.overlay()->items()) {
                        const math::Point2i at = item->global_position();
                        const math::Dimensions2i size = item->dimensions();
                        const float left = static_cast<float>(at.x()), top = static_cast<float>(at.y());
                        const float right = left + static_cast<float>(size.width());
                        const float bottom = top + static_cast<float>(size.height());
                        for (const Findable& obj : objects)
                            EXPECT_FALSE(left < obj.box.right() && obj.box.left() < right && top < obj.box.bottom() &&
                                         obj.box.top() < bottom)
                                << "the bubble \"" << utf8(item->text().text())
                                << "\" at " << box_text(left, top, right, bottom) << " hides " << obj.name << " at "
                                << box_text(obj.box.left(), obj.box.top(), obj.box.right(), obj.box.bottom());
                    }
                    ASSERT_TRUE(run.press_ok());
                    for (int i = 0; i < 5 && run.overlay(); ++i)
                        run.frame();
                    ASSERT_EQ(run.overlay(), nullptr);
                }
                // The task list's, the hint's, the clock's, the score's and the ghost meter's at least.
                EXPECT_GE(lessons, 5);
            }
}

}  // namespace
}  // namespace kovra::game::gui
