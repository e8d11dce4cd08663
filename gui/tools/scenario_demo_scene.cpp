/*
 * Draws the story screen of one sub-quest into a memory image without running the game. The skins
 * are opened and the common resources loaded first; then the quests are read, the screen is pushed
 * on a private screen system, captured after one tick and popped again. A stub application gives
 * the screen the few services it asks for. Inner failures are thrown as exceptions, which the
 * public function turns into an error text and a null picture.
 */
#include "gui/tools/scenario_demo_scene.h"

#include "gui/tools/demo_skins.h"

#include "gui/app/cursor_manager.h"
#include "gui/app/stopwatch.h"
#include "gui/session/game_application.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/story/scenario_action_screen.h"

#include "corvel/quests/quests.h"
#include "corvel/quests/quests_file.h"
#include "corvel/screens/screen_capture.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget_manager.h"

#include <algorithm>
#include <exception>

namespace kovra::game::gui::demo {

namespace {

constexpr int scenario_demo_width = 1024;
constexpr int scenario_demo_height = 768;

// The little the story screens ask of the program: its screen system and a tick.
class ScenarioDemoApp final : public GameApplication {
public:
    // Keeps a plain pointer, so the system must outlive the application.
    explicit ScenarioDemoApp(ScreenSystem* system) : m_system(system) {}
    ScreenSystem* screen_system() const override { return m_system; }
    // A fixed step length, so the demo does not depend on the real clock here.
    std::uint64_t tick_time() const override { return 17; }
    corvel::ResourceManager* resource_manager() const override { return nullptr; }
    corvel::AppHost* app_host() override { return nullptr; }
    CursorSystem& cursor_system() override { return m_cursors; }
    std::optional<math::Point2i> pointer_in_client() const override { return std::nullopt; }
    std::optional<math::Dimensions2i> client_size() const override { return std::nullopt; }
    const StopwatchSource& stopwatch_source() const override { return system_stopwatch_source(); }
    void sleep_ms(std::uint32_t) override {}
    void play_playlist(const std::string&, bool) override {}
    void stop_music() override {}
    void play_sound_variant(const std::string&) override {}
    void on_resources_loaded() override {}
    void set_low_cpu_mode(bool) override {}
    void do_exit() override {}

private:
    // cursor_system() returns a reference and so needs a real object; this one ignores what it is
    // told and reports kind 0.
    class NoCursors final : public CursorSystem {
    public:
        int cursor_kind() const override { return 0; }
        void set_cursor_kind(int) override {}
        void show_system_cursor(bool) override {}
    };
    ScreenSystem* m_system;
    NoCursors m_cursors;
};

// The data folder must end with a slash, because the picture's path is appended to it directly.
// Throws when the quests cannot be read or the sub-quest is missing.
std::unique_ptr<Tulo::MemoryImage> draw_scenario(const std::string& data_folder, const std::string& dialogs,
                                                 corvel::ResourceManager& resources)
{
    corvel::quests::Quests quests;
    if (!corvel::quests::read_quests_xml(dialogs, quests))
        throw std::runtime_error("cannot read " + dialogs);
    (void)corvel::quests::read_quest_texts(corvel::Skin::texts_path(), "menu/dialogs", quests);
    corvel::quests::Quest* quest = quests.find_quest("q");
    // A missing quest also gives a null sub-quest, so the one check below covers both.
    corvel::quests::SubQuest* cave = quest ? quest->find_sub_quest("cave_entry") : nullptr;
    if (!cave)
        throw std::runtime_error("no sub-quest q/cave_entry in " + dialogs);

    Tulo::WidgetManager root(nullptr);
    root.SetGameArea({0, 0, scenario_demo_width, scenario_demo_height});
    // Declared after the root it draws on and before the application that points to it, so
    // destruction runs in the safe order.
    ScreenSystem system(&root, &resources, nullptr, nullptr);
    // Only the story screen: no logos or loading screen of a run.
    system.set_session_controller(std::make_shared<DemoController>(&system));
    ScenarioDemoApp app(&system);
    corvel::quests::QuestsEvents events;
    auto picture = std::make_unique<Tulo::MemoryImage>();
    picture->SetSize(scenario_demo_width, scenario_demo_height);
    // Fills the picture first, so that pixels the captured image does not cover have a defined
    // value.
    std::fill_n(picture->GetBits(), scenario_demo_width * scenario_demo_height, 0xFF000000u);
    {
        // The screen is a local object pushed by address. It must be popped, and the tick after
        // the request run, before this block ends; otherwise the system would be left with a
        // pointer to a destroyed screen.
        dusk_grove::ScenarioActionScreen screen(&app, cave, data_folder + "Gui/LevelsActions/Scenario/cave_entry.png",
                                                &events);
        system.request_push_modal_screen(&screen);
        system.tick();
        // Captured between the two ticks, while the screen is still on the system.
        const std::unique_ptr<Tulo::MemoryImage> shown = corvel::create_screen_image(screen);
        Tulo::Graphics g(picture.get());
        g.DrawImage(shown.get(), 0, 0);
        picture->MarkBitsChanged();
        system.request_pop_screen();
        system.tick();
    }
    return picture;
}

}  // namespace

std::unique_ptr<Tulo::MemoryImage> draw_scenario_demo(const std::string& data_folder, const std::string& language,
                                                      const std::string& quests_file, std::string& error)
{
    const auto skins = DemoSkins::open(data_folder, scenario_demo_width, scenario_demo_height, error, language);
    if (!skins)
        return nullptr;
    // Stays null if anything below throws, which tells the caller to read the error.
    std::unique_ptr<Tulo::MemoryImage> picture;
    try {
        corvel::Skin::instance()->load_resources("Common");
        // Uses the folder as the skins report it rather than the raw argument, since draw_scenario
        // appends file names to it.
        picture = draw_scenario(skins->data_folder(), quests_file, skins->resources());
    } catch (const std::exception& e) {
        error = std::string("the scenario screen cannot be drawn: ") + e.what();
    }
    return picture;
}

}  // namespace kovra::game::gui::demo
