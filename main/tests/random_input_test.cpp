/*
 * Checks that click targets read from a skin and the random input script made from them fit
 * together. A small skin written to a temporary folder is turned into named rectangles, which are
 * first compared with hand-worked places. The other tests pass the same rectangles to the script
 * generator, parse its text with the player's own script parser and judge the resulting events.
 * They look at repeatability by seed, length, kinds of input, the fixed opening, and how clicks
 * shift towards preferred screens.
 */
#include "main/tools/random_input.h"

#include "base/xml/xml_node_reader.h"
#include "framework/tools/widget_demo_app.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using kovra::game::tools::ClickTarget;

// A screen at its own place, a question box placed by its dialog's look, button sizes by type,
// a nested place, a button on a placed panel, one place excluded and one off the screen.
constexpr char kSmallSkin[] = R"(<menu>
  <main position="0;0" dimensions="1024;768">
    <play type="main_menu" position="96;220"/>
    <board><tube position="612;588" dimensions="40;72"/></board>
    <far type="main_menu" position="2000;10"/>
  </main>
  <confirm-close-game type="question">
    <ok type="question" position="96;172"/><cancel type="question" position="272;172"/>
  </confirm-close-game>
  <options-screen position="212;144" dimensions="600;480"><ok type="question" position="420;408"/></options-screen>
  <game position="0;0" dimensions="1024;768">
    <interface position="0;616"><tip type="main_menu" position="16;114"/><score position="942;664"/></interface>
  </game>
  <comics position="0;0" dimensions="1024;768"><next position="840;712" dimensions="160;40"/></comics>
  <dialogs><question position="272;264" dimensions="480;240"/></dialogs>
  <buttons><main_menu dimensions="240;48"/><question/></buttons>
</menu>
)";

std::vector<ClickTarget> small_skin_targets()
{
    const platform::testing::TempDir folder;
    kovra::corvel::xml::XmlNodeReader skin;
    // An EXPECT rather than an ASSERT, because gtest's fatal assertions return without a value and
    // so don't compile in a function that returns one.
    EXPECT_TRUE(skin.load(folder.write("skin.xml", kSmallSkin).string()));
    // Gives the screen size that the places are judged against, and excludes one target by its
    // full path.
    return kovra::game::tools::skin_click_targets(skin, 1024, 768, {"confirm-close-game/ok"});
}

TEST(RandomInput, SkinTargetsStandWhereTheirScreensPutThem)
{
    const auto targets = small_skin_targets();
    // Expected places are sums down the nesting: the question box stands at 272;264, so its cancel
    // button at 272;172 lands on 544;436. The tip is added to its panel, 616 + 114 = 730, while
    // score keeps its own 942;664, since adding the panel's 616 would put it at 1280, below a
    // 768-high screen.
    const struct {
        const char* name;
        ClickTarget expected;  // name unused
    } cases[] = {
        {"main/play", {"", 96, 220, 240, 48}},                   // the button type's size
        {"main/board/tube", {"", 612, 588, 40, 72}},             // nested, own size
        {"confirm-close-game/cancel", {"", 544, 436, 120, 40}},  // the dialog's place, default size
        {"options-screen/ok", {"", 632, 552, 120, 40}},          // the box's own place
        {"dialogs/question", {"", 272, 264, 480, 240}},
        {"game/interface/tip", {"", 16, 730, 240, 48}},       // a button stands on its panel
        {"game/interface/score", {"", 942, 664, 120, 40}},    // any other place on its screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = std::find_if(targets.begin(), targets.end(), [&](const ClickTarget& t) { return t.name == c.name; });
        // Stops the test when the name is missing, as the lines below dereference the iterator.
        ASSERT_NE(found, targets.end());
        EXPECT_EQ(found->left, c.expected.left);
        EXPECT_EQ(found->top, c.expected.top);
        EXPECT_EQ(found->width, c.expected.width);
        EXPECT_EQ(found->height, c.expected.height);
    }
    // The first is on the exclusion list, the second starts at 2000 on a screen 1024 wide, and the
    // third is a screen itself, which must not become a target although it has a place and a size.
    for (const char* absent : {"confirm-close-game/ok", "main/far", "main"}) {
        SCOPED_TRACE(absent);
        EXPECT_TRUE(std::none_of(targets.begin(), targets.end(), [&](const ClickTarget& t) { return t.name == absent; }));
    }
}

TEST(RandomInput, TheSameSeedGivesTheSameScriptThatThePlayerScriptReads)
{
    const auto targets = small_skin_targets();
    kovra::game::tools::RandomInputSettings settings;
    settings.seed = 39;
    settings.milliseconds = 120000;
    const std::string script = kovra::game::tools::random_input_script(settings, targets);
    // Same settings, second call: the text must match to the character, so nothing may carry over
    // from one call to the next.
    EXPECT_EQ(script, kovra::game::tools::random_input_script(settings, targets));
    settings.seed = 40;
    EXPECT_NE(script, kovra::game::tools::random_input_script(settings, targets));

    std::string error;
    const auto parsed = Tulo::ParseWidgetScript(script, error);
    ASSERT_TRUE(parsed) << error;
    // The script may overrun the requested time, since its last action has to finish, but by less
    // than ten seconds.
    EXPECT_GE(parsed->endsAt, 120000u);
    EXPECT_LT(parsed->endsAt, 120000u + 10000u);
    // Every kind of input comes, and every pointer event stays on the screen.
    using Tulo::InputKind;
    std::vector<std::pair<InputKind, int>> kinds;  // with the button of a press
    for (const auto& [at, input] : parsed->events) {
        // Other kinds get 0 in the second place, so that they compare equal to the pairs with 0
        // searched for below.
        kinds.emplace_back(input.kind, input.kind == InputKind::button_down ? input.button : 0);
        if (input.kind == InputKind::mouse_move || input.kind == InputKind::button_down || input.kind == InputKind::button_up) {
            EXPECT_TRUE(input.x >= 0 && input.x < 1024 && input.y >= 0 && input.y < 768) << input.x << ',' << input.y;
        }
    }
    // The int{} makes each pair deduce the same type, which a braced list in a range-for requires.
    for (const std::pair<InputKind, int>& kind : {std::pair{InputKind::button_down, int{Tulo::kClickLeft}},
                                                 std::pair{InputKind::button_down, int{Tulo::kClickRight}},
                                                 std::pair{InputKind::wheel, 0}, std::pair{InputKind::key_down, 0},
                                                 std::pair{InputKind::character, 0}, std::pair{InputKind::close, 0}}) {
        SCOPED_TRACE(static_cast<int>(kind.first));
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end());
    }
}

// The left presses of a parsed script, in order.
std::vector<std::pair<int, int>> presses_of(const std::string& script)
{
    std::string error;
    const auto parsed = Tulo::ParseWidgetScript(script, error);
    EXPECT_TRUE(parsed) << error;
    std::vector<std::pair<int, int>> presses;
    // A script that fails to parse is reported above and then read as an empty list, so the result
    // is empty instead of a failed parse being dereferenced.
    for (const auto& [at, input] : parsed ? parsed->events : decltype(parsed->events){})
        if (input.kind == Tulo::InputKind::button_down && input.button == Tulo::kClickLeft)
            presses.emplace_back(input.x, input.y);
    return presses;
}

bool inside(const std::pair<int, int>& point, const std::vector<ClickTarget>& targets, const std::string& name)
{
    // Left and top edges count as inside, right and bottom don't: main/play at 96;220, sized 240
    // by 48, holds x 96 to 335 and y 220 to 267. A name not among the targets gives false.
    return std::any_of(targets.begin(), targets.end(), [&](const ClickTarget& t) {
        return t.name == name && point.first >= t.left && point.first < t.left + t.width && point.second >= t.top &&
               point.second < t.top + t.height;
    });
}

TEST(RandomInput, TheOpeningNamesThePlayerPressesPlayAndPagesTheComic)
{
    const auto targets = small_skin_targets();
    kovra::game::tools::RandomInputSettings settings;
    settings.milliseconds = 60000;
    settings.opening = true;
    const std::string script = kovra::game::tools::random_input_script(settings, targets);
    // The leading line break makes the match start at a whole line, and key 13 must follow the
    // typed name directly.
    EXPECT_NE(script.find("\ntype Player\nkey 13\n"), std::string::npos) << script.substr(0, 200);
    const auto presses = presses_of(script);
    // One press on play and eight on the comic; checked first because the lines below index up to
    // presses[8].
    ASSERT_GE(presses.size(), 9u);
    EXPECT_TRUE(inside(presses[0], targets, "main/play"));
    for (std::size_t i = 1; i < 9; ++i)
        EXPECT_TRUE(inside(presses[i], targets, "comics/next")) << i;
}

TEST(RandomInput, HalfTheAimedClicksGoToThePreferredScreens)
{
    const auto targets = small_skin_targets();
    kovra::game::tools::RandomInputSettings settings;
    settings.seed = 5;
    settings.milliseconds = 600000;
    // Captures settings by reference, so the second call sees the preferred screens set in between
    // while the seed and length stay the same.
    const auto on_options = [&] {
        const auto presses = presses_of(kovra::game::tools::random_input_script(settings, targets));
        return std::count_if(presses.begin(), presses.end(),
                             [&](const auto& p) { return inside(p, targets, "options-screen/ok"); });
    };
    const auto anywhere = on_options();
    settings.preferred_screens = {"options-screen"};
    // Of 100 aimed clicks about 10 would land there before and about 55 now, so asking for more
    // than double leaves room for chance.
    const auto preferred = on_options();
    // One place of about ten gets a tenth of the aimed clicks; as the one preferred, half of
    // them more (other places overlapping it take some of either).
    EXPECT_GT(preferred, 2 * anywhere) << anywhere << " " << preferred;
}

}  // namespace
