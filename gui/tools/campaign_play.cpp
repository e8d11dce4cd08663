#include "gui/tools/campaign_play.h"

#include "base/config/config_store.h"
#include "base/exception.h"
#include "core/campaign/campaign_file.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/profile.h"
#include "core/session/session.h"
#include "corvel/controls/image_push_button.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/quests/quests_init.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"
#include "framework/resources/memory_resource_host.h"
#include "framework/sound/dsound_manager.h"
#include "gui/play/game_screen.h"
#include "platform/headless/headless_window_system.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/surface/dd_image.h"
#include "framework/widgets/widget_manager.h"
#include "gui/campaign/campaign_manager.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level/level_files.h"
#include "gui/minigame_host/minigame_complete_screen.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/session/tests/session_fixture.h"
#include "gui/story/animation_a3d_screen.h"
#include "gui/story/comics_screen.h"
#include "gui/story/quest_dialog_screen.h"
#include "gui/story/scenario_action_screen.h"
#include "gui/story/tests/story_clicks.h"
#include "gui/tools/demo_level_folder.h"
#include "gui/tools/headless_screen.h"
#include "gui/tools/level_play.h"
#include "gui/tools/minigame_host_script.h"
#include "gui/view/person_renderer.h"
#include "logic/tasks/tasks_list.h"
#include "gui/lib/tooltip_text_button.h"
#include "minigames/testing/scripted_solves.h"
#include "corvel/screens/corvel_screen_system.h"
#include "logic/testing/marking_text.h"
#include "logic/actions/game_action.h"
#include "logic/game/game.h"
#include "logic/game/mission.h"
#include "platform/random.h"

#include <optional>
#include <set>

namespace kovra::game::gui::demo {

namespace fs = std::filesystem;

namespace {

constexpr int campaign_play_width = 1024;
constexpr int campaign_play_height = 768;
// Update steps a screen gets to come in (its push effect) before the scripted input starts.
constexpr int campaign_play_settle_ticks = 40;

// Starts no screens of its own: the scene puts the stand-in map up and the manager the rest.
class CampaignPlayController final : public SessionControllerBase {
public:
    CampaignPlayController(ScreenSystem* system, core::Session& session) : SessionControllerBase(system, nullptr)
    {
        set_session(&session);
    }
};

// The mission-failed box of the play screen, answered by the script.
class CampaignPlayFailedBox final : public BasicModalScreen {
public:
    CampaignPlayFailedBox(ScreenSystem* system, std::function<void(int)> answer)
        : BasicModalScreen(system, ""), answer(std::move(answer))
    {
    }
    std::function<void(int)> answer;
};

bool shown_and_enabled(const corvel::Control& control) { return control.is_visible() && control.is_enabled(); }

// Every level's marking file made from its text (the folder made one for its first level).
void write_level_markings(const fs::path& levels)
{
    const std::string suffix = "_marking.txt";
    for (const auto& entry : fs::directory_iterator(levels)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const fs::path marking = levels / (name.substr(0, name.size() - suffix.size()) + ".dat");
        if (!fs::exists(marking))
            logic::testing::write_marking_from_text(entry.path().string(), marking.string());
    }
}

}  // namespace

CampaignPlayOptions default_campaign_play_options()
{
    CampaignPlayOptions options;
    options.source_data = KOVRA_SOURCE_DATA_DIR;
    options.built_data = KOVRA_BUILT_DATA_DIR;
    options.minigames_source = KOVRA_MINIGAMES_SOURCE_DIR;
    return options;
}

struct CampaignPlay::Impl {
    std::unique_ptr<DemoLevelFolder> folder;
    std::unique_ptr<corvel::SkinStartup> startup;
    // The start-up group's sounds load into a headless sound manager.
    platform::HeadlessServices sound_services;
    std::unique_ptr<Tulo::DSoundManager> sounds;
    std::unique_ptr<Tulo::MemoryResourceHost> host;
    std::unique_ptr<corvel::ResourceManager> resources;
    std::unique_ptr<testing::FakeGameApp> app;
    // The display the level's object pictures are made for (the framework's application then).
    std::unique_ptr<HeadlessScreen> screen;
    std::unique_ptr<Tulo::WidgetManager> root;
    std::unique_ptr<ScreenSystem> system;
    std::unique_ptr<DemoPlayerSession> player;
    std::shared_ptr<CampaignPlayController> controller;
    std::shared_ptr<BasicScreen> map;
    std::unique_ptr<CampaignManager> manager;
    std::vector<std::string> shown;
    std::shared_ptr<Tulo::MemoryImage> dialogue_picture;
    std::shared_ptr<Tulo::MemoryImage> comic_picture;
    const logic::MaterialObj* last_found = nullptr;
    std::vector<minigames::testing::ScriptedSolve> solves;
    std::vector<std::string> solved_mini_games;
    // The solve of the mini-game the manager started last; none when the table has none for it.
    std::optional<minigames::testing::ScriptedSolve> started_solve;
};

CampaignPlay::CampaignPlay(const CampaignPlayOptions& options) : m_impl(std::make_unique<Impl>())
{
    Impl& impl = *m_impl;
    impl.folder = std::make_unique<DemoLevelFolder>(options.source_data, options.built_data, "forest");
    // Beside the repository's level and story files, the build's skins, texts, fonts and sounds.
    for (const auto& entry : fs::directory_iterator(options.built_data))
        if (const fs::path own = impl.folder->folder() / "data" / entry.path().filename(); !fs::exists(own))
            fs::create_symlink(fs::absolute(entry.path()), own);
    write_level_markings(impl.folder->folder() / "data/logic/levels");
    if (options.before_start)
        options.before_start(impl.folder->folder());
    if (!options.minigames_source.empty())
        impl.solves = minigames::testing::read_scripted_solves(options.minigames_source);

    std::string error;
    impl.startup = corvel::SkinStartup::open("data", options.language, error);
    if (!impl.startup)
        throw Exception(("the demo skins do not open: " + error).c_str());
    const platform::WindowHandle window = impl.sound_services.services.windows->create_window(platform::WindowOptions{});
    impl.sounds = std::make_unique<Tulo::DSoundManager>(impl.sound_services.services.audio.get(),
                                                        impl.sound_services.services.windows.get(),
                                                        *impl.sound_services.services.clock, window, false);
    impl.host = std::make_unique<Tulo::MemoryResourceHost>(impl.sounds.get());
    impl.resources = std::make_unique<corvel::ResourceManager>(impl.host.get());
    corvel::Skin::create_instance(impl.resources.get());
    corvel::Skin::create_second_instance(impl.resources.get());
    corvel::Skin::set_screen_dimensions(campaign_play_width, campaign_play_height);
    // What the program loads at its start and on its loading screen (the captions' fonts).
    for (const char* group : {"Init", "Common"})
        corvel::Skin::instance()->load_resources(group);
    impl.app = std::make_unique<testing::FakeGameApp>();
    impl.screen = std::make_unique<HeadlessScreen>(false);
    impl.app->shown_on = impl.screen->display();
    impl.root = std::make_unique<Tulo::WidgetManager>(nullptr);
    impl.root->SetGameArea({0, 0, campaign_play_width, campaign_play_height});
    impl.system = std::make_unique<ScreenSystem>(impl.root.get(), impl.resources.get(), nullptr, impl.app.get());
    impl.app->system = impl.system.get();

    // The campaign and the quests are read once a run: this folder's are read anew (the demo
    // data has no language variants of them).
    core::process_campaign_file() = core::CampaignFile();
    corvel::quests::reset_for_tests();
    impl.player = std::make_unique<DemoPlayerSession>(impl.folder->folder(), options.player);

    impl.controller = std::make_shared<CampaignPlayController>(impl.system.get(), impl.player->session());
    impl.system->set_session_controller(impl.controller);
    impl.map = std::make_shared<BasicScreen>(impl.system.get(), "");
    impl.controller->push_screen(impl.map);
    impl.manager = std::make_unique<CampaignManager>(impl.controller.get());
    impl.manager->set_game_screen_maker([&impl](ScreenSystem& system, LevelFiles level) {
        auto screen = std::make_shared<GameScreen>(&system, std::move(level));
        load_at_once(screen->desktop());
        GameScreenModals modals;
        modals.mission_failed = [](ScreenSystem& on, std::function<void(int)> answer) {
            return std::make_shared<CampaignPlayFailedBox>(&on, std::move(answer));
        };
        screen->set_modals(std::move(modals));
        return screen;
    });
    // A mini-game starts from the random state its solve was recorded with, whatever came before.
    impl.manager->set_start_mini_game([&impl](ScreenSystem& system, const std::string& type, const std::string& id,
                                              std::function<void()> played, std::function<void()> to_campaign) {
        impl.started_solve = minigames::testing::find_scripted_solve(impl.solves, type, id);
        if (impl.started_solve)
            platform::srand(impl.started_solve->seed);
        return make_campaign_mini_game(system, type, id, std::move(played), std::move(to_campaign));
    });
    // The scripted input plays each screen alone, as the solves were recorded: the tutorial's
    // lessons are the tutor's own tests' concern.
    corvel::application_config().set("debug/@tutor_disable", true);
    (void)corvel::application_config().load_values();
    platform::srand(options.seed);  // the same objects in the same places at every run
    tick();
}

CampaignPlay::~CampaignPlay()
{
    Impl& impl = *m_impl;
    impl.manager.reset();
    corvel::application_config().set("debug/@tutor_disable", false);
    (void)corvel::application_config().load_values();
    if (impl.controller)
        impl.controller->clear_screens();
    impl.map.reset();
    impl.system.reset();
    impl.player.reset();
    impl.screen.reset();
    // The skins go before the resources they hold.
    corvel::Skin::destroy_instance();
    corvel::Skin::destroy_second_instance();
    impl.resources.reset();
}

CampaignManager& CampaignPlay::manager() { return *m_impl->manager; }
core::Session& CampaignPlay::session() { return m_impl->player->session(); }
core::CampaignProgressBase& CampaignPlay::progress() { return *m_impl->manager->campaign_progress(); }
ScreenSystem& CampaignPlay::system() { return *m_impl->system; }
const fs::path& CampaignPlay::folder() const { return m_impl->folder->folder(); }
const std::string& CampaignPlay::user_folder() const { return m_impl->player->user_folder(); }
const std::vector<std::string>& CampaignPlay::shown() const { return m_impl->shown; }
const std::vector<std::string>& CampaignPlay::solved_mini_games() const { return m_impl->solved_mini_games; }
const std::shared_ptr<Tulo::MemoryImage>& CampaignPlay::dialogue_picture() const { return m_impl->dialogue_picture; }
const std::shared_ptr<Tulo::MemoryImage>& CampaignPlay::comic_picture() const { return m_impl->comic_picture; }

std::string CampaignPlay::top_kind() const
{
    const screens::Screen* top = m_impl->system->top_screen();
    if (!top)
        return "";
    if (top == m_impl->map.get())
        return "map";
    if (dynamic_cast<const dusk_grove::QuestDialogScreen*>(top))
        return "dialogue";
    if (dynamic_cast<const dusk_grove::ScenarioActionScreen*>(top))
        return "scenario";
    if (dynamic_cast<const ComicsScreen*>(top))
        return "comic";
    if (dynamic_cast<const AnimationA3D_Screen*>(top))
        return "cut-scene";
    if (dynamic_cast<const GameScreen*>(top))
        return "level";
    if (dynamic_cast<const CampaignPlayFailedBox*>(top))
        return "mission failed";
    if (dynamic_cast<const MiniGameScreen*>(top))
        return "mini-game";
    if (dynamic_cast<const MiniGameCompleteScreen*>(top))
        return "mini-game complete";
    return "other";
}

void CampaignPlay::tick()
{
    m_impl->system->tick();
    const std::string kind = top_kind();
    if (m_impl->shown.empty() || m_impl->shown.back() != kind)
        m_impl->shown.push_back(kind);
}

void CampaignPlay::press_key(int key)
{
    for (const auto kind : {Tulo::InputKind::key_down, Tulo::InputKind::key_up}) {
        Tulo::InputEvent input;
        input.kind = kind;
        input.key = static_cast<std::uint32_t>(key);
        m_impl->system->on_input(input);
    }
    tick();
}

std::unique_ptr<Tulo::MemoryImage> CampaignPlay::draw_top() const
{
    auto picture = std::make_unique<Tulo::MemoryImage>(nullptr);
    picture->SetSize(campaign_play_width, campaign_play_height);
    Tulo::Graphics g(picture.get());
    if (auto* top = dynamic_cast<corvel::BasicScreen*>(m_impl->system->top_screen()))
        top->control().draw_at(&g, 0, 0);
    return picture;
}

namespace {

// The button of a person's tooltip on the level, while one is shown.
corvel::ImageTextPushButton* person_tooltip_button(GameDesktop& desktop)
{
    for (const auto& renderer : desktop.renderers())
        if (const auto* person = dynamic_cast<const PersonRenderer*>(renderer.get()))
            if (const auto& tooltip = person->tooltip(); tooltip && tooltip->parent())
                return &tooltip->button();
    return nullptr;
}

}  // namespace

bool CampaignPlay::play_top(bool fail_level)
{
    Impl& impl = *m_impl;
    screens::Screen* const screen = impl.system->top_screen();
    const std::string kind = top_kind();
    // A level is played until its failed box has gone too, a mini-game until its complete box has.
    auto playing = [&] {
        const screens::Screen* top = impl.system->top_screen();
        return top == screen || (kind == "level" && dynamic_cast<const CampaignPlayFailedBox*>(top)) ||
               (kind == "mini-game" && dynamic_cast<const MiniGameCompleteScreen*>(top));
    };
    if (kind == "mini-game") {
        // The solve starts at once, as it was recorded on a host that had just come up.
        auto& host = static_cast<MiniGameScreen&>(*screen);
        if (!host.completion_started()) {
            const auto& solve = impl.started_solve;
            if (!solve || solve->type != host.type())
                return false;
            MiniGameHostScript script(*impl.system, host, static_cast<int>(impl.system->tick_time()),
                                      [this] { tick(); });
            std::string error;
            if (!script.run(minigames::testing::read_script(solve->script), error))
                throw Exception(("the solve of \"" + solve->id + "\": " + error).c_str());
            script.frames(solve->frames);
            impl.solved_mini_games.push_back(solve->id);
            impl.started_solve.reset();
        }
    }
    for (int t = 0; kind != "mini-game" && t < campaign_play_settle_ticks && playing(); ++t)
        tick();
    std::set<std::string> answered;  // the dialogue's questions answered once
    // Steps of scripted input, each followed by the update steps it needs; a screen that has not
    // left after all of them is stuck.
    for (int step = 0; step < 2000 && playing(); ++step) {
        if (kind == "dialogue") {
            auto& dialogue = static_cast<dusk_grove::QuestDialogScreen&>(*screen);
            dusk_grove::QuestDialogScreen::DialogPage& page = dialogue.shown_page();
            std::vector<const corvel::Control*> offered;
            for (const auto& button : page.item_buttons())
                if (shown_and_enabled(*button))
                    offered.push_back(button.get());
            if (offered.size() > 1 && !impl.dialogue_picture)
                impl.dialogue_picture = draw_top();
            // A question's first answer (a nested dialogue in the demo), its last one when the
            // question comes back after a nested dialogue; else the next phrase, else the last
            // phrase's ok.
            if (offered.size() > 1)
                testing::click(*impl.system, answered.insert(dialogue.current_text_key()).second ? *offered.front()
                                                                                                  : *offered.back());
            else if (!offered.empty() && !shown_and_enabled(page.next_button()))
                testing::click(*impl.system, *offered.front());
            else if (shown_and_enabled(page.next_button()))
                testing::click(*impl.system, page.next_button());
        } else if (kind == "scenario") {
            // Its fade-in steps by the shell's clock, which the stand-in application lacks: the
            // fade never ends and holds the screen's input back, so its button is pressed itself.
            static_cast<dusk_grove::ScenarioActionScreen&>(*screen).page().next_button().set_pressed(true);
        } else if (kind == "comic") {
            auto& comic = static_cast<ComicsScreen&>(*screen);
            if (comic.state() == ComicsScreen::placed && !impl.comic_picture)
                impl.comic_picture = draw_top();
            testing::click(*impl.system, comic.next_button());
        } else if (kind == "level") {
            GameDesktop& desktop = static_cast<GameScreen&>(*screen).desktop();
            logic::Game* game = desktop.game();
            // Objects take their places on screen as they are drawn.
            Tulo::Graphics frame(&impl.screen->frame());
            static_cast<GameScreen&>(*screen).control().draw_at(&frame, 0, 0);
            if (corvel::ImageTextPushButton* person = person_tooltip_button(desktop)) {
                // A person's tooltip holds the level until its button is pressed; the stand-in
                // skins give the button no size to click, so it is pressed itself.
                person->set_pressed(true);
                person->release();
            } else if (desktop.level_started() && game && game->mission() &&
                       game->mission()->state() == logic::Mission::State::in_progress) {
                if (fail_level) {
                    game->mission()->fail();
                } else if (const auto target = find_wanted_point(desktop, impl.last_found, campaign_play_width,
                                                                 campaign_play_height)) {
                    impl.last_found = target->obj;
                    desktop.set_mouse_position(target->point);
                    tick();
                    desktop.click();
                } else if (game->tasks_list()) {
                    // Nothing wanted shows: the task list's entries rest, so it gives its next ones.
                    game->tasks_list()->invalidate_output_group_0();
                }
            }
            if (auto* box = dynamic_cast<CampaignPlayFailedBox*>(impl.system->top_screen()))
                box->answer(0);  // "/restart": the failed box and the play screen go
        } else if (kind == "mini-game" || kind == "mini-game complete") {
            if (auto* box = dynamic_cast<MiniGameCompleteScreen*>(impl.system->top_screen()))
                testing::click(*impl.system, *box->button("/continue"));
        }
        // The cut-scene plays to its end by itself.
        tick();
    }
    return !playing();
}

}  // namespace kovra::game::gui::demo
