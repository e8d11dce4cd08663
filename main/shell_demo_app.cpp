/*
 * Runs the shell's application over a data folder, from logos to menu. The constructor settles
 * names, size and paths; Initialise lets the base start up, opens the skins, queues the logo
 * screen and starts the music. When the logos finish, their callback calls show_menu, which puts
 * the menu in their place. Initialise needs the screen system from create_screen_system, and the
 * run ends by step count or when the screen stack has run empty.
 */
#include "main/shell_demo_app.h"

#include "main/shell_demo_menu.h"

#include "corvel/screens/corvel_screen_system.h"
#include "corvel/shell/logo_fader_screen.h"
#include "corvel/skins/path_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"

#include "framework/image/image.h"
#include "framework/widgets/widget_manager.h"

#include "base/config_value.h"
#include "base/log.h"
#include "base/xml_attributes_reader.h"
#include "platform/text.h"

#include <cstdio>
#include <filesystem>

namespace kovra::game {

namespace {

corvel::ConfigValueReadOnly<std::string> music_playlist("data/@music_playlist", "data/music/playlist.txt");
corvel::ConfigValueReadOnly<float> music_fade_in("music/@fadein_speed", 0.01f);
corvel::ConfigValueReadOnly<float> music_fade_out("music/@fadeout_speed", 0.01f);

constexpr const char* kLogos[] = {"Logos/kovra_logo.png", "Logos/corvel_logo.png"};
constexpr float kLogoFadeSeconds = 0.5f;
constexpr float kLogoShowSeconds = 1.0f;

}  // namespace

std::string find_data_folder(const std::string& program_folder)
{
    namespace fs = std::filesystem;
    for (const char* candidate : {"data", "../data"}) {
        std::error_code error;
        // weakly_canonical resolves the ".." and accepts a path that does not exist; with the
        // error code a failure skips the candidate instead of throwing. For "/opt/game/bin" the
        // loop tries "/opt/game/bin/data", then "/opt/game/data".
        const fs::path folder = fs::weakly_canonical(fs::path(program_folder) / candidate, error);
        if (!error && fs::is_directory(folder, error))
            return folder.string();
    }
    return {};
}

ShellDemoApp::ShellDemoApp(platform::Services& services, platform::DisplayServices* display,
                           const ShellDemoOptions& options)
    : corvel::App(services), m_options(options)
{
    namespace fs = std::filesystem;
    mDisplayServices = display;
    mCompanyName = "Kovra";
    mProductName = "Kovra";
    mWindowTitle = u"Kovra";
    mWidth = kWidth;
    mHeight = kHeight;
    mCommandLineRead = true;
    mStartLoadingThread = false;  // nothing loads in the background: a headless run repeats exactly
    // Headless runs are exempt from the single-instance setting.
    mSingleInstance = !options.headless;
    // The program runs beside its data folder, which it names relatively from there.
    const fs::path data = fs::absolute(options.data_folder).lexically_normal();
    // A trailing slash leaves an empty file name, so "/x/data/" is first cut to "/x/data". Either
    // spelling then gives the working folder "/x" and m_data "data/".
    const fs::path folder = data.has_filename() ? data : data.parent_path();
    mWorkingFolder = folder.parent_path().string();
    m_data = folder.filename().string() + "/";
    set_config_name("config");
    set_common_properties_path("");  // the skins' start-up reads the layout properties
    set_language_properties_path("");
    const corvel::XmlAttributesReader publisher((folder / "publisher.xml").string());
    // Empty when the file or its attribute is missing, in which case the fixed name below is used.
    const std::string product_folder = publisher.value("path/@folder");
    corvel::PathManager::set_product_folder(product_folder.empty() ? "Kovra" : product_folder);
}

ShellDemoApp::~ShellDemoApp()
{
    m_playlist.stop();
    // The screens take their widgets out of the tree as they go, before their system.
    m_menu.reset();
    m_logos.reset();
    m_screens.reset();
    // Reset after m_screens on purpose: left to member destruction, the skins would go before the
    // screen system, because they are declared later.
    m_skins.reset();
}

// m_screens keeps ownership; the base only gets a pointer that is valid until the destructor
// resets it.
screens::ScreenSystem* ShellDemoApp::create_screen_system()
{
    m_screens = std::make_unique<corvel::ScreenSystem>(mWidgetManager.get(), resource_manager());
    return m_screens.get();
}

void ShellDemoApp::note(const std::string& line)
{
    m_events.push_back(line);
    info_log << "kovra: " << line << std::endl;
}

void ShellDemoApp::Initialise()
{
    // The base start-up may already have asked for a shutdown, and then no skins, logos or music
    // are set up.
    corvel::App::Initialise();
    if (mShutdown)
        return;
    std::string error;
    m_skins = corvel::SkinStartup::open(m_options.data_folder, "", error);
    // The first attempt names no language. Only when it fails is "en" tried, and error then holds
    // the reason of the second failure.
    if (!m_skins) {
        warning_log << error << ": English is shown" << std::endl;
        m_skins = corvel::SkinStartup::open(m_options.data_folder, "en", error);
    }
    if (!m_skins) {
        // Without skins there is nothing to show: the run ends with the reason.
        error_log << "kovra: the skins cannot start: " << error << std::endl;
        std::fprintf(stderr, "kovra: the skins cannot start: %s\n", error.c_str());
        CloseDown();
        return;
    }
    // A missing skin or an empty text keeps the title set in the constructor.
    if (corvel::Skin* skin = corvel::Skin::instance())
        if (std::u16string title = skin->text("menu/window_name"); !title.empty())
            mWindowTitle = title;
    if (mMainWindow != platform::no_window)
        mServices.windows->set_window_title(mMainWindow, mWindowTitle);

    m_logos = std::make_unique<corvel::LogoFaderScreen>(m_screens.get());
    m_logos->set_fade_time(kLogoFadeSeconds);
    m_logos->set_show_time(kLogoShowSeconds);
    // Divided by 1000 to get seconds: a step of 10 becomes 0.01.
    m_logos->set_time_step(static_cast<float>(time()) / 1000.0f);
    for (const char* logo : kLogos) {
        // A missing picture costs only that logo; the screen is still pushed, so its finish
        // callback can still lead to the menu.
        if (auto image = corvel::Skin::instance()->get_image(m_data + logo))
            m_logos->add_image_logo(std::move(image));
        else
            warning_log << "logo \"" << m_data << logo << "\" is missing: not shown" << std::endl;
    }
    m_logos->set_on_finished([this] { show_menu(); });
    m_screens->request_push_screen(m_logos.get());
    note("logos: shown");

    m_playlist.set_fade_in_speed(music_fade_in.value());
    m_playlist.set_fade_out_speed(music_fade_out.value());
    if (m_playlist.load(music_playlist.value())) {
        m_playlist.play();
        note("music: " + std::to_string(m_playlist.track_count()) + " track(s) from " + music_playlist.value());
    } else {
        warning_log << "music list \"" << music_playlist.value() << "\" cannot be read: no music" << std::endl;
    }
}

void ShellDemoApp::show_menu()
{
    // m_menu also marks that the switch has been made, so a second call queues nothing.
    if (m_menu)
        return;
    note("logos: finished");
    // Queued before the push so that it takes away the logos and not the new menu. m_logos itself
    // stays alive, since this method runs inside that screen's own callback.
    m_screens->request_pop_screen();
    m_menu = std::make_unique<ShellDemoMenu>(m_screens.get(), mWidth, mHeight, static_cast<float>(time()) / 1000.0f,
                                             m_data + "Particles/sparks.psi", m_data + "Particles/spark.png");
    m_screens->request_push_screen(m_menu.get());
    note(m_menu->sparks() ? "menu: shown with sparks" : "menu: shown");
}

bool ShellDemoApp::ProcessStep()
{
    const bool result = corvel::App::ProcessStep();
    m_playlist.update();
    return result;
}

bool ShellDemoApp::PumpStep(bool* updated)
{
    // A local flag is needed because updated may be null, while the sleep below depends on the
    // answer either way.
    bool did_update = false;
    const bool result = corvel::App::PumpStep(&did_update);
    if (updated)
        *updated = did_update;
    if (!did_update)
        mServices.clock->sleep_ms(1);  // yield between passes instead of spinning
    return result;
}

bool ShellDemoApp::is_finished()
{
    if (m_options.frames > 0 && step_count() >= m_options.frames)
        return true;
    // An empty stack ends the run only when nothing is queued; otherwise the moment between
    // popping the logos and pushing the menu could count as the end. Before the screen system
    // exists the run is not finished.
    return m_screens && m_screens->is_empty() && !m_screens->has_pending_commands();
}

}  // namespace kovra::game
