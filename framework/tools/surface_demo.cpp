// surface_demo: draws the surface images' demo picture (every software drawing road) on a
// headless display, once per pixel layout, and writes one PNG per layout; or shows it in a
// window, where the developer keys work (Ctrl+Alt+K, then F11 for a screenshot).
//   surface_demo [--out FOLDER]      writes surface_demo_8888.png and surface_demo_565.png
//   surface_demo --window [--seconds N]

#include "framework/util/application_data_folder.h"
#include "framework/app/tulo_app_base.h"
#include "framework/display/display_interface.h"
#include "framework/image/png_writer.h"
#include "framework/surface/dd_image.h"
#include "framework/surface/surface_demo_scene.h"
#include "framework/tools/timed_loop_app.h"
#include "platform/display_software_device.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_window_system.h"
#include "platform/sdl/sdl_display_services.h"
#include "platform/sdl/sdl_window_system.h"
#include "base/command_line.h"

#include <cstdio>
#include <string>

namespace {

struct Layout {
    const char* name;
    platform::PixelFormat format;
};

// Draws the picture on a display of the layout; false when something failed.
bool WriteDemo(const Layout& layout, const std::string& folder)
{
    platform::HeadlessServices host;
    platform::HeadlessDisplay device(host.windows, host.clock);
    device.set_desktop_format(layout.format);
    platform::SoftwareDirect3DDevice device3D;
    Tulo::TuloAppBase app(host.services);
    app.Window().SizeDrawingArea(Tulo::kSurfaceDemoWidth, Tulo::kSurfaceDemoHeight);
    const platform::WindowHandle window = host.windows.create_window(
        {.title = u"surface_demo", .client_width = app.Window().Width(), .client_height = app.Window().Height(), .visible = true});
    if (app.StartDisplayOn(window, &device, &device3D, false) != Tulo::DDInterface::RESULT_OK) {
        std::fprintf(stderr, "surface_demo: the display did not start: %s\n", app.DisplayModes().Display()->ErrorText().c_str());
        return false;
    }
    Tulo::DDImage* screen = app.DisplayModes().Display()->GetFrameImage();
    Tulo::DrawSurfaceDemo(*screen);
    const std::uint32_t* pixels = screen->GetBits();
    const std::string path = folder + "/surface_demo_" + layout.name + ".png";
    if (pixels == nullptr || !Tulo::SavePng(path, pixels, screen->GetWidth(), screen->GetHeight())) {
        std::fprintf(stderr, "surface_demo: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// The application with its display in a real window: the picture is drawn on the display's
// frame every frame, so it is there again after the display was rebuilt (Shift+F8).
class WindowDemo : public Tulo::tools::TimedLoopApp {
public:
    WindowDemo(platform::Services& services, int seconds) : TimedLoopApp(services, seconds)
    {
        Product().mProductName = "KovraSurfaceDemo";
        TitleWindow(u"Kovra: surface images");
        Window().SizeDrawingArea(Tulo::kSurfaceDemoWidth, Tulo::kSurfaceDemoHeight);
    }

protected:
    bool DrawDirtyWidgets() override
    {
        if (!DisplayModes().Display() || DisplayModes().Display()->GetFrameImage() == nullptr)
            return false;
        Tulo::DrawSurfaceDemo(*DisplayModes().Display()->GetFrameImage());
        return true;
    }
};

int ShowInWindow(int seconds)
{
    const auto services = platform::make_sdl_services();
    if (!services) {
        std::fputs("surface_demo: no window can be opened here\n", stderr);
        return 1;
    }
    const auto display = platform::make_sdl_display_services(*services->windows);
    WindowDemo app(*services, seconds);
    app.DisplayModes().UseDisplayDevices(display.get());
    app.Initialise();
    app.RunLoop();
    std::printf("screenshots go to %s_screenshots\n", Tulo::ApplicationDataFolder().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string folder = ".";
    bool window = false;
    int seconds = 0;
    kovra::CommandLine line("usage: surface_demo [--out FOLDER] | --window [--seconds N]\n");
    line.value("--out", folder).flag("--window", window).value("--seconds", seconds);
    if (!line.parse(argc, argv))
        return 2;

    if (window)
        return ShowInWindow(seconds);
    const Layout layouts[] = {{"8888", platform::PixelFormat::xrgb8888()}, {"565", platform::PixelFormat::rgb565()}};
    bool ok = true;
    for (const Layout& layout : layouts)
        ok = WriteDemo(layout, folder) && ok;
    return ok ? 0 : 1;
}
