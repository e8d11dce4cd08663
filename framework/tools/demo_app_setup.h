#pragma once
// What every demo program's application sets up first: the display it runs on, a command line
// taken as read (the program parsed its own), its product name, no single-instance lock (scripted
// runs may overlap), its window's title and size, and the canvas its widgets draw into.

#include "framework/app/tulo_app_base.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget_manager.h"

#include <string>

namespace Tulo {

inline void SetUpDemoApp(TuloAppBase& app, platform::DisplayServices* display, const char* productName,
                         std::u16string title, int width, int height, MemoryImage& canvas)
{
    app.DisplayModes().UseDisplayDevices(display);
    app.Product().mCommandLineRead = true;
    app.Product().mProductName = productName;
    app.Product().mSingleInstance = false;
    app.TitleWindow(std::move(title));
    app.Window().SizeDrawingArea(width, height);
    canvas.SetSize(width, height);
    canvas.ClearToTransparent();
}

// The widget tree draws into the canvas, of the window's size.
inline void GiveCanvasToWidgets(WidgetManager& widgets, MemoryImage& canvas)
{
    widgets.SetScreenImage(&canvas);
    widgets.SetGameArea({0, 0, canvas.GetWidth(), canvas.GetHeight()});
}

// A demo program's application: its loop passes rest a millisecond when they updated nothing,
// instead of spinning.
class DemoAppBase : public TuloAppBase {
public:
    using TuloAppBase::TuloAppBase;

    bool PumpStep(bool* updated) override
    {
        bool didUpdate = false;
        const bool result = TuloAppBase::PumpStep(&didUpdate);
        if (updated)
            *updated = didUpdate;
        if (!didUpdate)
            mServices.clock->sleep_ms(1);
        return result;
    }
};

}  // namespace Tulo
