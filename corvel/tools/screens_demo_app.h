#pragma once
// The screens demo: the demo skin's screen pushed on the screen system, a modal box that opens
// over it, a tooltip on a resting cursor. Window messages reach both the widget tree (through the
// application base) and the screen system (queued, at the start of each update step, as the
// shell hands them over); a cursor resting 400 ms sends the hover message the tooltips wait for.
// A script of input drives it headless and takes its pictures. Shared by screens_demo and its
// reference test.

#include "corvel/utils/app_host.h"
#include "framework/tools/demo_app_setup.h"

#include "framework/app/tulo_app_base.h"
#include "framework/image/memory_image.h"
#include "framework/tools/widget_demo_app.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kovra::corvel {

class DemoMainScreen;
class SkinStartup;
class ResourceManager;
class ScreenSystem;

// The widget demo's script lines (see Tulo::WidgetScript), and "shot [NAME]": a picture at that
// time, the one written by --shot without a name, else "NAME.png" beside it.
struct ScreensDemoScript {
    std::vector<std::pair<std::uint32_t, platform::InputEvent>> events;
    std::vector<std::pair<std::uint32_t, std::string>> shots;
    std::uint32_t ends_at = 0;
};
// Nothing (and the line's number and text in error) for a line it does not understand.
[[nodiscard]] std::optional<ScreensDemoScript> parse_screens_demo_script(const std::string& text, std::string& error);

class ScreensDemoApp : public Tulo::DemoAppBase {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    // The screens run beside the data: from Initialise on, the current folder is data_folder's
    // parent; the previous one comes back when the application goes.
    ScreensDemoApp(platform::Services& services, platform::DisplayServices* display, const std::string& data_folder);
    ~ScreensDemoApp() override;

    // Hands the script's events to deliver (with the time each is due on the clock); the run
    // ends a second after the last.
    using Deliver = std::function<void(const platform::InputEvent&, std::uint32_t)>;
    void Script(const ScreensDemoScript& script, const Deliver& deliver);
    // The pictures the script took, by name ("" for the unnamed one).
    [[nodiscard]] const std::map<std::string, std::unique_ptr<Tulo::MemoryImage>>& Shots() const { return mShots; }
    // The unnamed shot, or the picture as it is now.
    [[nodiscard]] Tulo::MemoryImage& Picture();
    // What the widgets were last drawn into.
    [[nodiscard]] Tulo::MemoryImage& Canvas() { return mCanvas; }
    // Empty unless the screens could not be built (a file of the data is missing or damaged).
    [[nodiscard]] const std::string& Error() const { return mError; }

    std::vector<std::string> mLog;

    void StepOnce() override;
    bool PumpStep(bool* updated) override;

protected:
    void OnInitHookA() override;
    bool DrawDirtyWidgets() override;
    void OnCloseDown() override;
    // The screens' share of the input the framework handed on, kept for their next step.
    void OnInputDelivered(const Tulo::InputEvent& input) override;

private:
    void Note(const std::string& line);
    void Build();
    void TearDown();
    // The input kept for the screen system (while it exists), then the hover once the cursor
    // rests.
    void HandInput();
    // Logs the tooltip the screen system shows, when it changes.
    void NoteTooltip();

    std::string mDataFolder;
    std::filesystem::path mDataPath;  // absolute
    std::string mPreviousFolder;      // the current folder before the run, put back at the end
    Tulo::MemoryImage mCanvas;
    std::map<std::string, std::unique_ptr<Tulo::MemoryImage>> mShots;
    std::vector<std::pair<std::uint32_t, std::string>> mShotsDue;
    std::optional<std::uint32_t> mEndAt;
    std::string mError;
    std::uint32_t mLastMoveAt = 0;
    Tulo::InputEvent mLastMove;
    std::vector<Tulo::InputEvent> mScreenInput;
    bool mHoverDue = false;
    Tulo::Widget* mShownPopup = nullptr;
    std::unique_ptr<ResourceManager> mResources;
    AppHost mHost{*this};
    std::unique_ptr<SkinStartup> mSkins;
    std::unique_ptr<ScreenSystem> mScreens;
    std::unique_ptr<DemoMainScreen> mMainScreen;
};

}  // namespace kovra::corvel
