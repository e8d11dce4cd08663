/*
 * Plays a level without a window by being both the host the desktop calls back and the driver that
 * feeds it input. The LevelPlay constructor lays out the folder, applies the configuration, logs a
 * player in, builds the desktop and prepares the level, each step resting on earlier ones. After
 * that, script lines become mouse, key and hint calls, with frames run between them that update
 * the desktop and redraw the headless screen. Host calls and desktop callbacks that would open
 * screens or play sounds leave a line in a shared journal instead, from which a caller can tell
 * what happened.
 */
#include "gui/tools/level_play.h"

#include "logic/testing/level_files.h"
#include "base/config/config_store.h"
#include "base/exception.h"
#include "base/log/log.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "framework/image/graphics.h"
#include "framework/image/png_writer.h"
#include "framework/surface/dd_image.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level/level_files.h"
#include "gui/level_editor/desktop_level_editor.h"
#include "gui/tools/demo_level_folder.h"
#include "gui/tools/headless_screen.h"
#include "gui/tools/level_scene.h"
#include "gui/view/obj_renderer.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/session_game_actions.h"
#include "logic/game/game.h"
#include "logic/geometry/shape.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/tasks/tasks_list.h"
#include "platform/random.h"

#include <algorithm>
#include <istream>
#include <sstream>

namespace kovra::game::gui::demo {

namespace fs = std::filesystem;

LevelPlayOptions default_level_play_options()
{
    const LevelSceneOptions scene = default_level_scene_options();
    LevelPlayOptions options;
    options.source_data = scene.source_data;
    options.built_data = scene.built_data;
    return options;
}

// The session is declared last and so destroyed first, before the profiles it was built with.
struct DemoPlayerSession::Impl {
    std::string user_folder;
    core::Profiles profiles;
    std::unique_ptr<core::SingleSession> session;
};

DemoPlayerSession::DemoPlayerSession(const fs::path& folder, const std::string& player) : m_impl(std::make_unique<Impl>())
{
    Impl& impl = *m_impl;
    // The separator matters: "saves" and the profiles file name are appended to this string
    // directly.
    impl.user_folder = (folder / "home").string() + "/";
    fs::create_directories(impl.user_folder + "saves");
    impl.profiles.load(impl.user_folder + core::kProfilesFileName);
    auto actions = std::make_unique<logic::SessionGameActions>();
    // Taken before the actions move into the session. Moving a unique_ptr leaves its object where
    // it is, so the reference still holds when the action is sent below.
    logic::GamePacketSender& bus = actions->sender();
    auto reader = std::make_shared<core::ObjsDataReader>();
    reader->read_common_objs(false);
    impl.session = std::make_unique<core::SingleSession>(impl.profiles, impl.user_folder, std::move(actions), reader);
    logic::GameAction skins_loaded(logic::GameActionId::skins_loaded);
    bus.send(skins_loaded);
    auto profile = std::make_shared<core::Profile>(player);
    impl.profiles.add(profile);
    impl.session->select_profile(profile);
    // The campaign player, its progress or an open level may be missing; the profile then stays
    // selected and no level is started.
    if (const auto campaign_player = profile->property<core::CampaignPlayer>(); campaign_player && campaign_player->progress())
        if (const auto levels = campaign_player->progress()->available_levels(); !levels.empty())
            campaign_player->progress()->start_level(levels.front());
}

DemoPlayerSession::~DemoPlayerSession() = default;
core::Session& DemoPlayerSession::session() { return *m_impl->session; }
const std::string& DemoPlayerSession::user_folder() const { return m_impl->user_folder; }

struct LevelPlay::Impl {
    LevelPlayOptions options;
    std::unique_ptr<DemoLevelFolder> folder;
    std::unique_ptr<HeadlessScreen> screen;
    std::unique_ptr<DemoPlayerSession> player;
    std::unique_ptr<GameDesktop> desktop;
    PlayJournal journal;
    bool started = false;
    const logic::MaterialObj* last_found = nullptr;  // compared, never used
};

LevelPlay::LevelPlay(const LevelPlayOptions& options) : m_impl(std::make_unique<Impl>())
{
    Impl& impl = *m_impl;
    impl.options = options;
    impl.screen = std::make_unique<HeadlessScreen>(options.software);
    impl.folder = std::make_unique<DemoLevelFolder>(options.source_data, options.built_data, options.level);
    logic::testing::configure_level_play(options.play_mode);
    // The caller's values go in after the level's own setup, so that they win, and before the
    // desktop is built, since it may read them while it is constructed.
    if (!options.config.empty()) {
        corvel::ConfigStore& store = corvel::application_config();
        for (const auto& [key, value] : options.config)
            store.set(key, value);
        (void)store.load_values();
    }

    impl.player = std::make_unique<DemoPlayerSession>(impl.folder->folder(), options.player);

    LevelFiles level(options.level, options.level);
    // The desktop receives this host while its constructor still runs. Anything the host's
    // overrides read, such as the options, the screen and the player, therefore has to be in place
    // by now.
    impl.desktop = std::make_unique<GameDesktop>(nullptr, *this, std::move(level));
    impl.desktop->set_dimensions({HeadlessScreen::width, HeadlessScreen::height});
    // The hooks capture impl by reference. It lives on the heap until the desktop has been
    // destroyed, so the reference outlasts them.
    DesktopHooks hooks;
    // In place of the loading screen: the caches built at once, then play.
    hooks.show_loading = [&impl](const std::function<void()>& done) {
        impl.desktop->build_renderer_caches();
        done();
    };
    // Writes the results down where a dialog would show them, then leaves the level at once, as
    // nobody is there to close a dialog. A score_before of 120 gives the line "level complete
    // before 120".
    hooks.show_level_complete = [&impl](const LevelCompleteInfo& info) {
        impl.journal.push_back("level complete before " + std::to_string(info.score_before));
        for (const auto& [key, value] : info.rows)
            impl.journal.push_back("level complete row " + key + " " + std::to_string(value));
        impl.journal.push_back("level complete score " + std::to_string(info.level_score) + " place " +
                               std::to_string(info.place));
        impl.desktop->leave_level_after_complete();
    };
    impl.desktop->set_hooks(std::move(hooks));
    impl.desktop->set_on_level_complete([&impl] { impl.journal.push_back("level-complete callback"); });
    impl.desktop->set_on_mission_failed([&impl] { impl.journal.push_back("mission failed"); });
    impl.desktop->set_on_level_end([&impl] { impl.journal.push_back("level end"); });
    if (options.before_start)
        options.before_start(impl.folder->folder());
    // Seeded last, so that numbers drawn while the desktop was built or in before_start cannot
    // shift the sequence the level is prepared with.
    platform::srand(options.seed);  // the same objects in the same places at every run
    impl.started = impl.desktop->prepare_game();
}

LevelPlay::~LevelPlay()
{
    // The desktop goes first, while the player and the journal it can reach through this host
    // still exist. Plain member order would destroy the journal before it, as that is declared
    // later.
    m_impl->desktop.reset();
    m_impl->player.reset();
}

bool LevelPlay::started() const { return m_impl->started; }
GameDesktop& LevelPlay::desktop() { return *m_impl->desktop; }
const PlayJournal& LevelPlay::journal() const { return m_impl->journal; }
const std::string& LevelPlay::user_folder() const { return m_impl->player->user_folder(); }
const fs::path& LevelPlay::folder() const { return m_impl->folder->folder(); }

// The black fill keeps the previous frame from showing wherever the desktop paints nothing.
void LevelPlay::frame()
{
    GameDesktop& desktop = *m_impl->desktop;
    desktop.calculate();
    Tulo::Graphics g(&m_impl->screen->frame());
    g.SetColor(Tulo::Color(0, 0, 0));
    g.FillRect(0, 0, HeadlessScreen::width, HeadlessScreen::height);
    desktop.draw(&g);
}

std::optional<WantedPoint> find_wanted_point(GameDesktop& desktop, const logic::MaterialObj* last, int width, int height,
                                             const std::function<bool(logic::MaterialObj& obj)>& first)
{
    // Needs a desktop that already has its game, as the pointer is used without a check.
    logic::Game& game = *desktop.game();
    if (!game.tasks_list())
        return std::nullopt;
    std::vector<std::shared_ptr<logic::MaterialObj>> wanted;
    for (const auto& obj : game.objects())
        if (auto material = std::dynamic_pointer_cast<logic::MaterialObj>(obj);
            material && game.tasks_list()->is_takeable(*material))
            wanted.push_back(material);
    if (first)
        std::stable_partition(wanted.begin(), wanted.end(), [&](const auto& material) { return first(*material); });
    // This second pass outranks the first, and both keep the order within their groups. With A, B,
    // C wanted, C preferred and also clicked last, the first pass gives C, A, B and this one A, B,
    // C. A null last changes nothing.
    std::stable_partition(wanted.begin(), wanted.end(), [&](const auto& material) { return material.get() != last; });
    for (const auto& material : wanted) {
        auto renderer = std::dynamic_pointer_cast<ObjRenderer>(desktop.renderer_obj(*material));
        const auto shape = renderer ? renderer->shape() : nullptr;
        if (!shape)
            continue;
        // A point of the object's own pixels that no object in front covers.
        const math::Rect2f box = shape->bounding_box();
        // Samples every third pixel, starting one inside the box: a box from 10 to 20 is tried at
        // 11, 14 and 17. An object visible only between the samples counts as having no point.
        for (float y = box.top() + 1.0f; y < box.bottom(); y += 3.0f)
            for (float x = box.left() + 1.0f; x < box.right(); x += 3.0f) {
                if (x < 0 || y < 0 || x >= static_cast<float>(width) || y >= static_cast<float>(height))
                    continue;
                const math::Point2f p{x, y};
                if (!shape->contains(p))
                    continue;
                // Asks the game which object lies on top at the point. An expired or empty result
                // locks to null and so matches no candidate.
                const auto top = game.hash_rangers_map()
                                     .top_obj_at_point(game.windows(), game.planes(), game.objs_data_manager().get(), p)
                                     .lock();
                if (top == material)
                    return WantedPoint{{static_cast<int>(x), static_cast<int>(y)}, material.get()};
            }
    }
    return std::nullopt;
}

// Remembers the object before clicking it, so that the next call prefers another one. The click
// goes through run_line and thus includes the move and the frame before it.
bool LevelPlay::find()
{
    const auto found = find_wanted_point(*m_impl->desktop, m_impl->last_found, HeadlessScreen::width, HeadlessScreen::height);
    if (!found)
        return false;
    m_impl->last_found = found->obj;
    return run_line("click " + std::to_string(found->point.x()) + " " + std::to_string(found->point.y()));
}

bool LevelPlay::run_line(const std::string& line)
{
    Impl& impl = *m_impl;
    std::istringstream in(line);
    std::string command;
    // Extraction skips leading blanks, so an indented # line is a comment too.
    if (!(in >> command) || command[0] == '#')
        return true;
    GameDesktop& desktop = *impl.desktop;
    if (command == "wait") {
        int ms = 0;
        in >> ms;
        // Rounds up to whole ticks: 50 ms at a tick of 20 runs frames for t = 0, 20 and 40. A
        // missing number leaves 0 and runs none. tick_ms has to be above 0 for the loop to end.
        for (int t = 0; t < ms; t += static_cast<int>(impl.options.tick_ms))
            frame();
        return true;
    }
    if (command == "move" || command == "click") {
        int x = 0;
        int y = 0;
        if (!(in >> x >> y)) {
            impl.journal.push_back("bad line: " + line);
            return false;
        }
        // The frame lets the desktop take in the new mouse position before the button is pressed.
        // No frame follows the click here, so its effect is drawn with the next one.
        desktop.set_mouse_position({x, y});
        frame();
        if (command == "click")
            desktop.click();
        return true;
    }
    // Finding nothing is noted in the journal but is no failure, so a script carries on.
    if (command == "find") {
        if (!find())
            impl.journal.push_back("nothing to find");
        frame();
        return true;
    }
    if (command == "find_all") {
        // A long list shows its next entries once the shown ones rest, as the task list's
        // interface asks for them; a moment with nothing to find is waited out (up to 5 s).
        logic::Game& game = *desktop.game();
        // Counted in frames: 5000 / 20 gives 250 idle ones. The lower bound of 1 avoids a division
        // by zero.
        const int patience = 5000 / std::max(1, static_cast<int>(impl.options.tick_ms));
        int idle = 0;
        // The object count at the start caps the successful clicks, so the loop ends even if
        // clicks stop completing tasks. Each success also restarts the idle count.
        for (std::size_t n = game.objects().size(); n > 0 && idle < patience && !game.all_tasks_done();) {
            if (find()) {
                --n;
                idle = 0;
            } else {
                ++idle;
                if (game.tasks_list())
                    game.tasks_list()->invalidate_output_group_0();
            }
            frame();
        }
        frame();
        return true;
    }
    if (command == "key") {
        std::string code;
        in >> code;
        // Base 0 lets the prefix choose the notation: "27" and "0x1B" are the same key, while a
        // leading 0 alone means octal.
        const auto key = static_cast<std::uint32_t>(std::stoul(code, nullptr, 0));
        // Press and release both arrive before the next frame, so no update runs with the key
        // held.
        corvel::KeyPressEvent press(nullptr, key, false);
        (void)desktop.handle(press);
        corvel::KeyReleaseEvent release(nullptr, key);
        (void)desktop.handle(release);
        frame();
        return true;
    }
    if (command == "hint") {
        desktop.show_tip(desktop.game()->use_tip());
        frame();
        return true;
    }
    // The path ends at the first blank, so it cannot contain spaces. A failed save returns false
    // and stops a script, without a journal line.
    if (command == "shot") {
        std::string path;
        in >> path;
        return save_shot(path);
    }
    impl.journal.push_back("bad line: " + line);
    return false;
}

bool LevelPlay::run_script(std::istream& script)
{
    std::string line;
    while (std::getline(script, line))
        if (!run_line(line))
            return false;
    return true;
}

std::vector<std::uint32_t> LevelPlay::pixels() const { return m_impl->screen->pixels(); }

std::uint64_t LevelPlay::frame_hash() const
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint32_t pixel : pixels()) {
        // Mixes in a whole 32-bit pixel per step, so the result differs from a bytewise FNV-1a of
        // the same data. The multiplication is meant to wrap at 64 bits.
        hash ^= pixel;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool LevelPlay::save_shot(const std::string& path) const
{
    const auto data = pixels();
    // An empty frame fails before the writer is handed its pointer.
    return !data.empty() && Tulo::SavePng(path, data.data(), HeadlessScreen::width, HeadlessScreen::height);
}

core::Session& LevelPlay::session() { return m_impl->player->session(); }
std::uint32_t LevelPlay::tick_time_ms() const { return m_impl->options.tick_ms; }
bool LevelPlay::desktop_on_top() const { return true; }
// The request is only recorded; there is no stack of screens to pop from.
void LevelPlay::request_pop(int count) { m_impl->journal.push_back("pop " + std::to_string(count)); }
void LevelPlay::play_sound(const std::string& path) { m_impl->journal.push_back("sound " + path); }
bool LevelPlay::is_acceleration_3d() const { return !m_impl->options.software; }
Tulo::DDInterface* LevelPlay::display() const { return m_impl->screen->display(); }

std::unique_ptr<DesktopEditor> LevelPlay::make_level_editor(GameDesktop& desktop)
{
    return make_desktop_level_editor(desktop);
}
CursorManager* LevelPlay::cursor_manager() { return m_impl->options.cursors; }

void LevelPlay::show_system_cursor(bool visible)
{
    m_impl->journal.push_back(visible ? "system cursor shown" : "system cursor hidden");
}

// Replaces just this one hook and keeps the others, unlike set_hooks. The caches are built before
// done() is called, as that lets play begin. The captured desktop owns the hook, so the reference
// lives as long as it is needed there.
void load_at_once(GameDesktop& desktop)
{
    desktop.hooks().show_loading = [&desktop](const std::function<void()>& done) {
        desktop.build_renderer_caches();
        done();
    };
}

}  // namespace kovra::game::gui::demo
