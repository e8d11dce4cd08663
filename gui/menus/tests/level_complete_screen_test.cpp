/*
 * Checks the box shown after a level: the line naming the place reached, the restart button, and
 * the screens opened from the box. Owner callbacks write words into the fixture's heard list,
 * which shows who was told and how often. Pushes and pops are requests that a tick carries out, so
 * the tests tick between an action and a look at the top screen.
 */
#include "gui/menus/level_complete_screen.h"

#include "gui/menus/results_screens.h"
#include "gui/menus/tests/modal_fixture.h"

#include "corvel/controls/image_text_push_button.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace kovra::game::gui {
namespace {

using testing::ModalFixture;

// The three buttons of the box lie side by side without overlapping, so a click on one cannot hit
// another. The records screen and the restart question need entries too, because the tests open
// them.
constexpr const char* kLevelCompleteSkin = R"(<menu>
  <dialogs><box dimensions="560;460"/></dialogs>
  <LevelCompleteScreen type="box">
    <continue position="0;0" dimensions="50;20"/><restart position="60;0" dimensions="50;20"/><records position="120;0" dimensions="50;20"/>
    <result><top_rank position="20;348" dimensions="520;36"/></result>
  </LevelCompleteScreen>
  <LevelRecordsScreen position="0;0" dimensions="400;400"><ok position="0;350" dimensions="50;20"/></LevelRecordsScreen>
  <ConfirmLevelRestartScreen type="box"><ok position="0;0" dimensions="50;20"/><cancel position="60;0" dimensions="50;20"/></ConfirmLevelRestartScreen>
</menu>)";
// place11 has a text on purpose: the expected empty line for place 11 then comes from the limit of
// ten and not from a missing text.
constexpr const char* kLevelCompleteTexts = R"(<menu><LevelCompleteScreen><result><top_rank>
  <place0>Not ranked</place0><place1>Best</place1><place10>Tenth</place10><place11>Eleventh</place11>
</top_rank></result></LevelCompleteScreen></menu>)";

// Draws the screen once into a picture that is thrown away and only then reads the line, so the
// text is the one in force after a draw. It is converted from UTF-16 to compare with the plain
// strings of the cases.
std::string top_rank_after_draw(LevelCompleteScreen& screen)
{
    Tulo::MemoryImage picture(nullptr);
    picture.SetSize(1024, 768);
    Tulo::Graphics g(&picture);
    screen.on_screen_control_draw(&g);
    return platform::utf16_to_ansi(screen.top_rank().text());
}

TEST(LevelCompleteScreen, NamesThePlaceReachedWithinTheFirstTen)
{
    const struct {
        std::optional<int> place;  // nothing: set_result was not called
        const char* line;
    } cases[] = {
        {0, "Not ranked"}, {1, "Best"}, {10, "Tenth"}, {11, ""}, {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place ? std::to_string(*c.place) : "unset");
        ModalFixture m(kLevelCompleteSkin, "<common/>", kLevelCompleteTexts);
        LevelCompleteScreen screen(&m.f.system, "forest", {});
        if (c.place)
            screen.set_result(500, *c.place);
        EXPECT_EQ(top_rank_after_draw(screen), c.line);
        // A result counts as shown even where its line is empty: place 11 gives "" and true, an
        // unset result gives "" and false.
        EXPECT_EQ(screen.result_shown(), c.place.has_value());
    }
}

TEST(LevelCompleteScreen, RestartIsShownOnlyOnceTheOwnerGaveOne)
{
    ModalFixture m(kLevelCompleteSkin);
    // Both boxes share one fixture and skin, so set_restart is the only difference between them.
    LevelCompleteScreen without(&m.f.system, "forest", {});
    EXPECT_FALSE(without.button("/restart")->is_visible());
    LevelCompleteScreen with(&m.f.system, "forest", {});
    with.set_restart([] {});
    EXPECT_TRUE(with.button("/restart")->is_visible());
}

TEST(LevelCompleteScreen, OpensOneScreenAtATimeAndOnlyFromTheTop)
{
    const struct {
        const char* key;
        bool records;  // the screen that opens is the records', else the restart question
    } cases[] = {{"/records", true}, {"/restart", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ModalFixture m(kLevelCompleteSkin);
        auto screen = std::make_shared<LevelCompleteScreen>(&m.f.system, "forest", [] {});
        screen->set_restart([&m] { m.heard.push_back("restart"); });
        m.push(screen);
        // A double click: the second press finds the first screen's push pending.
        m.click(*screen->button(c.key));
        // Calls the handler directly before any tick, while the push asked for by the click is
        // still waiting.
        if (c.records)
            screen->show_records();
        else
            screen->ask_restart();
        m.f.tick();
        screens::Screen* above = m.f.system.top_screen();
        ASSERT_NE(above, screen.get());
        EXPECT_EQ(dynamic_cast<LevelRecordsScreen*>(above) != nullptr, c.records);
        // Takes off a single screen. Had the second press pushed another, that one would now be on
        // top instead of the box.
        m.f.system.request_pop_screen();
        m.f.tick();
        EXPECT_EQ(m.f.system.top_screen(), screen.get());  // only one was pushed
    }
}

TEST(LevelCompleteScreen, ARestartConfirmedClosesTheBoxAndRestartsTheLevel)
{
    ModalFixture m(kLevelCompleteSkin);
    auto screen = std::make_shared<LevelCompleteScreen>(&m.f.system, "forest", [&m] { m.heard.push_back("continue"); });
    screen->set_restart([&m] { m.heard.push_back("restart"); });
    m.push(screen);
    m.click(*screen->button("/restart"));
    // Puts the restart question on top, so the key that follows goes to it and not to the box.
    m.f.tick();
    m.key(testing::vk_return);
    // The whole list is compared, so a call of the continue callback or a second restart would
    // fail here.
    EXPECT_EQ(m.heard, testing::Heard{"restart"});
    m.f.tick();
    // Both the question and the box are gone, leaving the fixture's plain screen.
    EXPECT_EQ(m.f.system.top_screen(), &m.plain);
}

}  // namespace
}  // namespace kovra::game::gui
