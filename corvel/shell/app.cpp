#include "corvel/shell/app.h"

#include "corvel/layout_editor/corvel_visual_holders_manager.h"
#include "corvel/layout_editor/property_wnd_module.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/shell/frame_meter.h"
#include "corvel/shell/layout_editor_keys.h"
#include "corvel/shell/step_clock.h"
#include "corvel/skins/path_manager.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/utils/app_host.h"

#include "framework/widgets/widget_manager.h"

#include "base/config/config_store.h"
#include "base/config/config_value.h"
#include "base/files/directories.h"
#include "base/files/save_failure.h"
#include "base/log/log.h"
#include "base/process_paths.h"
#include "base/debug/profiler.h"
#include "base/properties/corvel_property_manager.h"
#include "base/properties/property_manager_registry.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kovra::corvel {

namespace {

ConfigValueReadOnly<float> step_seconds("app/@dt", 0.032f);
ConfigValueReadOnly<bool> use_visual_property_holders("app/@use_visual_property_holders", false);
ConfigValueReadOnly<bool> debug_keys("debug/@debug_keys", false);

constexpr std::uint64_t kIdleSleepAfterMs = 5000;
// How long the cursor rests before the hover message when the configuration leaves it to the
// system (the system's default hover time).
constexpr std::uint64_t kSystemHoverTimeMs = 400;
constexpr std::uint32_t kIdleSleepMs = 10;

// The user's settings are the player's too: a save that fails is told as a player file's is.
void save_user_config(const ConfigStore& user, const std::string& path)
{
    std::string why;
    if (!user.save(path, &why))
        report_failed_save(path, why);
}

std::string program_folder()
{
    const std::string program = module_file_path();
    const std::size_t slash = program.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

}  // namespace

std::string config_file_path(const std::string& program_folder, const std::string& config_name,
                             const std::string& suffix)
{
    if (program_folder.empty())
        return "_kovra.cfg.xml";
    return program_folder + "config/" + config_name + suffix + ".cfg.xml";
}

std::string user_config_relative_path(const std::string& config_name, const std::string& program_file)
{
    std::string name = config_name;
    if (name.empty()) {
        const std::size_t slash = program_file.find_last_of("/\\");
        name = slash == std::string::npos ? program_file : program_file.substr(slash + 1);
        if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
            name.erase(dot);
    }
    if (name.empty())
        name = "config";
    return "config/" + name + "_user.cfg.xml";
}

class App_Impl_ {
public:
    explicit App_Impl_(App& owner) : owner(owner), frame_meter(owner.Services().clock->now_us() / 1000) {}

    [[nodiscard]] std::uint64_t now() const { return owner.Services().clock->now_us() / 1000; }

    // To the shell's screen system, or to another one that takes window input.
    void deliver(const Tulo::InputEvent& input) const
    {
        if (auto* corvel_system = dynamic_cast<ScreenSystem*>(screen_system))
            corvel_system->on_input(input);
        else if (auto* target = dynamic_cast<InputTarget*>(screen_system))
            target->on_input(input);
    }

    // The time the hover is measured on: the steps while a demo runs (so that a played demo
    // shows its tooltips where the recording did), else the clock.
    [[nodiscard]] std::uint64_t hover_now() const
    {
        return owner.Demo().PlayingDemo() || owner.Demo().RecordingDemo() ? steps * clock.period() : now();
    }
    // A move asks again for the hover: the cursor must rest from now on for the hover time.
    void track_hover(const Tulo::InputEvent& move)
    {
        Tulo::InputEvent hover;
        hover.kind = Tulo::InputKind::mouse_hover;
        hover.window = move.window;
        hover.x = move.x;
        hover.y = move.y;
        hover_at = hover;
        hover_since = hover_now();
    }
    // The hover once the cursor has rested in the window for the hover time; one per rest. It
    // goes to the screen system at once, as the window procedure hands it over.
    void post_hover_when_due()
    {
        if (!hover_at)
            return;
        const std::uint64_t wait = mouse_hover_time.value() < 0 ? kSystemHoverTimeMs
                                                                : static_cast<std::uint64_t>(mouse_hover_time.value());
        if (hover_now() - hover_since < wait)
            return;
        const Tulo::InputEvent hover = *hover_at;
        hover_at.reset();
        const bool in_window = owner.Window().MouseInWindow() || owner.Demo().PlayingDemo();
        if (screen_system && in_window && !CorvelVisualHoldersManager::is_active())
            deliver(hover);
    }

    // The screens' input waiting for their next step, all of it; an event may lead to more input
    // being kept: only what is here now is handed over.
    void deliver_queued()
    {
        std::vector<Tulo::InputEvent> waiting;
        waiting.swap(screen_input);
        if (screen_system)
            for (const Tulo::InputEvent& event : waiting)
                deliver(event);
    }

    // The layout editor's keys: Ctrl+H shows or hides the holders, F9 the property window
    // (hiding it saves what changed). Both only while the layout editor is switched on; true
    // when the key was one of them.
    bool layout_editor_key(std::uint32_t key, bool ctrl)
    {
        if (!CorvelVisualHoldersManager::instance())
            return false;
        const Tulo::KeyBinding<LayoutEditorKeyAction>* bound =
            Tulo::FindKeyBinding(layout_editor_keys(), key, ctrl ? Tulo::kCtrlHeld : 0, Tulo::kLayoutEditor);
        if (!bound)
            return false;
        if (bound->action == LayoutEditorKeyAction::holders) {
            if (visual_holders->is_shown())
                visual_holders->hide();
            else
                visual_holders->show();
        } else {
            PropertyWndModule& window = PropertyWndModule::instance();
            if (!window.is_shown()) {
                window.show();
                return true;
            }
            // Texts being edited lose their caret first: it must not be saved with them.
            visual_holders->deactivate_shown();
            window.hide();
            for (const auto& manager : {common_properties(), lang_properties()})
                if (manager)
                    manager->flush();
            if (Skin* skin = Skin::instance(); skin && !skin->save_texts())
                warning_log << "Cannot save the edited skin texts" << std::endl;
        }
        return true;
    }

    [[nodiscard]] prop_wnd::WindowHost property_window_host() const
    {
        prop_wnd::WindowHost host;
        host.widgets = owner.GetWidgetManager();
        host.width = owner.Window().Width();
        host.height = owner.Window().Height();
        if (Skin* skin = Skin::instance())
            host.font = skin->try_font("FONT_MAIN");
        if (owner.Window().MainWindow() != platform::no_window && owner.Services().windows) {
            const platform::ScreenRect client = owner.Services().windows->client_rect_on_screen(owner.Window().MainWindow());
            host.left = client.left;
            host.top = client.top;
        }
        return host;
    }

    App& owner;
    // What the screens and controls are given of this application.
    AppHost host{owner};
    std::unique_ptr<CorvelVisualHoldersManager> visual_holders;
    screens::ScreenSystem* screen_system = nullptr;
    ResourceManager* resource_manager = nullptr;
    PropertyManagerRegistry properties;
    // The inactivity stopwatch: when the application went out of focus (none while it has it).
    std::optional<std::uint64_t> inactive_since;
    StepClock clock;
    FrameMeter frame_meter;
    std::uint64_t steps = 0;
    // What the framework handed on for the screens' next step.
    std::vector<Tulo::InputEvent> screen_input;
    std::string config_name = "config";
    std::string common_properties_path = "xml/properties.xml";
    std::string language_properties_path;
    std::string application_config_path;
    std::string application_config_override_path;
    std::string user_config_path;
    std::string user_config_fallback_path;
    // Where the cursor rests since when, while a hover is asked for.
    std::optional<Tulo::InputEvent> hover_at;
    std::uint64_t hover_since = 0;
};

App::App(platform::Services& services) : Tulo::TuloAppBase(services), m(std::make_unique<App_Impl_>(*this))
{
    DisplayModes().DrawThroughWidgets();  // the screens are controls in the widget tree
    auto manager = std::make_unique<ResourceManager>(&Resources());
    m->resource_manager = manager.get();
    Resources().SetResourceManager(std::move(manager));
    m->clock.restart(m->now());
    set_property_managers(&m->properties);
    m->visual_holders = std::make_unique<CorvelVisualHoldersManager>(*this);
}

App::~App()
{
    Loading().StopCursorThread();
    // The property window goes first, then the layout editor is withdrawn before it is destroyed.
    PropertyWndModule::release_instance();
    PropertyWndModule::set_enabled(false);
    PropertyWndModule::set_window_host(nullptr);
    if (CorvelVisualHoldersManager::instance() == m->visual_holders.get())
        CorvelVisualHoldersManager::set_instance(nullptr);
    m->visual_holders->hide();
    // The widgets belong to the controls and screens that made them: they only leave the tree.
    GetWidgetManager()->DropChildren(false, true);
    save_user_config(user_config(), user_config_path());
    if (property_managers() == &m->properties)
        set_property_managers(nullptr);
}

const std::string& App::application_config_path()
{
    if (m->application_config_path.empty())
        m->application_config_path = config_file_path(program_folder(), m->config_name, "");
    return m->application_config_path;
}

const std::string& App::application_config_override_path()
{
    if (m->application_config_override_path.empty()) {
        std::string path = user_settings_folder();
        if (!path.empty()) {
            for (const std::string& part : {Product().mCompanyName, Product().mProductName})
                if (!part.empty())
                    path += "/" + part;
            m->application_config_override_path = path + "/" + m->config_name + ".cfg.xml";
        }
    }
    return m->application_config_override_path;
}

// The program's file is the installation's and only read; the user's own file beside the
// settings, when the user made one, is read over it. Neither is written: the defaults of missing
// keys stay in memory (a copy in the user's file would hide a later change of the program's). A
// value that does not convert ends the start naming the file and the key; the user's file is then
// kept aside, so that the next start has the program's values and the defaults.
void App::load_application_config()
{
    ConfigStore& application = application_config();
    const std::string& shipped = application_config_path();
    const std::string& own = application_config_override_path();
    if (!application.load(shipped))
        info_log << "No application configuration file \"" << shipped << "\"" << std::endl;
    ConfigStore over;
    if (!own.empty() && over.load(own))
        application.take_over(over);
    try {
        (void)application.load_values();  // the defaults stay in memory: see above
    } catch (const ConfigValueError& failure) {
        const bool users = !own.empty() && over.exists(failure.key());
        const std::string file = users ? own : shipped;
        std::string message = "the configuration file \"" + file + "\" holds a value that does not convert at \"" +
                              failure.key() + "\": " + failure.what();
        if (users) {
            std::string why_not;
            const std::string kept = keep_config_aside(file, why_not);
            message += kept.empty() ? "; it cannot be kept aside (" + why_not + ")"
                                    : "; it is kept as \"" + kept + "\" and the next start has the defaults";
        }
        throw std::runtime_error(message);
    }
}

const std::string& App::user_config_fallback_path()
{
    if (m->user_config_fallback_path.empty())
        m->user_config_fallback_path = config_file_path(program_folder(), m->config_name, "_user");
    return m->user_config_fallback_path;
}

const std::string& App::user_config_path()
{
    if (m->user_config_path.empty())
        m->user_config_path = PathManager::product_file(user_config_relative_path(m->config_name, module_file_path()));
    return m->user_config_path;
}

void App::Initialise()
{
    load_application_config();

    ConfigStore& user = user_config();
    if (!user.load(user_config_path()) && !user.load(user_config_fallback_path()))
        warning_log << "Cannot load user configuration file \"" << user_config_path() << '"' << std::endl;
    (void)user.load_values();
    (void)create_directories(user_config_path());
    save_user_config(user, user_config_path());

    const float seconds = step_seconds.value() > 0.0f ? step_seconds.value() : 0.0f;
    m->clock.set_period(static_cast<std::uint64_t>(seconds * 1000.0f) + 1);
    if (debug_keys.value())
        RunState().TurnDebugKeysOn();

    Tulo::TuloAppBase::Initialise();
    m->clock.restart(m->now());
    m->screen_system = create_screen_system();
    // The layout editor exists only when switched on: without an instance no holder registers
    // and its keys do nothing; the property window module is never loaded.
    const bool layout_editor = use_visual_property_holders.value();
    CorvelVisualHoldersManager::set_instance(layout_editor ? m->visual_holders.get() : nullptr);
    PropertyWndModule::set_enabled(layout_editor);
    PropertyWndModule::set_window_host([this] { return m->property_window_host(); });
    if (!m->common_properties_path.empty())
        m->properties.add(common_property_manager_id, m->common_properties_path);
    if (!m->language_properties_path.empty())
        m->properties.add(lang_property_manager_id, m->language_properties_path);
}

void App::MakeMainWindow()
{
    Tulo::TuloAppBase::MakeMainWindow();
    if (Window().MainWindow() == platform::no_window || !Window().Windowed())
        return;
    auto& windows = *mServices.windows;
    const platform::ScreenRect desktop = windows.screen_rect();
    const platform::ScreenRect window = windows.window_rect(Window().MainWindow());
    windows.move_window(Window().MainWindow(), desktop.left + (desktop.width() - window.width()) / 2,
                        desktop.top + (desktop.height() - window.height()) / 2);
}

void App::RunUntilQuit()
{
    Tulo::TuloAppBase::RunUntilQuit();
}

bool App::ProcessStep()
{
    const bool result = Tulo::TuloAppBase::ProcessStep();
    tick();
    m->post_hover_when_due();
    const bool inactive = !Window().Active() || Window().Minimized();
    if (inactive && !m->inactive_since)
        m->inactive_since = m->now();
    else if (!inactive)
        m->inactive_since.reset();
    if (inactive && m->now() - *m->inactive_since > kIdleSleepAfterMs)
        mServices.clock->sleep_ms(kIdleSleepMs);
    return result;
}

void App::OnRunEnded()
{
    m->visual_holders->hide();
    Tulo::TuloAppBase::OnRunEnded();
}

void App::MainWindowInput(const Tulo::InputEvent& input)
{
    if (input.kind == Tulo::InputKind::close && !can_close())
        return;
    Tulo::TuloAppBase::MainWindowInput(input);
}

bool App::HandleDebugKeyMods(std::uintptr_t key, bool ctrl, bool alt)
{
    // The layout editor's keys, as they come: the widgets already give the keys to the editor
    // they show; with Alt the keys are the system's.
    return !alt && m->layout_editor_key(static_cast<std::uint32_t>(key), ctrl);
}

void App::OnInputDelivered(const Tulo::InputEvent& input)
{
    using Tulo::InputKind;
    if (input.window != Window().MainWindow())
        return;
    // While the layout editor is shown, the input is its own: the screens hear none of it.
    if (CorvelVisualHoldersManager::is_active())
        return;
    if (input.kind == InputKind::mouse_move)
        m->track_hover(input);
    else if (input.kind == InputKind::mouse_leave)
        m->hover_at.reset();
    if (!m->screen_system)
        return;
    // A hover goes to the screens as it comes, the rest at their next step.
    if (input.kind == InputKind::mouse_hover)
        m->deliver(input);
    else
        m->screen_input.push_back(input);
}

CorvelVisualHoldersManager& App::visual_holders() const { return *m->visual_holders; }

void App::tick()
{
    const ProfileScope scope("App_Impl_::tick()");
    const std::uint64_t now = m->now();
    m->frame_meter.update(now);
    const std::uint64_t due_steps = m->clock.take_steps(now);
    // A late frame catches up on its due steps, but never past the end of the run (a run of N
    // steps stops at N however busy the machine is).
    if (!demo_running())
        for (std::uint64_t due = due_steps; due > 0 && !is_finished(); --due)
            step_screens();
    if (is_finished())
        CloseDown();
}

void App::step_screens()
{
    m->deliver_queued();
    if (m->screen_system)
        m->screen_system->tick();
    ++m->steps;
}

void App::StepOnce()
{
    Tulo::TuloAppBase::StepOnce();
    if (demo_running())
        step_screens();
}

screens::ScreenSystem* App::screen_system() const { return m->screen_system; }
AppHost& App::app_host() const { return m->host; }
ResourceManager* App::resource_manager() const { return m->resource_manager; }
std::uint64_t App::time() const { return m->clock.period(); }
float App::fps() const { return m->frame_meter.fps(); }
float App::slowest_fps() const { return m->frame_meter.slowest_fps(); }
void App::set_config_name(const std::string& name) { m->config_name = name; }
void App::set_common_properties_path(const std::string& path) { m->common_properties_path = path; }
std::size_t App::queued_message_count() const { return m->screen_input.size(); }
std::uint64_t App::step_count() const { return m->steps; }

}  // namespace kovra::corvel
