#pragma once
// The widget demo: one dialog holding every widget kind of the framework (push button, text
// field, list with its scroll bar, slider) over a plain backdrop. Its OK button asks through the
// application's own message box whether to close; another button opens a web page. Everything
// that happens is written to the demo's log. A script of input (see ParseWidgetScript) can drive
// it headless, and the picture can be taken at a scripted time. Shared by widget_demo and its
// reference test.

#include "framework/app/tulo_app_base.h"
#include "framework/tools/demo_app_setup.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/list_widget.h"
#include "platform/platform_fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tulo {

class Dialog;
class EditWidget;
class Slider;

// A script line by line, times in milliseconds from the start:
//   wait MS | move X Y | press X Y | release X Y | click X Y | tap X Y | rclick X Y |
//   drag X1 Y1 X2 Y2 | wheel STEPS | key CODE | keydown CODE | keyup CODE | type TEXT |
//   activate 0|1 | shot | close
//   ('#' starts a comment; keydown and keyup hold a key, as Ctrl while another is pressed; tap is a
//   click whose press and release come at the same moment, as from a touchpad tapped, so that
//   both reach the program between two of its frames)
struct WidgetScript {
    std::vector<std::pair<std::uint32_t, platform::InputEvent>> events;  // window: set when scripted
    std::optional<std::uint32_t> shotAt;  // when the picture is taken
    std::uint32_t endsAt = 0;             // time of the last command
};
// Nothing (and the line's number and text in error) for a line it does not understand.
[[nodiscard]] std::optional<WidgetScript> ParseWidgetScript(const std::string& text, std::string& error);

class WidgetDemoApp : public DemoAppBase {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    WidgetDemoApp(platform::Services& services, platform::DisplayServices* display);
    ~WidgetDemoApp() override;

    // Hands the script's events to the headless windows; the run ends a second after the last.
    void Script(platform::HeadlessWindowSystem& windows, const WidgetScript& script);
    // The picture as it was at the scripted time, or now when no time was scripted.
    [[nodiscard]] MemoryImage& Picture() { return mShot ? *mShot : mCanvas; }

    std::vector<std::string> mLog;

    // The demo's own listeners.
    void ButtonClicked(int id) override;
    void DialogButtonClicked(int dialogId, int buttonId) override;
    void OnWebPageOpened(const std::string& url) override;
    void OnWebPageFailed(const std::string& url) override;
    int ShowMessageBoxW(const std::u16string& text, const std::u16string& title, std::uint32_t flags) override;
    void StepOnce() override;

protected:
    void OnInitHookA() override;
    bool DrawDirtyWidgets() override;

private:
    class Listeners;
    void Build();
    void Note(const std::string& line);
    // The drawn picture into the display's frame surface, when there is a display.
    void CopyToDisplay();

    MemoryImage mCanvas;
    std::unique_ptr<MemoryImage> mShot;
    std::optional<std::uint32_t> mShotAt;
    std::optional<std::uint32_t> mEndAt;
    MemoryImage mTrack;
    MemoryImage mThumb;
    std::unique_ptr<Listeners> mListeners;
    std::unique_ptr<Widget> mBackdrop;
    Dialog* mDialog = nullptr;  // kept by the application's dialog table
    std::unique_ptr<ButtonWidget> mPressButton;
    std::unique_ptr<ButtonWidget> mWebButton;
    std::unique_ptr<EditWidget> mField;
    std::unique_ptr<Font> mListFont;
    std::unique_ptr<ListWidget> mList;
    std::unique_ptr<ScrollbarWidget> mListBar;
    std::unique_ptr<Slider> mSlider;
    int mPresses = 0;
    bool mBuilt = false;
    bool mEndPosted = false;
};

}  // namespace Tulo
