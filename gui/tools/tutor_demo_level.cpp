/*
 * Runs the real play screen on the demo forest level without a window, on a clock that moves only
 * when told to. The constructor assembles skins, display, player session, screen system and play
 * screen in dependency order, then runs two frames so the level has started. After that frame()
 * advances time and paints, click() feeds the desktop directly, and the two run-until methods step
 * until a tutor overlay is the top screen. The tutor's disable switch lives in the shared
 * application configuration, so it is set on construction and put back on destruction.
 */
#include "gui/tools/tutor_demo_level.h"

#include "base/config/config_store.h"
#include "base/exception.h"
#include "core/campaign/campaign_player.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/screen_control.h"
#include "framework/image/graphics.h"
#include "framework/image/png_writer.h"
#include "framework/surface/dd_image.h"
#include "framework/widgets/widget_manager.h"
#include "gui/app/cursor_manager.h"
#include "gui/app/stopwatch.h"
#include "gui/desktop/game_desktop.h"
#include "gui/play/game_screen.h"
#include "gui/play/play_screen_wiring.h"
#include "gui/session/game_application.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/tools/demo_level_folder.h"
#include "gui/tools/demo_skins.h"
#include "gui/tools/headless_screen.h"
#include "gui/tools/level_play.h"
#include "gui/tutor/empty_screen.h"
#include "gui/tutor/tutor.h"
#include "gui/tutor/tutor_tooltip.h"
#include "gui/view/obj_renderer.h"
#include "logic/game/game.h"
#include "logic/objects/material_obj.h"
#include "platform/random.h"

namespace kovra::game::gui::demo {

namespace {

// Milliseconds of game clock per step: 50 steps make one second.
constexpr std::uint32_t tutor_demo_tick_ms = 20;

// The application as the game's screens see it: a clock that moves a tick per step, no window.
class TutorDemoApp final : public GameApplication, public CursorSystem, public StopwatchSource {
public:
    ScreenSystem* screen_system() const override { return system; }
    std::uint64_t tick_time() const override { return tutor_demo_tick_ms; }
    corvel::ResourceManager* resource_manager() const override { return nullptr; }
    corvel::AppHost* app_host() override { return nullptr; }
    Tulo::DDInterface* display() override { return shown_on; }
    CursorSystem& cursor_system() override { return *this; }
    // There is no window to hold a pointer; click() gives the desktop its position instead.
    std::optional<math::Point2i> pointer_in_client() const override { return std::nullopt; }
    std::optional<math::Dimensions2i> client_size() const override { return std::nullopt; }
    const StopwatchSource& stopwatch_source() const override { return *this; }
    // Moves the clock instead of waiting, so a sleep costs no real time but still counts as time
    // passed.
    void sleep_ms(std::uint32_t ms) override { now += ms; }
    void play_playlist(const std::string&, bool) override {}
    void stop_music() override {}
    void play_sound_variant(const std::string&) override {}
    void on_resources_loaded() override {}
    void set_low_cpu_mode(bool) override {}
    void do_exit() override {}

    int cursor_kind() const override { return 0; }
    void set_cursor_kind(int) override {}
    void show_system_cursor(bool) override {}

    // The counter is in milliseconds, to match the frequency of 1000 below: one step of 20 reads
    // as 20 / 1000 = 0.02 seconds.
    std::optional<std::uint64_t> query_counter() const override { return now; }
    std::optional<std::uint64_t> query_frequency() const override { return 1000; }
    std::uint32_t tick_count() const override { return static_cast<std::uint32_t>(now); }

    // Null until the constructor has made the screen system, which itself needs this application
    // first.
    ScreenSystem* system = nullptr;
    Tulo::DDInterface* shown_on = nullptr;  // the headless screen's display
    std::uint64_t now = 0;
};

// A controller over the demo player's session that starts no screens of its own.
class TutorDemoController final : public SessionControllerBase {
public:
    // The session is borrowed: the player object in Impl owns it and has to outlive the
    // controller.
    TutorDemoController(ScreenSystem* system, core::Session& session) : SessionControllerBase(system, nullptr)
    {
        set_session(&session);
    }
};

}  // namespace

// Members are destroyed from last to first, so the order matters: the screen and the system go
// before the root, the application, the player and the skins they use.
struct TutorDemoLevel::Impl {
    std::unique_ptr<DemoSkins> skins;
    std::unique_ptr<HeadlessScreen> display;
    std::unique_ptr<DemoLevelFolder> folder;
    std::unique_ptr<DemoPlayerSession> player;
    TutorDemoApp app;
    std::unique_ptr<Tulo::WidgetManager> root;
    std::unique_ptr<ScreenSystem> system;
    std::shared_ptr<GameScreen> screen;
    // Owned by the play screen's wiring, so it is valid only while the screen lives.
    Tutor* tutor = nullptr;
    bool tutor_off = false;
};

// Throws when the skins do not open or the level has not started after two frames. Each step
// relies on the ones before it, so keep the order when adding to it.
TutorDemoLevel::TutorDemoLevel(const std::filesystem::path& source_data, const std::filesystem::path& built_data,
                               bool tutor_off, const std::vector<int>& learned)
    : m_impl(std::make_unique<Impl>())
{
    Impl& impl = *m_impl;
    std::string error;
    impl.skins = DemoSkins::open((built_data).string(), HeadlessScreen::width, HeadlessScreen::height, error);
    if (!impl.skins)
        throw Exception(error.c_str());
    // The tooltips' frames, fonts and OK button, read while the build's data folder is current.
    for (const char* group : {"Controls", "Tutor", "GameInterface", "TaskList"})
        corvel::Skin::instance()->load_resources(group);
    impl.display = std::make_unique<HeadlessScreen>(false);
    impl.app.shown_on = impl.display->display();
    impl.folder = std::make_unique<DemoLevelFolder>(source_data, built_data, "forest");
    impl.player = std::make_unique<DemoPlayerSession>(impl.folder->folder(), "Ann");
    impl.tutor_off = tutor_off;
    // Marked before the play screen is wired, so the tutor meets a player who already knows these
    // lessons.
    for (int id : learned)
        player().set_lesson_shown(static_cast<std::uint32_t>(id));
    // Written even when false, so a value left by earlier code in the same process does not decide
    // this run.
    corvel::application_config().set("debug/@tutor_disable", tutor_off);
    (void)corvel::application_config().load_values();

    impl.root = std::make_unique<Tulo::WidgetManager>(nullptr);
    impl.root->SetGameArea({0, 0, HeadlessScreen::width, HeadlessScreen::height});
    impl.system = std::make_unique<ScreenSystem>(impl.root.get(), &impl.skins->resources(), nullptr, &impl.app);
    // Closes the circle: the system was given the application's address, and now the application
    // can answer with the system.
    impl.app.system = impl.system.get();
    impl.system->set_session_controller(std::make_shared<TutorDemoController>(impl.system.get(), impl.player->session()));
    impl.system->tick();

    impl.screen = std::make_shared<GameScreen>(impl.system.get(), LevelFiles("forest", "forest"));
    load_at_once(impl.screen->desktop());
    GameDesktop& desktop = impl.screen->desktop();
    // The demo skin gives the play screen no size of its own: it covers the display.
    if (impl.screen->control().dimensions() == math::Dimensions2i{0, 0}) {
        impl.screen->control().set_dimensions({HeadlessScreen::width, HeadlessScreen::height});
        desktop.set_dimensions({HeadlessScreen::width, HeadlessScreen::height});
    }
    wire_play_screen(*impl.screen);
    // The wiring exists only after the call above.
    impl.tutor = &impl.screen->wiring()->tutor();
    impl.system->session_controller()->push_screen(impl.screen);
    // Has to come before the frames that prepare the level, or the draw of objects would depend on
    // earlier random calls.
    platform::srand(7);  // the same objects in the same places at every run
    frame();  // the push
    frame();  // the level is prepared
    if (!desktop.level_started())
        throw Exception("the demo level did not start");
}

// Screens leave the controller first, then the last own reference to the play screen goes, then
// the system, all while the root, display and session still exist.
TutorDemoLevel::~TutorDemoLevel()
{
    Impl& impl = *m_impl;
    if (impl.system && impl.system->session_controller())
        impl.system->session_controller()->clear_screens();
    impl.screen.reset();
    impl.system.reset();
    // The setting is shared by the whole process; without this, a demo run with the tutor off
    // would switch it off for the next one too.
    corvel::application_config().set("debug/@tutor_disable", false);
    (void)corvel::application_config().load_values();
}

// Time moves before the tick, so the screens see a new clock value at each step. The black fill
// clears the previous frame wherever no widget paints.
void TutorDemoLevel::frame()
{
    Impl& impl = *m_impl;
    impl.app.now += tutor_demo_tick_ms;
    impl.system->tick();
    Tulo::Graphics g(&impl.display->frame());
    g.SetColor(Tulo::Color(0, 0, 0));
    g.FillRect(0, 0, HeadlessScreen::width, HeadlessScreen::height);
    impl.root->PaintAllTo(&g);
}

// Takes two frames, 40 ms of clock. The first lets the desktop see the pointer at the point before
// the click arrives; the second lets it act on the click.
void TutorDemoLevel::click(math::Point2i point)
{
    GameDesktop& desktop = m_impl->screen->desktop();
    desktop.set_mouse_position(point);
    frame();
    desktop.click();
    frame();
}

// Scans a 20-pixel grid from the top left, row by row, and returns the first point with no object
// near it, so the same layout gives the same point.
math::Point2i TutorDemoLevel::empty_point() const
{
    GameDesktop& desktop = m_impl->screen->desktop();
    const logic::Game& game = *desktop.game();
    // Tests the drawn pixels, not bounding boxes. Objects that are not material or have no such
    // renderer cannot be hit and are passed over.
    const auto hits = [&](math::Point2<float> p) {
        for (const auto& obj : game.objects())
            if (const auto material = std::dynamic_pointer_cast<logic::MaterialObj>(obj))
                if (const auto renderer = std::dynamic_pointer_cast<ObjRenderer>(desktop.renderer_obj(*material)))
                    if (renderer->drawer().pixel_hit(p))
                        return true;
        return false;
    };
    // Clear of every object by a margin, so that no click tolerance reaches one.
    for (int y = 60; y < 560; y += 20)
        for (int x = 60; x < 960; x += 20) {
            // Probes 25 points, five by five, up to 40 pixels away on each axis: for (60, 60) they
            // run from 20 to 100 both ways. One hit rejects the candidate.
            bool clear = true;
            for (int dy = -40; dy <= 40 && clear; dy += 20)
                for (int dx = -40; dx <= 40 && clear; dx += 20)
                    clear = !hits({static_cast<float>(x + dx), static_cast<float>(y + dy)});
            if (clear)
                return {x, y};
        }
    // Used when every grid point has an object nearby; this corner itself is not tested.
    return {8, 8};
}

// Steps without painting, which is enough for lessons that come with time. It stops on an overlay
// or once play time passes max_seconds, so check overlay() to tell which. Call frame() before
// taking a picture.
float TutorDemoLevel::run_until_lesson(float max_seconds)
{
    Impl& impl = *m_impl;
    const logic::Game& game = *impl.screen->desktop().game();
    while (!overlay() && game.play_time() <= max_seconds) {
        impl.app.now += tutor_demo_tick_ms;
        impl.system->tick();
    }
    return game.play_time();
}

// Returns the clicks made: 0 if a lesson is already up, max_clicks if none came before the limit.
// Each click costs three frames, 60 ms, so twelve take 720 ms. The wait for the overlay to take
// input is capped at 200 frames, 4 seconds of clock, so the call ends even if it never does.
int TutorDemoLevel::bad_clicks_until_lesson(int max_clicks)
{
    const math::Point2i point = empty_point();
    int clicks = 0;
    while (clicks < max_clicks && !overlay()) {
        click(point);
        ++clicks;
        frame();
    }
    // The lesson as the player reads it: once the overlay takes the input (and the game pauses).
    for (int i = 0; i < 200 && overlay() && !overlay()->takes_input(); ++i)
        frame();
    return clicks;
}

// False when no lesson is on top. It only sets the buttons and runs no frame, so the caller has to
// step the level afterwards.
bool TutorDemoLevel::press_ok()
{
    EmptyScreen* top = overlay();
    if (!top)
        return false;
    for (const auto& item : top->items())
        item->ok_button().set_pressed(true);
    return true;
}

// Null when the top screen is of another kind or there is none; the other methods use this as
// their test for a lesson being shown.
EmptyScreen* TutorDemoLevel::overlay() const
{
    return dynamic_cast<EmptyScreen*>(m_impl->system->top_screen());
}

GameScreen& TutorDemoLevel::screen() const { return *m_impl->screen; }
Tutor& TutorDemoLevel::tutor() const { return *m_impl->tutor; }
bool TutorDemoLevel::game_paused() const { return m_impl->screen->desktop().game()->is_paused(); }

core::CampaignPlayer& TutorDemoLevel::player() const
{
    return *m_impl->player->session().profile()->property<core::CampaignPlayer>();
}

// Saves the profiles and reads them into a separate object, so the result shows what reached the
// disk and not what is in memory. Null when saving fails or the profile is not found. The name
// must match the one given to the session in the constructor.
std::shared_ptr<core::CampaignPlayer> TutorDemoLevel::saved_player() const
{
    core::Session& session = m_impl->player->session();
    if (!session.profiles().save())
        return nullptr;
    core::Profiles read_back;
    read_back.load(m_impl->player->user_folder() + core::kProfilesFileName);
    const std::shared_ptr<core::Profile> profile = read_back.find("Ann");
    return profile ? profile->property<core::CampaignPlayer>() : nullptr;
}

// Holds whatever the last frame() painted; ticks made without painting do not show.
std::vector<std::uint32_t> TutorDemoLevel::pixels() const { return m_impl->display->pixels(); }

bool TutorDemoLevel::save_shot(const std::string& path) const
{
    const auto data = pixels();
    return !data.empty() && Tulo::SavePng(path, data.data(), HeadlessScreen::width, HeadlessScreen::height);
}

}  // namespace kovra::game::gui::demo
