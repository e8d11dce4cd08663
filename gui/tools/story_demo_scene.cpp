/*
 * Builds a small screen system over the demo skins, brings one story screen to the wanted state by
 * calling it directly, and paints it once into a memory image. No frame loop runs: the comic is
 * pressed forward until its page is placed, and the dialogue is turned one page. Failures come
 * back as a null picture with a message, whether found by a check or thrown while loading. The
 * skins, the widget root and the screen system must all outlive the screen being drawn.
 */
#include "gui/tools/story_demo_scene.h"

#include "gui/tools/demo_skins.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/story/comics_screen.h"
#include "gui/story/quest_dialog_screen.h"

#include "corvel/quests/quests.h"
#include "corvel/quests/quests_file.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget_manager.h"

namespace kovra::game::gui::demo {

namespace {

constexpr int story_demo_width = 1024;
constexpr int story_demo_height = 768;

// The size has to be set before the Graphics is made over the image. The image holds its own
// pixels, so the screen may go as soon as this returns.
std::unique_ptr<Tulo::MemoryImage> draw_screen(corvel::BasicScreen& screen)
{
    auto picture = std::make_unique<Tulo::MemoryImage>(nullptr);
    picture->SetSize(story_demo_width, story_demo_height);
    Tulo::Graphics g(picture.get());
    screen.control().draw_at(&g, 0, 0);
    return picture;
}

// The relative paths below are read only after the skins have been opened by the caller.
std::unique_ptr<Tulo::MemoryImage> draw_page(ScreenSystem& system, StoryPage page, std::string& error)
{
    if (page == StoryPage::comic) {
        ComicsScreen comics(&system, "data/Gui/LevelsActions/Comics/river", "menu/comics/river", {});
        // Allows at most eight presses per panel, so three panels get up to 24, and both loops
        // stop as soon as the page is placed. The limit ends the loop even if the page never gets
        // there.
        for (std::size_t i = 0; i < comics.fragments().size() && comics.state() != ComicsScreen::placed; ++i)
            for (int press = 0; press < 8 && comics.state() != ComicsScreen::placed; ++press)
                comics.on_next();
        if (comics.fragments().empty()) {
            error = "the river comic has no panels";
            return nullptr;
        }
        return draw_screen(comics);
    }
    // Declared before the dialogue because intro points into it; locals are destroyed in reverse,
    // so the quests outlive the screen.
    corvel::quests::Quests quests;
    if (!corvel::quests::read_quests_xml("data/logic/levels/dialogs.xml", quests) ||
        !corvel::quests::read_quest_texts("data/en.xml", "menu/dialogs", quests)) {
        error = "the demo quests do not read";
        return nullptr;
    }
    const corvel::quests::Quest* quest = quests.find_quest("q");
    // A missing quest gives a null intro, so the single test below covers the quest, the sub-quest
    // and the dialogue.
    corvel::quests::SubQuest* intro = quest ? quest->find_sub_quest("intro") : nullptr;
    if (!intro || !intro->dialog()) {
        error = "the demo quests have no dialogue \"q/intro\"";
        return nullptr;
    }
    corvel::quests::QuestsEvents events;
    dusk_grove::QuestDialogScreen dialogue(&system, intro, {}, &events);
    dialogue.outer_page().next();  // the question with its answers
    return draw_screen(dialogue);
}

}  // namespace

std::unique_ptr<Tulo::MemoryImage> draw_story_demo(const std::string& data_folder, StoryPage page, std::string& error)
{
    const auto skins = DemoSkins::open(data_folder, story_demo_width, story_demo_height, error);
    if (!skins)
        return nullptr;
    std::unique_ptr<Tulo::MemoryImage> picture;
    try {
        Tulo::WidgetManager root(nullptr);
        root.SetGameArea({0, 0, story_demo_width, story_demo_height});
        ScreenSystem system(&root, &skins->resources(), nullptr, nullptr);
        // Installed before any story screen is constructed on this system.
        system.set_session_controller(std::make_shared<DemoController>(&system));
        picture = draw_page(system, page, error);
    } catch (const std::exception& e) {
        error = std::string("the story screens do not load: ") + e.what();
        picture.reset();
    }
    return picture;
}

}  // namespace kovra::game::gui::demo
