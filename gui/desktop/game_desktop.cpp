/*
 * Runs one level on the play desktop, from construction through start, restart and saving to
 * teardown, and answers what the game, renderers and interface ask of it. State lives in Impl: the
 * game, the renderer list, weak references to ghosts, the lighting, the hooks and the level's
 * files. prepare_game resumes a save or starts fresh, then on_level_loading_complete enables the
 * desktop, directly or after the loading screen. As the game adds objects, on_obj_added gives them
 * renderers, and shape queries go back through that list. A save must be made before stop_game,
 * which clears both the game and the flag that permits saving.
 */
#include "gui/desktop/game_desktop.h"

#include "base/exception.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/player_file.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/results/results_manager.h"
#include "core/results/score_level_result.h"
#include "core/session/session.h"
#include "core/skin/skin_attributes.h"
#include "corvel/events/input.h"
#include "corvel/skins/skin_sounds.h"
#include "gui/app/cursor_manager.h"
#include "gui/desktop/desktop_config.h"
#include "gui/desktop/game_desktop_impl.h"
#include "gui/fouls/ghost_renderer.h"
#include "gui/level/restart_snapshot.h"
#include "gui/view/images_cache_worker.h"
#include "gui/view/obj_drawer_support.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/rain_presentation.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/actions/session_game_actions.h"
#include "logic/game/mission.h"
#include "logic/geometry/shape.h"
#include "logic/level/level_marking.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "platform/random.h"
#include "platform/text.h"
#include "gui/interface/text_spot_layout.h"
#include "gui/view/person_renderer.h"
#include "logic/persons/person.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

// Joins two draws into one seed: 1 and then 5 give (1 << 15) ^ 5 = 32773. The first draw has its
// own statement because the operands of ^ have no fixed order of evaluation.
std::uint32_t draw_game_seed()
{
    const auto high = static_cast<std::uint32_t>(platform::rand());
    return (high << 15) ^ static_cast<std::uint32_t>(platform::rand());
}

}  // namespace

// Runs while the desktop's m_impl is still null, so members handed owner here may keep the
// reference but must not call back into the desktop yet. The clock lambda reads the play time only
// when it is called.
GameDesktop::Impl::Impl(GameDesktop& owner, DesktopHost& host, LevelFiles level)
    : owner(owner), host(host), level(std::move(level)), game_seed(draw_game_seed()), creator(owner),
      second_cursor(owner), level_sounds([this] { return game.play_time(); }, corvel::sound_levels(host.app_host()))
{
    // Restarts the random sequence from game_seed, so later draws follow from that one number.
    platform::srand(game_seed);
}

// Null without a profile. The raw pointer keeps nothing alive: the local hold on the profile ends
// on return, so use the result at once and do not store it.
core::CampaignPlayer* GameDesktop::Impl::campaign_player() const
{
    const std::shared_ptr<core::Profile> profile = host.session().profile();
    return profile ? profile->property<core::CampaignPlayer>().get() : nullptr;
}

// A game without a mission counts as undefined, which save_level_if_running treats as nothing to
// save.
logic::Mission::State GameDesktop::Impl::mission_state() const
{
    return game.mission() ? game.mission()->state() : logic::Mission::State::undefined;
}

float GameDesktop::Impl::tick_seconds() const { return static_cast<float>(host.tick_time_ms()) / 1000.0f; }

// Without a bus the action is dropped silently. It goes by non-const reference, so a listener's
// changes, such as hold_press clearing proceed, are visible to the sender afterwards.
void GameDesktop::Impl::send(logic::GameAction& action)
{
    if (logic::GamePacketSender* bus = owner.action_bus())
        bus->send(action);
}

// Compares addresses, not contents: a copy of an action being posted is not recognised as own.
bool GameDesktop::Impl::is_own(const logic::GameAction& action) const
{
    return game.is_posting(action) ||
           std::find(own_posting.begin(), own_posting.end(), &action) != own_posting.end();
}

void GameDesktop::Impl::call(const std::function<void()>& callback, const char* name)
{
    // Calling an empty std::function would throw; a missing callback is logged instead and play
    // goes on.
    if (callback)
        callback();
    else
        error_log << "GameDesktop: no " << name << " callback is set" << std::endl;
}

GameDesktop::GameDesktop(corvel::Control* parent, DesktopHost& host, LevelFiles level)
    : m_impl(std::make_unique<Impl>(*this, host, std::move(level)))
{
    if (parent)
        parent->attach_to(this);
    // From here on m_impl is set, so what receives the desktop can use its methods. The lighting
    // must exist before the level's darkenings are loaded into it below.
    m_impl->lighting = std::make_unique<Lighting>(*this);
    m_impl->subscribe_shown_actions();
    m_impl->visuals.set_objs_data_reader(host.session().objs_data_reader());
    // The attribute is tested first so that a skin without it leaves fairy_enabled at its default.
    if (const core::SkinAttributes* skin = core::common_skin_attributes();
        skin && skin->attribute_exist("menu/game/fairies-manager", "enable"))
        m_impl->fairy_enabled = skin->bool_value("menu/game/fairies-manager", "enable");
    // Reads m_impl->level, since the constructor's own parameter has been moved from.
    if (m_impl->level.has_name())
        m_impl->lighting->load_level_lighting(darkening_file(m_impl->level));
    m_impl->blot.init(host.session().foul().foul_type(), &m_impl->blot_host, FoulBlot::desktop_skin_path);
    // The switch is read once, at construction. Without it level_editor stays null, which is why
    // its users test the pointer.
    if (desktop_config::cheating.value())
        m_impl->level_editor = host.make_level_editor(*this);
}

FoulBlot& GameDesktop::foul_blot() { return m_impl->blot; }

GameDesktop::~GameDesktop()
{
    // The order matters: the editor goes while the game and renderers it was given access to still
    // exist.
    m_impl->level_editor.reset();
    m_impl->drop_candle_tooltip();
    if (CursorManager* cursors = m_impl->host.cursor_manager())
        cursors->set_alpha(255);
    // Saving comes before stop_game, which resets the game and clears level_started; after it the
    // save would be skipped. Nothing is saved for a level without a name or while editor_mode is
    // 1.
    if (m_impl->level.has_name() && m_impl->game.editor_mode() != 1)
        save_level_if_running();
    stop_game();
    m_impl->renderers.clear();
    // This control was built with the desktop as its parent, so it is destroyed while the desktop
    // still stands.
    m_impl->interface_control.reset();
}

// Only swaps the files; the running game is untouched until prepare_game reads them.
void GameDesktop::set_level_files(LevelFiles level) { m_impl->level = std::move(level); }
EditorInterface* GameDesktop::editor() const { return m_impl->level_editor ? m_impl->level_editor->editor() : nullptr; }

EditorModule* GameDesktop::editor_module() const
{
    return m_impl->level_editor ? m_impl->level_editor->module() : nullptr;
}

void GameDesktop::toggle_editor_mode()
{
    if (m_impl->level_editor)
        m_impl->level_editor->toggle_mode();
}

void GameDesktop::override_cursor_kind(int kind) { m_impl->set_cursor_kind(kind); }

void GameDesktop::set_hooks(DesktopHooks hooks) { m_impl->hooks = std::move(hooks); }
DesktopHooks& GameDesktop::hooks() { return m_impl->hooks; }
DesktopHost& GameDesktop::host() const { return m_impl->host; }
void GameDesktop::set_on_menu(std::function<void()> callback) { m_impl->on_menu = std::move(callback); }
void GameDesktop::set_on_pause(std::function<void()> callback) { m_impl->on_pause = std::move(callback); }
void GameDesktop::set_on_level_complete(std::function<void()> callback) { m_impl->on_level_complete = std::move(callback); }
void GameDesktop::set_on_mission_failed(std::function<void()> callback) { m_impl->on_mission_failed = std::move(callback); }
void GameDesktop::set_on_level_end(std::function<void()> callback) { m_impl->on_level_end = std::move(callback); }
// May be an empty function, so test it before calling.
const std::function<void()>& GameDesktop::level_end_callback() const { return m_impl->on_level_end; }

// Returns true once a level is running, even if its loading screen is still up, and false when the
// data could not be loaded. In that case the game is already stopped, a pop has been requested and
// on_level_end has been called.
bool GameDesktop::prepare_game()
{
    ProfileScope scope("GameDesktop::Impl_::prepare_game()");
    Impl& impl = *m_impl;
    // restart_level comes here with the same Impl, so everything left by the previous play is
    // cleared before a level is read.
    impl.renderers.clear();
    impl.ghosts.clear();
    impl.play_input_enabled = true;
    impl.no_ghost_on_field = true;
    impl.complete_screen_shown = impl.failed_handled = impl.complete_handled = false;
    impl.undefined_mission_reported = false;
    impl.resumed = false;
    impl.auto_scroll = {};
    core::Session& session = impl.host.session();

    bool loaded = false;
    try {
        // The level's own data files are read before either path below creates objects.
        if (core::ObjsDataReader* reader = session.objs_data_reader())
            reader->read_objs_files(logic::LevelMarking::level_data_files(impl.level.base_path()));
        if (impl.level.has_name()) {
            // A save read whole stays until the level ends or is saved again; a damaged one is
            // kept aside and the level starts fresh.
            const LevelSaveResult resumed = resume_level(session, impl.level, impl.game, impl.creator, impl.save_hooks());
            loaded = resumed.read == LevelSaveRead::loaded;
            impl.resumed = loaded;
            if (resumed.read == LevelSaveRead::damaged)
                core::show_load_problems({resumed.problem});  // logged by the read already
            // A resumed level calls on_pause at once, just as loading a save by key does.
            if (loaded && impl.on_pause)
                impl.on_pause();
        }
        if (!loaded) {
            impl.blot.reset();
            // Taken before the game starts, so that restart_level can bring back the session as it
            // was before this play.
            write_restart_snapshot(session, impl.level);
            impl.game.start(impl.creator);
        }
    } catch (const std::exception& e) {
        // Bad level data ends this level, not the program.
        error_log << "cannot start level \"" << impl.level.base_path() << "\": " << e.what() << std::endl;
        // Stopping also clears level_started, so the destructor will not write a save of the
        // half-built level.
        stop_game();
        impl.renderers.clear();
        impl.host.request_pop(1);
        if (impl.on_level_end)
            impl.on_level_end();
        return false;
    }

    // Ten default best results when the level has none yet.
    const BasicStrDup<char> level_id(impl.level.id());
    // Asking for a single result is enough to learn whether there are none.
    if (session.results_manager().level_results(level_id, 1).empty()) {
        const core::SkinAttributes* skin = core::main_skin_attributes();
        const std::u16string player = skin ? skin->text("menu/best-results/default/player") : u"";
        const std::int32_t base = impl.game.marking().result_default();
        const std::int32_t delta = impl.game.marking().result_default_delta();
        const std::string name = platform::utf16_to_ansi(player);
        core::ResultsManager::LevelResults defaults;
        // With a base of 1000 and a delta of 500, the first result is 1000 and the tenth 1000 + 9
        // * 500 = 5500. The names get the suffixes 1 to 10. The numbers come from the game's
        // marking, so this must follow a successful start or resume.
        for (std::int32_t k = 1; k <= 10; ++k)
            defaults.push_back(std::make_shared<core::ScoreLevelResult>(BasicStrDup<char>(name + std::to_string(k)),
                                                                       level_id, base + (k - 1) * delta));
        session.results_manager().add_level_results(defaults);  // one write for the ten
    }

    // Set only after a successful load; from here save_level_if_running may write.
    impl.level_started = true;
    // Takes the current play time rather than zero, since a resumed game may already have time on
    // its clock.
    impl.time_mark = impl.game.play_time();
    logic::GameAction prepared(logic::GameActionId::level_prepared);
    impl.send(prepared);
    if (!impl.level.has_name() || !impl.hooks.show_loading) {
        on_level_loading_complete();
    } else {
        // Disabled before show_loading is called: a hook that runs its callback at once would
        // otherwise enable the desktop first and leave it disabled for good.
        set_enabled(false);
        if (impl.hooks.show_interface_buttons)
            impl.hooks.show_interface_buttons(false);
        // The callback holds a bare this, so the desktop must outlive the loading screen.
        impl.hooks.show_loading([this] { on_level_loading_complete(); });
    }
    if (desktop_config::create_task_list_contours.value())
        Impl::call(impl.hooks.create_task_list_contours, "task list contours");
    return true;
}

// The common end of both ways through prepare_game. It needs a started game, because the sound
// list is read from its marking.
void GameDesktop::on_level_loading_complete()
{
    ProfileScope scope("GameDesktop::Impl_::on_level_loading_complete()");
    // Undoes the disabling done for the loading screen; on the direct path it merely confirms the
    // enabled state.
    set_enabled(true);
    if (!m_impl->level.has_name()) {
        if (m_impl->hooks.show_interface_buttons)
            m_impl->hooks.show_interface_buttons(false);
    } else {
        m_impl->host.play_sound("data//sound//game//start_level");
    }
    ProfileScope sounds("GameDesktop::Impl_::on_level_loading_complete()::level_sounds_player.init");
    m_impl->level_sounds.init(m_impl->game.marking().sounds_list());
}

void GameDesktop::restart_level()
{
    if (m_impl->hooks.reset_interface)
        m_impl->hooks.reset_interface();
    // Stops without saving, so the abandoned play leaves no new save behind.
    stop_game();
    // The level starts anew: its save must not bring the old play back.
    if (m_impl->level.has_name())
        m_impl->host.session().remove_level_save(m_impl->level.save_id());
    // Must come before prepare_game, which writes a new snapshot from the session: in the other
    // order the abandoned play would become the new starting point.
    restore_restart_snapshot(m_impl->host.session(), m_impl->level);
    (void)prepare_game();
}

// Leaves the renderers alone; callers clear them or go on to prepare_game, which does.
void GameDesktop::stop_game()
{
    m_impl->game.reset();
    m_impl->level_started = false;
}

void GameDesktop::save_level_if_running()
{
    // Both conditions are needed: a level still being prepared has not set the flag, and a
    // completed or failed mission is not in progress, so neither is saved.
    if (m_impl->level_started && m_impl->mission_state() == logic::Mission::State::in_progress)
        (void)save_level(m_impl->host.session(), m_impl->level, m_impl->game, m_impl->save_hooks());
}

// The hooks hold a bare this and are meant for the one save or load call they are passed to; they
// must not outlive Impl.
LevelSaveHooks GameDesktop::Impl::save_hooks()
{
    LevelSaveHooks hooks;
    // Ghosts are cleared along with the renderers because add_renderer enters a ghost in both
    // lists.
    hooks.clear_renderers = [this] {
        renderers.clear();
        ghosts.clear();
    };
    hooks.load_darkenings = [this](const std::string& file) { lighting->load_level_lighting(file); };
    hooks.save_blot = [this](io::OStream& out, const std::string& path) { blot.save(out, path); };
    hooks.load_blot = [this](io::IStream& in, const std::string& path) { blot.load(in, path); };
    return hooks;
}

void GameDesktop::on_obj_added(const std::weak_ptr<logic::Obj>& obj)
{
    // Material objects get an object renderer, persons theirs; other objects get none.
    const std::shared_ptr<logic::Obj> held = obj.lock();
    // An expired reference locks to null, both casts then fail and nothing is added.
    if (auto material = std::dynamic_pointer_cast<logic::MaterialObj>(held))
        add_renderer(std::make_shared<ObjRenderer>(this, material));
    else if (auto person = std::dynamic_pointer_cast<logic::Person>(held))
        add_renderer(std::make_shared<PersonRenderer>(this, person));
}

// Replaces the object's renderer with a new one, built from its present state, by copying the list
// without the old one.
void GameDesktop::on_obj_changed(logic::Obj& obj)
{
    RendererList kept;
    for (const auto& renderer : m_impl->renderers.renderers()) {
        const std::shared_ptr<logic::MaterialObj> shown = renderer->rendered_obj().lock();
        // Renderers whose object is gone or that show none are kept; only those of this very
        // object are dropped.
        if (!shown || shown.get() != &obj)
            kept.add_renderer(renderer);
    }
    // The filtered list goes in before on_obj_added, which adds to m_impl->renderers; the other
    // way round the new renderer would be overwritten.
    m_impl->renderers = std::move(kept);
    on_obj_added(m_impl->game.obj_shared_ptr(&obj));
}

std::shared_ptr<logic::Shape> GameDesktop::obj_shape_function(const logic::MaterialObj& obj)
{
    // The temporary shared pointer is gone after this condition, so the raw pointer relies on the
    // renderer list to keep the object alive.
    if (auto* renderer = dynamic_cast<ObjRenderer*>(renderer_obj(obj).get()))
        return renderer->shape();
    // A lookup the game recovers from: no shape, logged, never the end of the program.
    error_log << "Can not find Renderer for MaterialObj \"" << obj.name.str() << "\"" << std::endl;
    return nullptr;
}

logic::ObjDrawingImageParams GameDesktop::presentation_image_params(const std::string& presentation_name)
{
    // These values are returned when the presentation is unknown or its image gives no rectangle.
    std::array<float, 4> params{128.0f, 128.0f, 0.5f, 0.5f};
    const auto& manager = m_impl->game.objs_data_manager();
    const BasicStrDup<char> name(presentation_name);
    if (KOVRA_EXPECT(manager && manager->presentation_exists(name))) {
        // A separate copy, so a failed lookup that has already written some of the four values
        // cannot leak them into the result.
        std::array<float, 4> found = params;
        if (const auto data = manager->presentation_data(name);
            data && obj_drawer::get_presentation_image_rect(*data, m_impl->visuals.images(), found))
            params = found;
    }
    return logic::ObjDrawingImageParams({params[0], params[1]}, {params[2], params[3]});
}

// May be null, so callers test it: send drops the action, and click falls back to the desktop's
// own hold.
logic::GamePacketSender* GameDesktop::action_bus()
{
    return logic::game_packet_sender(m_impl->host.session().game_actions());
}

core::Session* GameDesktop::session() const { return &m_impl->host.session(); }
const LevelFiles& GameDesktop::level_files() const { return m_impl->level; }
bool GameDesktop::level_started() const { return m_impl->level_started; }
float GameDesktop::time() const { return m_impl->game.play_time(); }
const SecondCursor& GameDesktop::second_cursor() const { return m_impl->second_cursor; }
void GameDesktop::set_play_input_enabled(bool enabled) { m_impl->play_input_enabled = enabled; }
// Stamped in play time, not wall-clock time, so compare it only with time().
void GameDesktop::mark_ghost_kick() { m_impl->last_ghost_kick_time = time(); }
void GameDesktop::set_mouse_position(math::Point2<int> position) { m_impl->mouse = position; }
float GameDesktop::show_cursor_time() const { return m_impl->show_cursor_time; }

bool GameDesktop::level_resumed() const { return m_impl->resumed; }
bool GameDesktop::mouse_button_held() const
{
    // Prefers the live input kept from the last cursor event that carried one. Before such an
    // event the answer comes from the bits handle() tracks: 1 for select, 2 for context.
    if (const corvel::Input* input = m_impl->input)
        return input->mouse_button_held();
    return m_impl->buttons_held != 0;
}

bool GameDesktop::pair_half_taken() const
{
    // A person looks for the second of a pair for a few seconds; a player idle longer may be
    // taught, the pair still picked.
    constexpr float pair_search_time = 8.0f;
    logic::Game& game = m_impl->game;
    // With the last press at 10.0 seconds the answer is true at 17.9 and false from 18.0 on, even
    // though the first half is still selected. click() sets last_press_time.
    return game.play_mode() == logic::PlayMode::search_pairs && !game.play_mode_clicks().selected().expired() &&
           game.play_time() - m_impl->last_press_time < pair_search_time;
}

bool GameDesktop::has_live_ghost() const
{
    // Ghosts that have died stay in the list as expired entries until it is cleared, so its size
    // would not answer this.
    return std::any_of(m_impl->ghosts.begin(), m_impl->ghosts.end(),
                       [](const std::weak_ptr<BasicGameRenderer>& ghost) { return !ghost.expired(); });
}

bool GameDesktop::dyn_obj_in_separate_window() const { return !m_impl->game.dyn_obj_in_separate_window().expired(); }

std::optional<math::Rect2<float>> GameDesktop::separate_window_rect() const
{
    // The window is the picture of the object's state shown in it, where it is drawn.
    const std::shared_ptr<logic::DynamicObj> shown = m_impl->game.dyn_obj_in_separate_window().lock();
    // Each step passes null on, so no shown object, a renderer of another kind and a missing shape
    // all end in nullopt.
    const auto renderer = shown ? std::dynamic_pointer_cast<ObjRenderer>(renderer_obj(*shown)) : nullptr;
    const std::shared_ptr<logic::Shape> shape = renderer ? renderer->shape() : nullptr;
    if (!shape)
        return std::nullopt;
    return shape->bounding_box();
}

logic::Game* GameDesktop::game() const { return &m_impl->game; }

void GameDesktop::add_renderer(const std::shared_ptr<BasicGameRenderer>& renderer)
{
    // The renderer list owns the renderer; ghosts only notes it weakly. add_ghost compares the
    // size of ghosts before and after this call to avoid entering one twice.
    m_impl->renderers.add_renderer(renderer);
    if (std::dynamic_pointer_cast<GhostRenderer>(renderer))
        m_impl->ghosts.push_back(renderer);
}

std::shared_ptr<BasicGameRenderer> GameDesktop::renderer_obj(const logic::MaterialObj& obj) const
{
    ProfileScope scope("GameDesktop::renderer_obj");
    return m_impl->renderers.renderer_obj(obj);
}

const std::vector<std::shared_ptr<BasicGameRenderer>>& GameDesktop::renderers() const
{
    // A reference to the live list: adding a renderer or on_obj_changed can invalidate iterators
    // into it.
    return m_impl->renderers.renderers();
}

void GameDesktop::build_renderer_caches()
{
    ImagesCacheWorker worker(m_impl->renderers.renderers());
    worker.start();
    // Waits for the worker, so this thread cannot change the renderer list while the worker uses
    // it.
    worker.join();
}

ObjVisualsCache& GameDesktop::obj_visuals_cache() { return m_impl->visuals; }
math::Point2<int> GameDesktop::mouse_position() const { return m_impl->mouse; }

math::Point2<float> GameDesktop::mouse_position_f() const
{
    return {static_cast<float>(m_impl->mouse.x()), static_cast<float>(m_impl->mouse.y())};
}

Lighting* GameDesktop::lighting() { return m_impl->lighting.get(); }

std::shared_ptr<PresentationRain> GameDesktop::make_rain(const std::shared_ptr<Tulo::Image>& mask,
                                                         math::Point2<float> position, const logic::PresentationData& data)
{
    return std::make_shared<RainPresentation>(mask, position, data.rain_data);
}

void GameDesktop::add_darkening(const std::weak_ptr<PresentationRain>& rain)
{
    // Rain can be asked for while the lighting is not there, as it is created after Impl; then
    // nothing is added.
    if (m_impl->lighting)
        add_rain_darkening(*m_impl->lighting, rain);
}

logic::CampaignProgressData* GameDesktop::campaign_progress()
{
    core::CampaignPlayer* player = m_impl->campaign_player();
    // Null without a profile, a player or progress. The caller gets no ownership.
    return player ? player->progress().get() : nullptr;
}

void GameDesktop::play_sound(const std::string& path) { m_impl->host.play_sound(path); }

corvel::AppHost* GameDesktop::app_host() const { return m_impl->host.app_host(); }

// The qualified name reaches the base class; a plain dimensions() would call this method again
// without end.
math::Dimensions2i GameDesktop::dimensions() const { return corvel::Control::dimensions(); }
bool GameDesktop::is_acceleration_3d() const { return m_impl->host.is_acceleration_3d(); }
Tulo::DDInterface* GameDesktop::display() const { return m_impl->host.display(); }
lib::ImageCache& GameDesktop::visuals_images() { return m_impl->visuals.images(); }

std::optional<LightingHost::LightFrame> GameDesktop::light_frame(const logic::MaterialObj& obj) const
{
    const auto* renderer = dynamic_cast<const ObjRenderer*>(renderer_obj(obj).get());
    if (!renderer)
        return std::nullopt;
    return LightFrame{renderer->light_animation_index(), renderer->lighting_factor()};
}

// Judges the panel by size alone and cuts the strip from the top or the left, while field_rect
// also looks at which side it lies on. On 1024 by 768, a panel of 1024 by 100 leaves the area from
// y = 100 to 768; one that spans neither way leaves it whole.
math::Rect2f GameDesktop::Impl::play_area() const
{
    const math::Dimensions2i size = owner.corvel::Control::dimensions();
    math::Rect2f area(0.0f, 0.0f, static_cast<float>(size.width()), static_cast<float>(size.height()));
    if (hooks.interface_panel) {
        const math::Rect2<int> panel = hooks.interface_panel();
        const float w = static_cast<float>(panel.right() - panel.left());
        const float h = static_cast<float>(panel.bottom() - panel.top());
        if (w >= area.right())
            area = math::Rect2f(0.0f, h, area.right(), area.bottom());
        else if (h >= area.bottom())
            area = math::Rect2f(w, 0.0f, area.right(), area.bottom());
    }
    return area;
}

math::Rect2<int> GameDesktop::field_rect() const
{
    // The band is cut off the side it lies along.
    const math::Dimensions2i size = corvel::Control::dimensions();
    int left = 0, top = 0, right = size.width(), bottom = size.height();
    if (m_impl->hooks.interface_panel) {
        const math::Rect2<int> panel = m_impl->hooks.interface_panel();
        // A panel across the full width trims the top or bottom, one of full height the left or
        // right. On 1024 by 768, a panel from (0, 700) to (1024, 768) moves bottom to 700. A panel
        // that spans neither way cuts nothing.
        if (panel.left() <= left && panel.right() >= right) {
            if (panel.top() <= top)
                top = std::max(top, panel.bottom());
            else if (panel.bottom() >= bottom)
                bottom = std::min(bottom, panel.top());
        } else if (panel.top() <= top && panel.bottom() >= bottom) {
            if (panel.left() <= left)
                left = std::max(left, panel.right());
            else if (panel.right() >= right)
                right = std::min(right, panel.left());
        }
    }
    return {left, top, right, bottom};
}

math::Rect2<int> GameDesktop::tip_button_rect() const
{
    // Without the hook the caller gets a default rectangle, not an error.
    return m_impl->hooks.tip_button_rect ? m_impl->hooks.tip_button_rect() : math::Rect2<int>{};
}

math::Rect2<float> GameDesktop::coins_area() const
{
    return m_impl->hooks.coins_area ? m_impl->hooks.coins_area() : math::Rect2<float>{};
}

float GameDesktop::tick_seconds() const { return m_impl->tick_seconds(); }

void GameDesktop::add_level_time(float seconds)
{
    // Time is dropped silently when there is no campaign progress to hold it.
    if (core::CampaignPlayer* player = m_impl->campaign_player(); player && player->progress())
        player->progress()->add_time(seconds);
}

// While this is false, press_held holds back presses on the field.
void GameDesktop::set_no_ghost_on_field(bool no_ghost) { m_impl->no_ghost_on_field = no_ghost; }
bool GameDesktop::no_ghost_on_field() const { return m_impl->no_ghost_on_field; }

corvel::Control* GameDesktop::interface_parent()
{
    // Created on first request and then reused. Impl owns it, so the returned pointer is valid
    // only while the desktop lives.
    if (!m_impl->interface_control)
        m_impl->interface_control = std::make_unique<corvel::Control>(this, "menu/game/interface");
    return m_impl->interface_control.get();
}

bool GameDesktop::interface_allowed() const
{
    // The desktop is disabled during the loading screen, so the interface is not allowed until
    // loading completes.
    return is_enabled() && m_impl->game.editor_mode() == 0 && m_impl->level.has_name();
}

bool GameDesktop::may_leave_level() const { return m_impl->host.desktop_on_top(); }

bool GameDesktop::is_cursor_shown() const
{
    const CursorManager* cursors = m_impl->host.cursor_manager();
    // Without a cursor manager the cursor counts as shown; otherwise press_held would hold back
    // every press.
    return !cursors || cursors->is_cursor_shown();
}

float GameDesktop::total_play_time() const
{
    core::CampaignPlayer* player = m_impl->campaign_player();
    return player && player->progress() ? player->progress()->total_time() : 0.0f;
}

void GameDesktop::confirm_level_restart() { Impl::call(m_impl->hooks.confirm_level_restart, "level restart question"); }
void GameDesktop::offer_tip_for_sale() { Impl::call(m_impl->hooks.offer_tip_for_sale, "tip purchase"); }
lib::TextLayouter GameDesktop::text_layouter() const { return text_spot_layouter(); }

bool GameDesktop::play_input_enabled() const { return m_impl->play_input_enabled; }
bool GameDesktop::desktop_on_top_screen() const { return m_impl->host.desktop_on_top(); }
const CursorManager* GameDesktop::cursor_manager() const { return m_impl->host.cursor_manager(); }

}  // namespace kovra::game::gui
