/*
 * Draws one modal box into a memory image without a real window. The public functions choose a
 * maker for the box and hand it to a shared path that opens the skins, loads the resource groups,
 * builds a screen system with a throwaway session, pushes the box over a plain screen and paints
 * until its push effect ends. Makers run late, once the skins are loaded and the session
 * controller is set, because they use both. Failures come back as a null picture with the reason
 * in the error string.
 */
#include "gui/tools/modal_box_demo_scene.h"

#include "gui/interface/skin_attributes_of.h"
#include "gui/menus/confirm_close_game_screen.h"
#include "gui/menus/confirm_screens.h"
#include "gui/menus/level_complete_screen.h"
#include "gui/menus/options_screen.h"
#include "gui/menus/results_screens.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/tools/demo_skins.h"

#include "base/config/config_store.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "core/skin/skin_attributes.h"
#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/sound/dsound_manager.h"
#include "framework/widgets/widget_manager.h"
#include "logic/actions/session_game_actions.h"
#include "platform/headless/headless_window_system.h"

#include <filesystem>
#include <functional>
#include <random>

namespace kovra::game::gui::demo {

namespace {

constexpr int modal_box_demo_width = 1024;
constexpr int modal_box_demo_height = 768;

// Starts no screens of its own: the demo pushes what it shows.
class ModalBoxDemoController final : public SessionControllerBase {
public:
    // The session is set at construction because the best results maker fetches it back through
    // the system's controller.
    ModalBoxDemoController(ScreenSystem* system, core::Session* session) : SessionControllerBase(system, nullptr)
    {
        set_session(session);
    }
};

// A session whose results file lives in a folder of its own, removed with it.
class ModalBoxDemoSession {
public:
    // The random number in the name keeps demos that run at the same time out of each other's
    // folder. The session gets the path with a trailing slash.
    ModalBoxDemoSession()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("kovra_modal_box_demo_" + std::to_string(std::random_device{}()))),
          m_session(m_profiles, m_folder.string() + "/", std::make_unique<logic::SessionGameActions>())
    {
    }
    // Runs while the session member still exists. The error_code overload reports a failed removal
    // through its argument instead of throwing out of a destructor.
    ~ModalBoxDemoSession()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // A copy would share the folder, and the first of the two destroyed would delete it under the
    // other.
    ModalBoxDemoSession(const ModalBoxDemoSession&) = delete;
    ModalBoxDemoSession& operator=(const ModalBoxDemoSession&) = delete;
    [[nodiscard]] core::Session& session() { return m_session; }

private:
    // The order matters: the session is constructed from the folder and the profiles, so both must
    // be declared before it.
    std::filesystem::path m_folder;
    core::Profiles m_profiles;
    core::SingleSession m_session;
};

// A level's end with every row of the table filled: 1450 points, two bonuses, third place.
std::shared_ptr<screens::Screen> make_level_complete_demo_box(ScreenSystem& screens, const std::string&)
{
    ScreenSystem* system = &screens;
    // The empty callbacks stand for the box's actions, as the demo just draws it.
    auto box = std::make_shared<LevelCompleteScreen>(system, "forest", [] {});
    box->set_restart([] {});
    corvel::Skin& skin = *corvel::Skin::instance();
    const std::string rows = "menu/LevelCompleteScreen/table_bonuses/";
    box->set_bonuses({{skin.text(rows + "level_complete"), 1450},
                      {skin.text(rows + "BonusGoodClicks"), 500},
                      {skin.text(rows + "BonusWithoutTips"), 200}});
    box->set_level_score(600);
    // The total is passed in, not added up here: 1450 + 500 + 200 + 600 = 2750. Change it together
    // with the rows above.
    box->set_result(2750, 3);
    return box;
}

// The table of the skin's default best results.
std::shared_ptr<screens::Screen> make_best_results_demo_box(ScreenSystem& screens, const std::string&)
{
    ScreenSystem* system = &screens;
    core::Session* session = system->session_controller()->session();
    const SkinAttributesOf skin(*corvel::Skin::instance());
    // The core reads the skin through a global pointer, here to a local object, so it is set just
    // for the fill and cleared before that object goes out of scope.
    core::set_main_skin_attributes(&skin);
    session->fill_default_best_results();
    core::set_main_skin_attributes(nullptr);
    return make_best_results_screen(system);
}

// More frames than any demo push effect lasts.
constexpr int modal_box_demo_effect_frames = 1000;

using ModalBoxDemoMaker = std::function<std::shared_ptr<screens::Screen>(ScreenSystem& system, const std::string& language)>;

// The system holds pointers to the root and to the session's controller, so root and session are
// declared first and destroyed after it.
std::unique_ptr<Tulo::MemoryImage> draw_box(corvel::ResourceManager& resources, const ModalBoxDemoMaker& make_box,
                                             const std::string& language)
{
    Tulo::WidgetManager root(nullptr);
    root.SetGameArea({0, 0, modal_box_demo_width, modal_box_demo_height});
    ModalBoxDemoSession session;
    ScreenSystem system(&root, &resources, nullptr, nullptr);
    // Must come before the pushes and before make_box, which all go through this controller.
    system.set_session_controller(std::make_shared<ModalBoxDemoController>(&system, &session.session()));
    auto plain = std::make_shared<BasicScreen>(&system, "");
    system.session_controller()->push_screen(plain);
    const std::shared_ptr<screens::Screen> box = make_box(system, language);
    system.session_controller()->push_modal_screen(box);
    system.tick();

    auto picture = std::make_unique<Tulo::MemoryImage>(nullptr);
    picture->SetSize(modal_box_demo_width, modal_box_demo_height);
    Tulo::Graphics g(picture.get());
    const auto paint = [&] {
        // Every pass paints into the same picture, so the background is filled again to wipe the
        // previous frame; otherwise the translucent parts would build up.
        g.SetColor(Tulo::Color(40, 64, 56, 255));  // the screen below
        g.FillRect(0, 0, modal_box_demo_width, modal_box_demo_height);
        root.PaintAllTo(&g);
    };
    paint();
    // The picture shows the box once its push effect has played: the effect steps only after
    // each drawing.
    const auto* shown = dynamic_cast<const corvel::BasicScreen*>(box.get());
    // The frame limit ends the loop even if the effect keeps reporting that it runs. A box that is
    // not a BasicScreen skips the loop and keeps its first painting.
    for (int frame = 0; frame < modal_box_demo_effect_frames && shown && shown->running_push_effect(); ++frame) {
        system.tick();
        paint();
    }
    // Takes the screens down while the system, the root and the session they use are still alive.
    system.session_controller()->clear_screens();
    return picture;
}

// The resource groups in when the box is asked: the start-up group alone, or both once the
// loading screen is done.
enum class LoadedGroups { start_up, all };

// Returns null in two cases: the skins do not open, with the error left by open(), or loading or
// drawing throws, with the error set here. The services come first because the sound manager uses
// their audio, windows and clock, and the skins in turn get the sound manager.
std::unique_ptr<Tulo::MemoryImage> draw_demo_box(const std::string& data_folder, const std::string& language,
                                                 const ModalBoxDemoMaker& make_box, std::string& error,
                                                 LoadedGroups loaded = LoadedGroups::all)
{
    // The start-up group's sounds load into a headless sound manager.
    platform::HeadlessServices services;
    const platform::WindowHandle window = services.services.windows->create_window(platform::WindowOptions{});
    Tulo::DSoundManager sounds(services.services.audio.get(), services.services.windows.get(),
                               *services.services.clock, window, false);
    // An empty language is asked for as "en".
    const auto skins = DemoSkins::open(data_folder, modal_box_demo_width, modal_box_demo_height, error,
                                       language.empty() ? "en" : language, &sounds);
    if (!skins)
        return nullptr;
    std::unique_ptr<Tulo::MemoryImage> picture;
    try {
        // The start-up group is loaded for every box; "Common" follows unless the box belongs to
        // the time before loading.
        corvel::Skin::instance()->load_resources("Init");
        if (loaded == LoadedGroups::all)
            corvel::Skin::instance()->load_resources("Common");
        // Passes the language the skins report, not the argument, so the maker's own text agrees
        // with the skin. With an empty argument the maker still gets a language to compare.
        picture = draw_box(skins->resources(), make_box, skins->language());
    } catch (const std::exception& e) {
        // Also reached when making or painting the box throws, since draw_box runs inside the same
        // try.
        error = std::string("the modal box's resources do not load: ") + e.what();
    }
    return picture;
}

}  // namespace

std::unique_ptr<Tulo::MemoryImage> draw_modal_box_demo(const std::string& data_folder, const std::string& language,
                                                       std::string& error, ModalBoxDemo which)
{
    const ModalBoxDemoMaker remove_player = [](ScreenSystem& system, const std::string& shown_language) {
        // Names are 8-bit (Windows-1251) as the profiles keep them: "Анна" in the Russian box.
        return std::make_shared<ConfirmRemovePlayerScreen>(&system, shown_language == "ru" ? "\xC0\xED\xED\xE0" : "Anna");
    };
    const ModalBoxDemoMaker close_game = [](ScreenSystem& system, const std::string&) {
        return std::make_shared<ConfirmCloseGameScreen>(&system);
    };
    // Indexed by the enum's value, so the order must match ModalBoxDemo: best_results is 2 and
    // picks the third maker. A new enumerator needs an entry at the same position.
    const ModalBoxDemoMaker makers[] = {remove_player, make_level_complete_demo_box, make_best_results_demo_box,
                                        close_game};
    const LoadedGroups loaded = which == ModalBoxDemo::close_game_at_start ? LoadedGroups::start_up : LoadedGroups::all;
    return draw_demo_box(data_folder, language, makers[static_cast<int>(which)], error, loaded);
}

std::unique_ptr<Tulo::MemoryImage> draw_options_box_demo(const std::string& data_folder, const std::string& language,
                                                         std::string& error)
{
    // Set before the options box is made, so that it opens with these values. They replace what
    // the process's user configuration held and stay there after the call.
    corvel::ConfigStore& user = corvel::user_config();
    user.set("screen/@full_screen", false);
    user.set("screen/@acceleration_3d", true);
    user.set("screen/@custom_cursors", true);
    user.set("music/@volume", 40);
    user.set("sound/@volume", 70);
    return draw_demo_box(data_folder, language, [](ScreenSystem& system, const std::string&) {
        return std::make_shared<OptionsScreen>(&system);
    }, error);
}

}  // namespace kovra::game::gui::demo
