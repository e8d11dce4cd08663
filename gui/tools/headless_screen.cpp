/*
 * Runs the application's display on a headless window and device, and reads the drawn frame back
 * as plain 32-bit pixels. The constructor picks the 3D or the software road and throws if the
 * display does not start, so the other methods can count on a running one. Callers draw into the
 * frame image and then ask for the pixels, which are converted from whatever channel masks the
 * surface reports.
 */
#include "gui/tools/headless_screen.h"

#include "base/config/config_store.h"
#include "base/exception.h"
#include "framework/app/tulo_app_base.h"
#include "framework/display/direct3d_interface.h"
#include "framework/display/display_interface.h"
#include "framework/raster/rasterizer_table.h"
#include "framework/surface/dd_image.h"
#include "platform/display_software_device.h"
#include "platform/display_surface.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_window_system.h"

#include <algorithm>
#include <bit>

namespace kovra::game::gui::demo {

// Declaration order matters: the device and the application are built from the host's services, so
// the host comes first. Destruction runs backwards, and the application goes before the devices
// and host it uses.
struct HeadlessScreen::Impl {
    platform::HeadlessServices host;
    platform::HeadlessDisplay device{host.windows, host.clock};
    platform::SoftwareDirect3DDevice device3d;
    Tulo::TuloAppBase app{host.services};
};

HeadlessScreen::HeadlessScreen(bool software) : m_impl(std::make_unique<Impl>())
{
    Tulo::InitRasterizerTable();  // the software roads' triangles, as the game fills it at start-up
    Tulo::TuloAppBase& app = m_impl->app;
    app.Window().SizeDrawingArea(width, height);
    // The window is created with the same size as the drawing area and must exist before the
    // display is started on it.
    const platform::WindowHandle window =
        m_impl->host.windows.create_window({.title = u"scene", .client_width = width, .client_height = height, .visible = true});
    if (app.StartDisplayOn(window, &m_impl->device, &m_impl->device3d, !software) != Tulo::DDInterface::RESULT_OK)
        throw Exception(("the display did not start: " + app.DisplayModes().Display()->ErrorText()).c_str());
    // Objects at sub-pixel positions where the display draws in 3D, whole pixels in software.
    corvel::user_config().set("screen/@acceleration_3d", !software);
    (void)corvel::user_config().load_values();
}

HeadlessScreen::~HeadlessScreen() = default;

// The pointer belongs to the application inside m_impl and must not be used after this screen is
// destroyed.
Tulo::DDInterface* HeadlessScreen::display() { return m_impl->app.DisplayModes().Display(); }

Tulo::DDImage& HeadlessScreen::frame() { return *display()->GetFrameImage(); }

// Gives width * height values, or an empty vector when there is no surface or it cannot be locked,
// so callers should check for empty before indexing.
std::vector<std::uint32_t> HeadlessScreen::pixels()
{
    // The 3D device's scene ends first; its target is read straight from the surface, which the
    // image itself never locks.
    if (Tulo::D3DInterface* d3d = m_impl->app.DisplayModes().Display()->Direct3D(); d3d && is_3d())
        d3d->Flush();
    platform::Surface* surface = frame().GetSurface();
    platform::LockedArea area;
    if (!surface || platform::failed(surface->lock(nullptr, area)))
        return {};
    const platform::PixelFormat& format = surface->format();
    // Starts as opaque black, which is what remains wherever the locked area is smaller than the
    // screen.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000u);
    const auto channel = [](std::uint32_t q, std::uint32_t mask) -> std::uint32_t {
        // A channel without a mask reads as 0. Going on would shift by 32 bits, which is
        // undefined, and divide by zero.
        if (mask == 0)
            return 0;
        const int shift = std::countr_zero(mask);
        const std::uint32_t top = mask >> shift;
        // Stretches the channel to 0..255. With mask 0xF800 the shift is 11 and the top 31, so 31
        // gives 255 and 16 gives 16 * 255 / 31 = 131.
        return ((q & mask) >> shift) * 255u / top;
    };
    for (int y = 0; y < std::min(height, area.height); ++y) {
        // The pitch is in bytes and may be larger than the visible row, so rows are stepped on a
        // byte pointer.
        const std::uint8_t* row = area.bits + static_cast<std::ptrdiff_t>(y) * area.pitch;
        for (int x = 0; x < std::min(width, area.width); ++x) {
            // Any depth other than 16 bits is read as 32-bit pixels.
            const std::uint32_t q = format.bits_per_pixel == 16 ? reinterpret_cast<const std::uint16_t*>(row)[x]
                                                                : reinterpret_cast<const std::uint32_t*>(row)[x];
            pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | channel(q, format.red_mask) << 16 |
                                                             channel(q, format.green_mask) << 8 |
                                                             channel(q, format.blue_mask);
        }
    }
    (void)surface->unlock();
    return pixels;
}

// Reports what the application says about its display, not the flag given to the constructor.
bool HeadlessScreen::is_3d() const { return m_impl->app.IsDisplay3D(); }

}  // namespace kovra::game::gui::demo
