// One press does one thing, and every key a handler reads stands in its table:
// - every screen's key tables (the application base's, the layout editor's, the screen's own)
//   are sent each key they bind, under every setting of the switches and with any of Shift, Ctrl
//   and Alt held, through the handlers' own look-up: at most one table may take a press;
// - the brush effect editor gets F3 through the program's one way, the developer keys on and
//   off: the frame-rate overlay or the editor's load, never both;
// - no handler of the sources names a key outside a table (a fixture tree shows the scan finds
//   one planted there).

#include "corvel/screens/screen_keys.h"
#include "corvel/shell/layout_editor_keys.h"
#include "framework/app/developer_keys.h"
#include "gui/desktop/desktop_keys.h"
#include "gui/interface/wait_keys.h"
#include "gui/level_editor/level_editor_keys.h"
#include "gui/menus/brush_editor_keys.h"
#include "gui/menus/brush_effect_editor.h"
#include "gui/menus/main_menu_keys.h"
#include "gui/minigame_host/minigame_keys.h"
#include "gui/session/tests/session_fixture.h"
#include "gui/view/lighting_keys.h"
#include "minigames/walk/walk_keys.h"

#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

namespace fs = std::filesystem;

// A handler's table as the test sends presses to it: what the pressed key does there (null when
// the table does not take the press), and the keys it binds.
struct Table {
    std::string name;
    std::function<const char*(std::uint32_t key, unsigned held, unsigned switches)> take;
    std::set<std::uint32_t> keys;
};

// needs: switches without which the handler does not exist (the level editor without cheating).
template <class Action>
Table table(const char* name, std::span<const Tulo::KeyBinding<Action>> bindings, unsigned needs = 0)
{
    Table t{name, [bindings, needs](std::uint32_t key, unsigned held, unsigned switches) -> const char* {
                if ((switches & needs) != needs)
                    return nullptr;
                const Tulo::KeyBinding<Action>* bound = Tulo::FindKeyBinding(bindings, key, held, switches);
                return bound ? bound->does : nullptr;
            },
            {}};
    for (const auto& binding : bindings)
        t.keys.insert(binding.when.key);
    return t;
}

struct Screen {
    const char* name;
    std::vector<Table> tables;
};

// The key tables whose handlers hear a key on each screen. Every screen has the application
// base's keys and the layout editor's; a screen's own Return and Escape act only on the boxes
// (the other screens leave on_forward and on_back empty); under a box only the box's tables hear
// keys (its root control captures them).
std::vector<Screen> screens()
{
    const auto every = [](std::vector<Table> own) {
        own.insert(own.begin(), {table("application base", Tulo::DeveloperKeys()),
                                 table("layout editor", corvel::layout_editor_keys())});
        return own;
    };
    return {
        {"play screen", every({table("play desktop", desktop_keys()), table("lighting", lighting_keys()),
                               table("level editor", level_editor_keys(), Tulo::kCheating)})},
        {"mini-game screen", every({table("mini-game host", minigame_keys()), table("walk", walk::walk_keys())})},
        {"main menu", every({table("main menu", main_menu_keys())})},
        {"brush effect editor", every({table("brush effect editor", brush_editor_keys())})},
        {"pause box", every({table("box", corvel::screen_keys()), table("wait", wait_keys())})},
        {"box", every({table("box", corvel::screen_keys())})},
    };
}

constexpr unsigned kAllSwitches = Tulo::kDeveloperKeys | Tulo::kCheating | Tulo::kEditing | Tulo::kLayoutEditor |
                                  Tulo::kBrushEffectEditing;
constexpr unsigned kAllHeld = Tulo::kShiftHeld | Tulo::kCtrlHeld | Tulo::kAltHeld;

// Each press on the screen that more than one table takes, described.
std::vector<std::string> presses_doing_two_things(const Screen& screen)
{
    std::set<std::uint32_t> keys;
    for (const Table& t : screen.tables)
        keys.insert(t.keys.begin(), t.keys.end());
    std::vector<std::string> found;
    for (const std::uint32_t key : keys)
        for (unsigned switches = 0; switches <= kAllSwitches; ++switches)
            for (unsigned held = 0; held <= kAllHeld; ++held) {
                std::vector<std::string> takers;
                for (const Table& t : screen.tables)
                    if (const char* does = t.take(key, held, switches))
                        takers.push_back(t.name + ": " + does);
                if (takers.size() > 1)
                    found.push_back("key " + std::to_string(key) + " held " + std::to_string(held) + " switches " +
                                    std::to_string(switches) + ": \"" + takers[0] + "\" and \"" + takers[1] + "\"");
            }
    return found;
}

TEST(KeyTables, EveryBoundKeyDoesOneThingOnEachScreen)
{
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        const std::vector<std::string> twice = presses_doing_two_things(screen);
        EXPECT_TRUE(twice.empty()) << twice.size() << " presses, the first: " << twice.front();
    }
}

// The check finds a press two tables take: the brush effect editor's F3 as it was, a load that
// did not give way to the developer keys' overlay.
TEST(KeyTables, TheCheckFindsAPressThatDoesTwoThings)
{
    constexpr Tulo::KeyBinding<int> unyielding_f3[] = {{{platform::vk_f3}, 0, "load the recording"}};
    const Screen editor{"brush effect editor as it was",
                        {table("application base", Tulo::DeveloperKeys()),
                         table("brush effect editor", std::span<const Tulo::KeyBinding<int>>(unyielding_f3))}};
    const std::vector<std::string> twice = presses_doing_two_things(editor);
    ASSERT_FALSE(twice.empty());
    EXPECT_NE(twice.front().find("toggle the frame-rate overlay"), std::string::npos) << twice.front();
}

// The brush effect editor's settings and its folder (a test's own).
class EditorFolder {
public:
    EditorFolder()
    {
        fs::create_directories(m_dir.path() / "data");
        std::ofstream(m_dir.path() / "data/properties.xml")
            << R"(<properties><BrushEffectEditor dimensions="48;32"><BrushParams size="6"/></BrushEffectEditor></properties>)";
        fs::current_path(m_dir.path());
    }
    ~EditorFolder() { fs::current_path(m_previous); }

private:
    platform::testing::TempDir m_dir;
    fs::path m_previous = fs::current_path();
};

// F3 reaches the developer keys first: with them on it shows the frame-rate overlay and the
// editor does not load; with them off the editor loads its recording.
TEST(KeyTables, F3OnTheBrushEffectEditorDoesOneThing)
{
    const EditorFolder folder;
    testing::SessionFixture f;
    f.app.pointer = math::Point2i{10, 10};
    {
        // A recording saved to load again.
        BrushEffectEditor recorder(&f.system);
        recorder.on_select_press();
        recorder.on_calculate();
        recorder.on_key(platform::letter_key('S'), 0);
        recorder.on_key(platform::vk_f2, 0);
    }
    auto editor = std::make_shared<BrushEffectEditor>(&f.system);
    f.system.request_push_screen(editor.get());
    f.tick();
    const auto press_f3 = [&] {
        Tulo::KeyPressWitness witness;
        f.app.hand_input(Tulo::InputEvent::press(Tulo::InputKind::key_down, platform::vk_f3));
        f.app.hand_input(Tulo::InputEvent::press(Tulo::InputKind::key_up, platform::vk_f3));
        return witness.Found(platform::vk_f3);
    };

    f.app.RunState().TurnDebugKeysOn();
    EXPECT_EQ(press_f3(), std::vector<std::string>{"toggle the frame-rate overlay"});
    EXPECT_TRUE(f.app.Timing().ShowPerfOverlay());
    EXPECT_TRUE(editor->brush_effect().track().positions.empty());

    f.app.RunState().ToggleDebugKeys();
    EXPECT_EQ(press_f3(), std::vector<std::string>{"load the recording"});
    EXPECT_TRUE(f.app.Timing().ShowPerfOverlay());
    EXPECT_FALSE(editor->brush_effect().track().positions.empty());
    f.system.request_pop_screen();
    f.tick();
}

// Where a handler names a key outside the key tables: a named key (platform::vk_... or
// platform::letter_key) compared with, given as a case, or asked whether held. Shift, Ctrl and
// Alt are modifiers, no binding. The tables themselves (*_keys.cpp) and the code under tests,
// tools and fuzz folders are not scanned; nor are the places that read the keys of a text being
// typed: the framework's widgets, the text spots edited in place and the developer modules' line
// editing hold the keyboard focus (a press they take reaches the screens marked as typed), the
// layout editor's holders have the input to themselves while shown, and a demo dialog's box has
// it while its loop runs.
std::vector<std::string> keys_bound_outside_tables(const fs::path& root)
{
    static const std::regex bound(
        R"((==|!=)\s*platform::(vk_\w+|letter_key\()|platform::(vk_\w+|letter_key\([^)]*\))\s*(==|!=)|case\s+platform::(vk_\w+|letter_key\()|(is_key_down|IsKeyDown)\(\s*platform::vk_\w+)");
    static const std::regex modifier(R"(platform::vk_(shift|control|menu)\b)");
    static const std::regex unscanned(R"((^|/)(tests|testing|tools|fuzz)/|_keys\.(cpp|h)$)");
    const std::vector<std::string> exempt = {"framework/widgets/", "corvel/controls/text_spot_editing.cpp",
                                             "editors/common/line_edit.h", "corvel/layout_editor/",
                                             "framework/app/demo_dialogs.cpp"};
    std::vector<std::string> found;
    for (const char* layer : {"framework", "corvel", "gui", "minigames", "main", "editors"}) {
        if (!fs::exists(root / layer))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string path = fs::relative(entry.path(), root).generic_string();
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            if (std::regex_search(path, unscanned))
                continue;
            if (std::any_of(exempt.begin(), exempt.end(), [&](const std::string& e) { return path.rfind(e, 0) == 0; }))
                continue;
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                if (line.find("platform::") == std::string::npos)
                    continue;
                std::smatch hit;
                if (std::regex_search(line, hit, bound) && !std::regex_search(hit.str(), modifier))
                    found.push_back(path + ":" + std::to_string(number));
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

const fs::path kSources = fs::path(KOVRA_GUI_SOURCE_DIR).parent_path();

TEST(KeyTables, NoHandlerNamesAKeyOutsideItsTable)
{
    EXPECT_EQ(keys_bound_outside_tables(kSources), std::vector<std::string>{});
}

// A small tree with a key bound in a screen's code and the same key in a table, beside the places
// the scan leaves alone.
TEST(KeyTables, TheScanFindsAKeyBoundInAHandlersCode)
{
    const fs::path tree = fs::path(KOVRA_GUI_SOURCE_DIR) / "play/tests/key_tables_fixture";
    EXPECT_EQ(keys_bound_outside_tables(tree),
              (std::vector<std::string>{"gui/menus/planted_screen.cpp:12", "gui/menus/planted_screen.cpp:17",
                                        "gui/menus/planted_screen.cpp:22"}));
}

}  // namespace
}  // namespace kovra::game::gui
