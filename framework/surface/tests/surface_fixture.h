#pragma once
// A running display for the surface-image tests: the framework's application object on the
// headless back-end, its display started in a window on a desktop of the chosen pixel layout.
// The application is the images' host, as in the program; surface images made on the display are
// drawn and read back as the program does.

#include "framework/display/display_interface.h"
#include "framework/surface/dd_image.h"
#include "framework/testing/app_parts_access.h"
#include "framework/testing/test_app.h"
#include "platform/display_software_device.h"
#include "platform/headless/headless_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Tulo::testing {

// The layouts every loop family is run over.
struct NamedFormat {
    const char* name;
    platform::PixelFormat format;
};
inline const NamedFormat kSurfaceFormats[] = {
    {"565", platform::PixelFormat::rgb565()},
    {"555", platform::PixelFormat::rgb555()},
    {"444", {16, 0x0F00, 0x00F0, 0x000F, 0}},
    {"8888", platform::PixelFormat::xrgb8888()},
    {"8888 blue on top", {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0}},
};

class SurfaceDisplay {
public:
    explicit SurfaceDisplay(platform::PixelFormat format, int width = 64, int height = 48)
    {
        app.Window().SizeDrawingArea(width, height);
        device.set_desktop_format(format);
        Tulo::testing::AppPartsAccess::SetMainWindow(app.Window(), host.windows.create_window(
            {.title = u"surface", .x = 10, .y = 10, .client_width = width, .client_height = height, .visible = true}));
        window = app.Window().MainWindow();
        const int result = app.DisplayModes().InitDisplay();
        EXPECT_EQ(result, DDInterface::RESULT_OK) << display.ErrorText();
    }
    SurfaceDisplay(const SurfaceDisplay&) = delete;
    SurfaceDisplay& operator=(const SurfaceDisplay&) = delete;

    // A surface image of the given ARGB pixels (its alpha flags computed).
    std::unique_ptr<DDImage> Image(int width, int height, const std::vector<std::uint32_t>& argb)
    {
        auto image = std::make_unique<DDImage>(&display);
        image->AssignBits(argb.data(), width, height, true);
        return image;
    }
    // A surface image of one colour, held in its surface (as drawing destinations are).
    std::unique_ptr<DDImage> Canvas(int width, int height, std::uint32_t argb)
    {
        auto image = Image(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb));
        EXPECT_TRUE(image->BuildSurface());
        return image;
    }
    // A memory image (not a surface image) of the pixels.
    std::unique_ptr<MemoryImage> Memory(int width, int height, const std::vector<std::uint32_t>& argb)
    {
        auto image = std::make_unique<MemoryImage>(&app.Images());
        image->AssignBits(argb.data(), width, height, true);
        return image;
    }

    [[nodiscard]] platform::PixelFormat Format() const { return device.display_format(); }
    // The surface pixel of an ARGB colour, cut the way the surface images convert.
    [[nodiscard]] std::uint32_t Native(std::uint32_t argb) const
    {
        const struct {
            std::uint32_t mask;
            int shift, bits, from;
        } channels[] = {{display.mRedMask, display.mRedShift, display.mRedBits, 16},
                        {display.mGreenMask, display.mGreenShift, display.mGreenBits, 8},
                        {display.mBlueMask, display.mBlueShift, display.mBlueBits, 0}};
        std::uint32_t out = 0;
        for (const auto& c : channels)
            out |= ((((argb >> c.from) & 0xFFu) >> (8 - c.bits)) << c.shift) & c.mask;
        return out;
    }
    // The surface's pixels, row by row.
    static std::vector<std::uint32_t> SurfacePixels(DDImage& image)
    {
        std::vector<std::uint32_t> out;
        platform::Surface* surface = image.PeekSurface();
        if (surface == nullptr)
            return out;
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x)
                out.push_back(surface->pixel(x, y));
        return out;
    }

    platform::HeadlessServices host;
    platform::HeadlessDisplay device{host.windows, host.clock};
    platform::SoftwareDirect3DDevice device3D;
    TestApp app{host};  // the host of every image, the display's own included
    DDInterface& display = [this]() -> DDInterface& {
        Tulo::testing::AppPartsAccess::SetDisplay(app.DisplayModes(), std::make_unique<DDInterface>(&app.AsDisplayHost(), &device, &device3D));
        return *app.DisplayModes().Display();
    }();
    platform::WindowHandle window = platform::no_window;
};

// One row of a surface image's surface, as stored.
inline std::vector<std::uint32_t> SurfaceRow(DDImage& image, int y)
{
    std::vector<std::uint32_t> out;
    for (int x = 0; x < image.GetWidth(); ++x)
        out.push_back(image.PeekSurface()->pixel(x, y));
    return out;
}

}  // namespace Tulo::testing
