/*
 * Tests ScenarioActionScreen on a session's stack: it shows the first item of a sub-quest's
 * dialogue with a picture, and its next button hands the actions to the events object and closes
 * it. ScenarioRun builds the quest, the dialogue and one show_map action, and push creates the
 * screen and ticks once so that it is up. NotedScenarioEvents records what the screen hands over.
 */
#include "gui/story/scenario_action_screen.h"

#include "gui/session/tests/session_fixture.h"

#include "base/testing/log_capture.h"
#include "corvel/controls/image_push_button.h"
#include "corvel/controls/text_spot_prop.h"
#include "corvel/quests/quests.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::dusk_grove {
namespace {

using game::gui::testing::SessionFixture;
namespace quests = corvel::quests;

// Notes every action the model hands over.
class NotedScenarioEvents final : public quests::QuestsEvents {
public:
    void on_action(const quests::QuestElement& action) override { actions.push_back(action.kind()); }
    std::vector<std::string> actions;
};

// The quest comes before the sub-quest, which takes its pointer, and both must exist before the
// constructor body makes questions. The names q and cave_entry end up in the text keys the first
// test expects.
struct ScenarioRun {
    // items: "p" a phrase, "q" a question, in order.
    explicit ScenarioRun(const std::string& items)
        : quest(std::make_shared<quests::Quest>(nullptr, "q")), sub_quest(quest.get(), "cave_entry")
    {
        auto dialog = std::make_shared<quests::QuestDialog>();
        int n = 0;
        for (const char item : items) {
            // Questions count too, so in "qp" the phrase reads "phrase 2". The number is added to
            // the character 0, which gives a digit only up to nine items.
            ++n;
            if (item == 'p')
                dialog->add_phrase({"guide", u"phrase " + std::u16string(1, static_cast<char16_t>(u'0' + n)), ""});
            else
                dialog->add_question(std::make_shared<quests::QuestDialogQuestion>(&sub_quest));
        }
        sub_quest.set_dialog(dialog);
        sub_quest.add_action(quests::QuestElement("show_map"));
    }

    std::shared_ptr<ScenarioActionScreen> push(const std::string& picture)
    {
        // The system gets a bare pointer, so the caller holds the returned one while the screen is
        // up.
        auto screen = std::make_shared<ScenarioActionScreen>(&f.app, &sub_quest, picture, &events);
        f.system.request_push_screen(screen.get());
        f.tick();
        return screen;
    }

    SessionFixture f{R"(<menu><scenario-action><text color="10;20;30" paragraph_offset="12;3"/></scenario-action></menu>)"};
    std::shared_ptr<quests::Quest> quest;
    quests::SubQuest sub_quest;
    NotedScenarioEvents events;
};

TEST(ScenarioActionScreen, ShowsTheFirstItemOnlyAndNextRunsTheActionsAndCloses)
{
    const struct {
        const char* name;
        const char* items;
        bool with_callback;
        const char16_t* caption;
    } cases[] = {
        {"three phrases: the first", "ppp", true, u"phrase 1"},
        {"no end callback: still runs and closes", "ppp", false, u"phrase 1"},
        {"a question first: no caption", "qp", true, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioRun run(c.items);
        const auto screen = run.push("missing.png");
        int ends = 0;
        if (c.with_callback)
            screen->set_end_callback([&ends] { ++ends; });
        const corvel::TextSpot& caption = *screen->page().caption().text_spot();
        EXPECT_EQ(caption.text(), c.caption);
        EXPECT_EQ(screen->base_text_key(), "menu/dialogs/quests/q/sub_quests/cave_entry/dialog");
        // Only a phrase has a text key to check; its number in the key starts at 1, not 0.
        if (c.items[0] == 'p') {
            EXPECT_EQ(screen->current_text_key(), screen->base_text_key() + "/phrase_1/@text");
            EXPECT_EQ(screen->page().caption().text_path(), screen->current_text_key());
        }
        EXPECT_TRUE(screen->page().next_button().is_visible());

        // Pressing is enough, with no release: the actions and the callback run inside this call,
        // while the closing waits for the tick below.
        screen->page().next_button().set_pressed(true);
        EXPECT_EQ(run.events.actions, std::vector<std::string>{"show_map"});
        EXPECT_EQ(ends, c.with_callback ? 1 : 0);
        run.f.tick();
        EXPECT_TRUE(run.f.system.is_empty());
    }
}

TEST(ScenarioActionScreen, ThePictureStandsAtTheTopLeftAtItsOwnSize)
{
    ScenarioRun run("p");
    Tulo::MemoryImage picture;
    // No pixels are written, since only the size matters. 40x30 is far smaller than the screen, so
    // a stretched picture would show in the dimensions.
    picture.SetSize(40, 30);
    const std::string path = (run.f.skins.dir().path() / "cave.png").string();
    ASSERT_TRUE(Tulo::SavePng(path, picture.GetBits(), 40, 30));
    const auto screen = run.push(path);
    const corvel::ImageSpot& spot = screen->page().image_spot();
    ASSERT_NE(spot.image(), nullptr);
    EXPECT_EQ(spot.position(), math::Point2i(0, 0));
    EXPECT_EQ(spot.dimensions(), math::Dimensions2i(40, 30));
}

TEST(ScenarioActionScreen, AMissingPictureIsLoggedAndTheScreenStillShows)
{
    ScenarioRun run("p");
    // Has to be in place before the push, where the picture is loaded and the failure logged.
    const kovra::testing::LogCapture log;
    const auto screen = run.push("nowhere/cave.png");
    EXPECT_EQ(screen->page().image_spot().image(), nullptr);
    EXPECT_NE(log.text().find("Can not load image: nowhere/cave.png"), std::string::npos);
    EXPECT_EQ(screen->page().caption().text_spot()->text(), u"phrase 1");
}

}  // namespace
}  // namespace kovra::dusk_grove
