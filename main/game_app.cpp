#include "main/game_app.h"

#include "main/first_screens.h"
#include "main/level_start.h"
#include "main/screen_kinds.h"

#include "gui/desktop/game_desktop.h"
#include "gui/interface/current_cursor_position.h"
#include "gui/interface/skin_queries_of.h"
#include "gui/menus/confirm_close_game_screen.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/play/game_screen.h"
#include "gui/session/data_path.h"
#include "gui/session/loading_screen.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"

#include "core/actions/game_action_id.h"
#include "core/actions/game_actions.h"
#include "core/session/session.h"
#include "core/session/session_stats.h"
#include "core/skin/skin_attributes.h"
#include "core/skin/skin_images.h"
#include "core/skin/skin_values.h"
#include "logic/game/game.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/settings/skin_queries.h"

#include "corvel/layout_editor/corvel_visual_holders_manager.h"
#include "corvel/skins/path_manager.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "corvel/utils/app_host.h"

#include "framework/app/loop_pause.h"
#include "framework/widgets/widget_manager.h"
#include "framework/util/application_data_folder.h"
#include "framework/display/display_interface.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/raster/rasterizer_table.h"
#include "framework/surface/dd_image.h"

#include "base/config/config_store.h"
#include "base/config/config_value.h"
#include "base/files/file_operations.h"
#include "base/log/log.h"
#include "base/files/pak_interface.h"
#include "base/properties/corvel_property_manager.h"
#include "base/properties/property_manager_registry.h"
#include "base/log/report.h"

#include <algorithm>
#include <cstdio>

namespace kovra::game {

namespace {

const corvel::ConfigValueReadOnly<std::string> data_path_setting("data/@path", "Data/");
const corvel::ConfigValueReadOnly<std::string> music_playlist_setting("data/@music_playlist",
                                                                      "Data/Music/playlist.txt");
const corvel::ConfigValueReadOnly<float> music_fadein_speed("music/@fadein_speed", 0.01f);
const corvel::ConfigValueReadOnly<float> music_fadeout_speed("music/@fadeout_speed", 0.01f);
const corvel::ConfigValueReadOnly<int> design_width("screen/@lx", 1024);
const corvel::ConfigValueReadOnly<int> design_height("screen/@ly", 768);
const corvel::UserConfigValueReadOnly<bool> full_screen("screen/@full_screen", true);
const corvel::UserConfigValue<bool> acceleration_3d("screen/@acceleration_3d", true);
const corvel::UserConfigValueReadOnly<bool> custom_cursors("screen/@custom_cursors", true);
const corvel::UserConfigValueReadOnly<int> sound_volume("sound/@volume", 30);
const corvel::UserConfigValueReadOnly<int> music_volume("music/@volume", 50);

constexpr const char* kCompany = "Kovratown4";
// The level the main menu's "Play level" button starts.

// A start-up file the game cannot do without: its absence ends the start-up naming it. It is
// read through the pack files, so one in "main.pak" counts as well as one on the disk.
void require_file(const std::string& path, const char* function, int line)
{
    if (!pak_interface().file_exists(path.c_str())) {
        const std::string message = "Cannot open " + path;
        throw_runtime_error({".\\main\\GameApp", line, function}, message.c_str());
    }
}

}  // namespace

GameApp::GameApp(platform::Services& services, platform::DisplayServices* display, const GameAppOptions& options)
    : corvel::App(services), m_options(options), m_stopwatch_source(*services.clock), m_cursor_system(*this)
{
    DisplayModes().UseDisplayDevices(display);
    Product().mCompanyName = kCompany;
    Product().mProductName = ProductFiles::name;
    Product().mProductVersion = ProductFiles::version;
    Product().mRegistryKey = Product().mCompanyName + "\\" + Product().mProductName;
    Timing().LockUpdatesToRefresh();
    DisplayModes().LetThe3DTestDecide();
    Window().SizeDrawingArea(1024, 768);
    Product().mCommandLineRead = true;      // the entry hands over the options it understood
    // One run per user folder in every mode: two runs on one folder would each write the
    // player files whole, and the one ending last would drop what the other saved.
    Product().mSingleInstance = true;
    // Before anything is read or written, the log included: the profiles read below are this
    // run's own, and a start that is refused leaves the running one's files as they are.
    LockDataFolder();
    // Every box of the program reaches the player through the application; none waits where
    // nobody can answer it.
    if (options.headless || options.scripted)
        RunState().RunUnattended();
    Dialogs().TakeOverMessageBoxes();
    const std::string& publisher = publisher_folder();
    Tulo::SetUserDataSubFolder("/" + Product().mCompanyName + "/" + Product().mProductName + "/" + publisher + "/");
    corvel::PathManager::set_product_folder(Product().mCompanyName + "/" + Product().mProductName + "/" + publisher);
    set_config_name("config");
    m_profiles.load(Tulo::GetUserDataFolder() + core::kProfilesFileName);
}

GameApp::~GameApp()
{
    Loading().StopCursorThread();
    write_stats();
    m_playlist.stop();
    // The screens take their widgets out of the tree as they go, before their system.
    if (GetWidgetManager())
        GetWidgetManager()->SetDrawOverPass(nullptr);
    m_screen_system.reset();
    core::set_main_skin_attributes(nullptr);
    core::set_common_skin_attributes(nullptr);
    core::set_common_skin_values(nullptr);
    core::set_skin_images(nullptr);
    logic::set_skin_queries(nullptr);
    m_skin_faces.reset();
    if (m_skins_built) {
        corvel::Skin::destroy_instance();
        corvel::Skin::destroy_second_instance();
    }
}

void GameApp::Initialise()
{
    Window().SizeDrawingArea(1024, 768);
    corvel::App::Initialise();
    if (RunState().Shutdown())
        return;
    if (m_screen_system && !m_screen_system->is_3d_available())
        corvel::user_config().set(acceleration_3d.key(), false);
    const bool use_3d = corvel::user_config().get(acceleration_3d.key(), false);
    // A run without a display has no full screen to switch to.
    SwitchScreen(!full_screen.value() || m_options.headless, use_3d, false);
    start_game_layer();
    if (const auto mode = play_mode_name(m_options.play_mode))
        prefer_play_mode(*mode);
}

void GameApp::play_level(const std::string& level)
{
    if (!m_screen_system)
        return;
    if (auto problem = level_mode_problem(level, m_options.play_mode)) {
        error_log << *problem << std::endl;
        m_start_problem = std::move(*problem);
        return;
    }
    if (const auto screen = start_demo_level(*m_screen_system, level)) {
        screen->set_on_level_end([level] { info_log << "level \"" << level << "\" ended" << std::endl; });
        m_shown.push_back("level " + level);
    }
}

void GameApp::MakeMainWindow()
{
    corvel::App::MakeMainWindow();
    if (m_icon && Window().MainWindow() != platform::no_window)
        (void)mServices.windows->set_window_icon(Window().MainWindow(), m_icon->GetBits(), m_icon->GetWidth(), m_icon->GetHeight());
}

void GameApp::set_window_icon()
{
    const std::string file = data_file_path("icon.png");
    m_icon = Resources().LoadImageFile(file);
    if (!m_icon) {
        warning_log << "the window has no icon: \"" << file << "\" cannot be read" << std::endl;
        return;
    }
    if (Window().MainWindow() != platform::no_window)
        (void)mServices.windows->set_window_icon(Window().MainWindow(), m_icon->GetBits(), m_icon->GetWidth(), m_icon->GetHeight());
}

void GameApp::drop_text_spot_entries()
{
    corvel::PropertyManagerRegistry* registry = corvel::property_managers();
    const auto language = registry ? registry->find(corvel::lang_property_manager_id) : nullptr;
    corvel::Skin* common = corvel::Skin::second_instance();
    std::string prefix;
    if (!language || !common || !common->try_string_value("menu/textspotprop_path", "value", prefix) || prefix.empty())
        return;
    std::vector<std::string> spots;
    for (const auto& [id, set] : language->sets())
        if (id.starts_with(prefix))
            spots.push_back(id);
    for (const std::string& id : spots)
        language->remove(id);
}

void GameApp::log_in_some_player()
{
    core::Session* current = session();
    if (!current)
        return;
    const std::shared_ptr<core::Profile> player = ensure_player(*current);
    if (current->profile() != player)
        current->select_profile(player);
}

void GameApp::start_game_layer()
{
    set_data_path(data_path_setting.value());
    const std::string language = m_options.language.empty() ? language_id() : m_options.language;
    // Opened by name only for the layout editor, which writes its edits back. Otherwise they are
    // loaded without their names: the sets note every value read with its default, and saving
    // them back would rewrite the data at every run and shadow later edits of the skins.
    if (corvel::PropertyManagerRegistry* properties = corvel::property_managers()) {
        const bool layout_editor = corvel::CorvelVisualHoldersManager::instance() != nullptr;
        const auto open = [&](const char* id, const std::string& file) {
            if (layout_editor)
                properties->add(id, file);
            else
                properties->add(id, "")->load(file);
        };
        open(corvel::lang_property_manager_id, data_file_path("properties_" + language + ".xml"));
        open(corvel::common_property_manager_id, data_file_path("properties.xml"));
    }

    const std::string skin_file = data_file_path("skin_" + language + ".xml");
    const std::string texts_file = data_file_path(language + ".xml");
    const std::string resources_file = data_file_path("resources.xml");
    const std::string common_skin_file = data_file_path("common_skin.xml");
    for (const std::string* file : {&skin_file, &texts_file, &resources_file, &common_skin_file})
        require_file(*file, "kovra::game::GameApp::init", __LINE__);
    corvel::Skin::set_skin_path(skin_file);
    corvel::Skin::set_data_folder(data_path());
    corvel::Skin::set_language(language);
    corvel::Skin::set_texts_path(texts_file);
    corvel::Skin::set_resources_path(resources_file);
    corvel::Skin::set_screen_dimensions(design_width.value(), design_height.value());
    corvel::Skin::create_instance(corvel::App::resource_manager());
    m_skins_built = true;
    // Whatever a damaged manifest declares after its damage is missing: fonts and pictures the
    // screens need. The start ends, naming the file, as for a start-up file that is missing.
    if (const std::string& problem = corvel::Skin::instance()->manifest_problem(); !problem.empty()) {
        const std::string message = "Damaged resource manifest: " + problem;
        throw_runtime_error({".\\main\\GameApp", __LINE__, "kovra::game::GameApp::init"}, message.c_str());
    }
    corvel::Skin::instance()->load_resources("Init");
    corvel::Skin::set_common_skin_path(common_skin_file);
    corvel::Skin::create_second_instance(corvel::App::resource_manager());
    // The game data core and the game rules read the skins through these faces.
    m_skin_faces = std::make_unique<SkinFaces>(*corvel::Skin::instance(), *corvel::Skin::second_instance());
    core::set_main_skin_attributes(&m_skin_faces->main);
    core::set_common_skin_attributes(&m_skin_faces->common);
    core::set_common_skin_values(&m_skin_faces->common_values);
    core::set_skin_images(&m_skin_faces->images);
    logic::set_skin_queries(std::make_shared<gui::SkinQueriesOf>(*corvel::Skin::instance()));

    post_action(core::GameActionId::skins_loaded);
    if (core::Session* s = session())
        if (core::ObjsDataReader* reader = s->objs_data_reader())
            reader->read_common_objs(true);

    if (m_screen_system) {
        m_screen_system->set_cursor_kind(0);
        gui::set_cursor_input(&m_screen_system->input());
    }
    SetCustomCursorsEnabled(false);
    SoundLevels().SetSfxLevel(sound_volume.value() / 100.0);
    SoundLevels().SetMusicLevel(music_volume.value() / 100.0);
    m_playlist.set_fade_in_speed(music_fadein_speed.value());
    m_playlist.set_fade_out_speed(music_fadeout_speed.value());
    play_playlist(music_playlist_setting.value(), false);
    Tulo::InitRasterizerTable();

    TitleWindow(corvel::Skin::instance()->text("menu/window_name"));
    m_started = true;
}

screens::ScreenSystem* GameApp::create_screen_system()
{
    m_screen_system.reset();
    m_screen_system = std::make_unique<gui::ScreenSystem>(GetWidgetManager(), corvel::App::resource_manager(),
                                                          &m_profiles, this);
    // The game's own cursor is the last thing of every pass, so a frame drawn where it changed
    // takes it away from where it was.
    GetWidgetManager()->SetDrawOverPass([this](Tulo::Graphics& g) {
        if (m_screen_system)
            m_screen_system->cursor_manager().draw(g);
    });
    if (auto* single = dynamic_cast<gui::SingleSessionController*>(m_screen_system->session_controller().get())) {
        FirstScreenHooks hooks;
        hooks.noted = [this](const std::string& what) { m_shown.push_back(what); };
        hooks.menu_made = [this](screens::Screen& menu) {
            m_main_menu = &menu;
            // A level or mini-game asked for on the command line is played by a player the menu
            // need not ask for.
            if (!m_options.level.empty() || !m_options.mini_game.empty())
                log_in_some_player();
        };
        single->set_first_screens(first_screens(*this, std::move(hooks)));
    }
    read_stats();
    return m_screen_system.get();
}

core::Session* GameApp::session() const
{
    if (!m_screen_system || !m_screen_system->session_controller())
        return nullptr;
    return m_screen_system->session_controller()->session();
}

void GameApp::post_action(core::GameActionId id)
{
    if (core::Session* s = session())
        s->game_actions().post_action(id);
}

const gui::StopwatchSource& GameApp::stopwatch_source() const
{
    if (Demo().PlayingDemo() || Demo().RecordingDemo())
        return m_step_stopwatch_source;
    return m_stopwatch_source;
}

std::uint32_t GameApp::StepStopwatchSource::tick_count() const
{
    return static_cast<std::uint32_t>(m_app.step_count() * m_app.time());
}

std::string GameApp::stats_file_path() { return Tulo::GetUserDataFolder() + core::kStatsFileName; }

void GameApp::read_stats()
{
    core::Session* s = session();
    if (!s)
        return;
    m_stats_file = std::make_unique<core::StatsFile>(stats_file_path());
    // Read into new statistics, handed to the session only when read whole; the file keeps a
    // damaged copy aside, and one it could not read is left in place and never written over.
    core::SessionStats read;
    if (m_stats_file->load(read))
        s->stats() = std::move(read);
}

void GameApp::write_stats()
{
    core::Session* s = session();
    if (!s || !m_started || !m_stats_file)
        return;
    // Written to a temporary file that replaces the old one only when complete; a refusal is
    // logged by the file.
    (void)m_stats_file->save(s->stats());
}

bool GameApp::is_finished()
{
    if (m_options.frames > 0 && step_count() >= m_options.frames)
        return true;
    // Nobody can go on from where a played demo ends.
    if (RunState().Unattended() && Demo().DemoPlaybackOver())
        return true;
    if (m_exit_requested || !m_start_problem.empty())
        return true;
    if (!m_screen_system || !m_screen_system->has_started() || !m_screen_system->is_empty())
        return false;
    return !m_screen_system->has_pending_commands();
}

bool GameApp::can_close()
{
    if (!m_screen_system)
        return true;
    screens::Screen* top = m_screen_system->top_screen();
    if (dynamic_cast<gui::LoadingScreen*>(top))
        return true;
    if (dynamic_cast<gui::ConfirmCloseGameScreen*>(top))
        return false;
    // The box pops itself on either answer.
    auto question = std::make_shared<gui::ConfirmCloseGameScreen>(m_screen_system.get());
    question->set_callback([this] { do_exit(); });
    // The level stands still while the question is asked; declining lets it run on.
    if (auto* play = dynamic_cast<gui::GameScreen*>(top)) {
        logic::Game& game = *play->desktop().game();
        game.pause();
        question->set_cancel_callback([&game] { game.resume(); });
    }
    if (const auto& controller = m_screen_system->session_controller())
        controller->push_modal_screen(question);
    m_shown.push_back("close question");
    return false;
}

void GameApp::do_exit()
{
    info_log << "GameApp::do_exit()" << std::endl;
    m_exit_requested = true;
    post_action(core::GameActionId::game_screen_closing);
    post_action(core::GameActionId::program_exits);
}

bool GameApp::ProcessStep()
{
    const bool result = corvel::App::ProcessStep();
    m_playlist.update();
    // The level asked for on the command line starts once the main menu is on top.
    if (!m_options.level.empty() && !m_asked_level_started && m_main_menu && m_screen_system &&
        m_screen_system->top_screen() == m_main_menu && !m_screen_system->has_pending_commands()) {
        m_asked_level_started = true;
        play_level(m_options.level);
    }
    start_asked_mini_game();
    note_top_screen();
    while (m_next_shot < m_options.shots.size() && step_count() >= m_options.shots[m_next_shot].first) {
        const std::string& path = m_options.shots[m_next_shot++].second;
        if (!DisplayModes().SaveScreenPng(path))
            m_failed_shots.push_back(path);
    }
    mServices.clock->sleep_ms(m_low_cpu_mode ? 10 : 0);
    return result;
}

void GameApp::note_top_screen()
{
    const screens::Screen* top = m_screen_system ? m_screen_system->top_screen() : nullptr;
    if (!top)
        return;
    const std::string kind = shown_screen_kind(*top);
    if (kind.empty() ||
        std::any_of(m_shown.begin(), m_shown.end(), [&kind](const std::string& listed) { return names_kind(listed, kind); }))
        return;
    m_shown.push_back(kind);
}

void GameApp::start_asked_mini_game()
{
    // Once the main menu is up and settled, as a level action would start it over the menus.
    if (m_options.mini_game.empty() || m_mini_game_started || !m_screen_system ||
        std::none_of(m_shown.begin(), m_shown.end(), [](const std::string& what) { return what.starts_with("main menu"); }) ||
        m_screen_system->has_pending_commands() || !m_screen_system->top_screen())
        return;
    m_mini_game_started = true;
    const gui::MiniGameName name = gui::resolve_mini_game_name(*m_screen_system, m_options.mini_game);
    if (name.type.empty()) {
        error_log << "--minigame " << m_options.mini_game
                  << ": no level action runs that mini-game; name it as TYPE:ID" << std::endl;
        return;
    }
    const std::string what = name.type + ":" + name.id;
    if (gui::start_mini_game(*m_screen_system, name.type, name.id, [this, what] { m_shown.push_back("mini-game " + what + " complete"); }))
        m_shown.push_back("mini-game " + what);
}

bool GameApp::PumpStep(bool* updated)
{
    bool did_update = false;
    const Tulo::StepState before = Timing().Step();
    const std::int32_t draws = Timing().DrawCount();
    const bool result = corvel::App::PumpStep(&did_update);
    if (updated)
        *updated = did_update;
    // Between passes the loop sleeps until the next update is due, when the timed step said how
    // long that is: a pass a millisecond costs a core a tenth of its time in waking alone.
    Tulo::PassWork work = Tulo::PassWork::idle;
    if (did_update)
        work = Tulo::PassWork::updated;
    else if ((before == Tulo::StepState::done || before == Tulo::StepState::pump) && Timing().Step() == Tulo::StepState::update)
        work = Tulo::PassWork::pumped;  // all input taken: the update check follows
    else if (before == Tulo::StepState::finishing_update)
        work = Tulo::PassWork::finished_update;
    else if (Timing().DrawCount() != draws)
        work = Tulo::PassWork::drew;
    const std::uint32_t pause = Tulo::PauseAfterPass(mServices.clock->real_time(), work, Timing().TakeIdleWait());
    if (pause > 0)
        mServices.clock->sleep_ms(pause);
    return result;
}

void GameApp::PresentFrame(const Tulo::Rect* area)
{
    corvel::App::PresentFrame(area);
    ++m_frames_presented;
}

// Both said on the error output only: the log is the running instance's, and a start that ends
// here writes nothing at all.
void GameApp::ExitIfRunningTwice()
{
    if (!Product().mSingleInstance)
        return;
    std::fprintf(stderr, "kovra: another %s is running with the data folder \"%s\"; this start ends\n",
                 Product().mProductName.c_str(), ProductDataFolder().c_str());
    ExitNow(Tulo::kExitRunningTwice);
}

void GameApp::ExitIfUnlockable(const std::string& why)
{
    std::fprintf(stderr, "kovra: the data folder \"%s\" cannot be locked against a second run: %s; this start ends\n",
                 ProductDataFolder().c_str(), why.c_str());
    ExitNow(Tulo::kExitUnlockable);
}

void GameApp::OnGainFocus()
{
    corvel::App::OnGainFocus();
    if (m_screen_system)
        m_screen_system->clear_inactive();
}

void GameApp::OnLoseFocus()
{
    corvel::App::OnLoseFocus();
    if (m_screen_system)
        m_screen_system->set_inactive();
}

Tulo::DDInterface* GameApp::display() { return app_host()->display(); }

std::optional<math::Point2i> GameApp::pointer_in_client() const
{
    if (Window().MainWindow() == platform::no_window)
        return std::nullopt;
    int x = 0;
    int y = 0;
    if (!mServices.windows->cursor_position(x, y))
        return std::nullopt;
    const platform::ScreenRect client = mServices.windows->client_rect_on_screen(Window().MainWindow());
    return math::Point2i{x - client.left, y - client.top};
}

std::optional<math::Dimensions2i> GameApp::client_size() const
{
    if (Window().MainWindow() == platform::no_window)
        return std::nullopt;
    const platform::ScreenRect client = mServices.windows->client_rect_on_screen(Window().MainWindow());
    return math::Dimensions2i{client.width(), client.height()};
}

void GameApp::sleep_ms(std::uint32_t ms) { mServices.clock->sleep_ms(ms); }

void GameApp::play_playlist(const std::string& file_name, bool random)
{
    bool loaded = false;
    if (file_name != m_playlist.file_name()) {
        m_playlist.stop();
        loaded = m_playlist.load(file_name);
        if (!loaded)
            warning_log << "music list \"" << file_name << "\" cannot be read: no music" << std::endl;
    }
    const std::uint32_t order = random ? corvel::MusicPlaylist::random_order : corvel::MusicPlaylist::in_file_order;
    if (m_playlist.order() != order)
        m_playlist.set_order(order);
    if (loaded)
        m_playlist.play();
}

void GameApp::stop_music() { m_playlist.stop(); }

void GameApp::play_sound_variant(const std::string& name) { (void)corvel::play_sound_variant(&SoundLevels(), name, false); }

void GameApp::on_resources_loaded()
{
    m_shown.push_back("loading");
    if (m_screen_system) {
        CursorManager& cursors = m_screen_system->cursor_manager();
        cursors.reload();
        cursors.set_custom(true);
    }
    SetCustomCursorsEnabled(custom_cursors.value());
    if (core::Session* s = session())
        if (s->best_results(1).empty())
            s->fill_default_best_results();
}

}  // namespace kovra::game
