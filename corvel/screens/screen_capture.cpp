/*
 * Produces pixel images of screens in two ways: a screen's root control draws itself into an
 * off-screen image, or the display's current frame is copied. The first also works for a hidden or
 * covered screen, because visibility and the capture flag are switched for the duration. The grey
 * conversion works in place on an image's 32-bit pixels.
 */
#include "corvel/screens/screen_capture.h"

#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/screens/screen_control.h"
#include "corvel/utils/app_host.h"

#include "framework/display/display_interface.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/surface/dd_image.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"

#include <cstdint>
#include <mutex>

namespace kovra::corvel {

std::unique_ptr<Tulo::MemoryImage> create_screen_image(BasicScreen& screen)
{
    ProfileScope scope("create_screen_image");
    const math::Dimensions2i size = screen.dimensions();
    auto image = std::make_unique<Tulo::MemoryImage>();
    image->SetSize(size.width(), size.height());
    image->ClearToTransparent();
    ScreenControl& root = screen.control();
    const bool was_visible = root.is_visible();
    root.set_visible(true);
    {
        // A covered screen leaves its background to its drawer; the picture needs it.
        const ScreenControl::CaptureScope capturing(root);
        Tulo::Graphics g(image.get());
        root.draw_at(&g, 0, 0);
    }
    // The earlier value is put back rather than false, since the screen may have been visible when
    // the picture was asked for.
    root.set_visible(was_visible);
    return image;
}

void capture_screen(const AppHost& app, Tulo::MemoryImage& target)
{
    ProfileScope scope("capture_screen");
    const math::Dimensions2i size = app.window_size();
    if (target.GetWidth() != size.width() || target.GetHeight() != size.height())
        throw_runtime_error(KOVRA_HERE, "Attempt to capture the screen in the invalid size of the image");
    Tulo::DDInterface* display = app.display();
    if (!display)
        return;
    display->ReadFrame([&](const std::shared_ptr<platform::Surface>& frame) {
        Tulo::DDImage wrapper(display);
        wrapper.SetSurface(frame);
        bool has_pixels = false;
        {
            ProfileScope read("dd_image.GetBits()");
            has_pixels = wrapper.GetBits() != nullptr;
        }
        // If the frame gives no pixels, the target keeps what it held before.
        if (has_pixels) {
            ProfileScope draw("g.DrawImage(&dd_image, 0, 0)");
            Tulo::Graphics g(&target);
            g.DrawImage(&wrapper, 0, 0);
        }
        wrapper.DropSurface();
    });
}

void convert_to_grey(Tulo::MemoryImage& image)
{
    ProfileScope scope("convert_to_grey");
    std::uint32_t* bits = image.GetBits();
    if (!bits)
        return;
    const std::size_t count = static_cast<std::size_t>(image.GetWidth()) * static_cast<std::size_t>(image.GetHeight());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = bits[i];
        // The sum is at most 765, so the quotient fits in 8 bits. For 0x80FF6000 it is (255 + 96 +
        // 0) / 3 = 117, or 0x75, and the pixel becomes 0x80757575.
        const std::uint32_t grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
        bits[i] = (p & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
    }
    // The pixels were written through the raw pointer, so the image has to be told that they
    // changed.
    image.MarkBitsChanged();
}

}  // namespace kovra::corvel
