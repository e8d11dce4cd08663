/*
 * Parses a timed input script and runs an application that feeds window input to a screen system
 * beside the widget tree. The init hook builds the screens and turns an exception into an error
 * text and a close-down. After that, delivered input is queued, and each step hands the queue to
 * the screens, ticks them and then runs the base step. Drawing takes the pictures that have fallen
 * due. Script times are relative to the call of Script(), which turns them into clock times.
 */
#include "corvel/tools/screens_demo_app.h"

#include "corvel/screens/corvel_screen_system.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"
#include "corvel/tools/screens_demo_screens.h"

#include "framework/tools/canvas_display.h"
#include "framework/tools/demo_app_setup.h"
#include "framework/widgets/widget_manager.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace kovra::corvel {

namespace {

constexpr char kLanguage[] = "en";
// How long the cursor rests before the hover message, as the system's default.
constexpr std::uint32_t kHoverTime = 400;

// The window's input the screens hear at each step.
bool screens_hear(Tulo::InputKind kind)
{
    using Tulo::InputKind;
    // mouse_hover falls to the default, as HandInput() makes that event itself.
    switch (kind) {
    case InputKind::mouse_move:
    case InputKind::button_down:
    case InputKind::button_up:
    case InputKind::wheel:
    case InputKind::key_down:
    case InputKind::key_up:
    case InputKind::character: return true;
    default: return false;
    }
}

// The signed difference keeps the order right when the 32-bit clock wraps: now 5 and at 0xFFFFFFFB
// differ by 10, so the time is due. This holds while the two are less than 2^31 apart.
bool due(std::uint32_t now, std::uint32_t at) { return static_cast<std::int32_t>(now - at) >= 0; }

}  // namespace

std::optional<ScreensDemoScript> parse_screens_demo_script(const std::string& text, std::string& error)
{
    ScreensDemoScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#' find() gives npos and the whole line is kept. The cut text serves the shot
        // test and the error message; the widget parser gets the full line.
        std::string command = line.substr(0, line.find('#'));
        std::istringstream words(command);
        std::string first;
        if ((words >> first) && first == "shot") {
            std::string name;
            words >> name;
            // A shot takes no time itself: it falls due where the lines before it end. A missing
            // name leaves the string empty, the key Picture() looks up.
            script.shots.push_back({script.ends_at, name});
            continue;
        }
        // Every other line is the widget demo's.
        std::string line_error;
        const auto part = Tulo::ParseWidgetScript(line, line_error);
        if (!part) {
            error = "line " + std::to_string(number) + ": cannot read \"" + command + "\"";
            return std::nullopt;
        }
        // Times inside a part count from its own start, so they are shifted by what came before:
        // after a part lasting 500, an event at 20 lands at 520.
        for (const auto& [at, input] : part->events)
            script.events.push_back({script.ends_at + at, input});
        script.ends_at += part->endsAt;
    }
    return script;
}

ScreensDemoApp::ScreensDemoApp(platform::Services& services, platform::DisplayServices* display,
                               const std::string& data_folder)
    : DemoAppBase(services), mDataFolder(data_folder)
{
    Tulo::SetUpDemoApp(*this, display, "KovraScreensDemo", u"Kovra: screens", kWidth, kHeight, mCanvas);
    // The program runs beside its data, as the game does: the start-up makes the folder that
    // holds the data folder the current one (and the pack layer's), until the end of the run.
    const std::filesystem::path folder = std::filesystem::absolute(data_folder).lexically_normal();
    // A trailing slash leaves the filename empty: "/x/data/" becomes "/x/data" here, so the parent
    // taken next is "/x" with or without the slash.
    mDataPath = folder.has_filename() ? folder : folder.parent_path();
    Product().mWorkingFolder = mDataPath.parent_path().string();
    mPreviousFolder = std::filesystem::current_path().string();
}

ScreensDemoApp::~ScreensDemoApp()
{
    // This may be a repeated call, after a close-down or a failed build; resetting empty pointers
    // does nothing.
    TearDown();
    GetWidgetManager()->SetScreenImage(nullptr);
    if (!mPreviousFolder.empty()) {
        std::error_code ignored;
        std::filesystem::current_path(mPreviousFolder, ignored);
    }
}

void ScreensDemoApp::TearDown()
{
    mScreenInput.clear();
    // Screens before their system, the skins after every control that reads them.
    mMainScreen.reset();
    mScreens.reset();
    mSkins.reset();
    mResources.reset();
}

void ScreensDemoApp::OnCloseDown()
{
    TearDown();
}

void ScreensDemoApp::Note(const std::string& line)
{
    mLog.push_back(line);
    std::printf("screens_demo: %s\n", line.c_str());
    std::fflush(stdout);
}

void ScreensDemoApp::OnInitHookA()
{
    Tulo::GiveCanvasToWidgets(*GetWidgetManager(), mCanvas);
    try {
        Build();
    } catch (const std::exception& e) {
        mError = e.what();
        Note(std::string("cannot build the screens: ") + e.what());
        // Build() may have stopped halfway, so whatever it did make is released before closing.
        TearDown();
        CloseDown();
    }
}

void ScreensDemoApp::Build()
{
    std::string error;
    // A null result leaves its reason in error, which is thrown for OnInitHookA() to record.
    mSkins = SkinStartup::open(mDataPath.string(), kLanguage, error);
    if (!mSkins)
        throw std::runtime_error(error);
    // The skins again, over the demo's resources: each screen loads the group of its skin path.
    mResources = std::make_unique<ResourceManager>(&Resources());
    Skin::set_resources_path(mSkins->data_folder() + "Gui/ScreensDemo/resources.xml");
    Skin::create_instance(mResources.get());
    Skin::create_second_instance(mResources.get());
    Skin::set_screen_dimensions(kWidth, kHeight);
    mScreens = std::make_unique<ScreenSystem>(GetWidgetManager(), mResources.get(), &mHost);
    mMainScreen = std::make_unique<DemoMainScreen>(mScreens.get(), [this](const std::string& line) { Note(line); });
    mScreens->request_push_screen(mMainScreen.get());
    GetWidgetManager()->InvalidateTree();
}

void ScreensDemoApp::Script(const ScreensDemoScript& script, const Deliver& deliver)
{
    // One clock reading serves all the times, so events and shots keep their spacing. With start
    // 2000 and ends_at 1500 the run ends at 4500.
    const std::uint32_t start = Now();
    for (const auto& [at, input] : script.events)
        deliver(input.to(Window().MainWindow()), start + at);  // the first window is the hidden message window
    for (const auto& [at, name] : script.shots)
        mShotsDue.push_back({start + at, name});
    mEndAt = start + script.ends_at + 1000;
}

bool ScreensDemoApp::PumpStep(bool* updated)
{
    platform::WindowEvent event;
    // Shutdown is tested before each fetch, so an event that ends the run leaves the later ones
    // unfetched.
    while (!RunState().Shutdown() && mServices.windows->next_event(event))
        DispatchWindowEvent(event);
    return DemoAppBase::PumpStep(updated);
}

void ScreensDemoApp::OnInputDelivered(const Tulo::InputEvent& input)
{
    // Before the build and after teardown there is no screen system, and the input is dropped
    // rather than kept.
    if (mScreens && screens_hear(input.kind))
        mScreenInput.push_back(input);
}

void ScreensDemoApp::HandInput()
{
    std::vector<Tulo::InputEvent> waiting;
    // Swapping first means that input queued while the screens handle this batch waits for the
    // next step, and the loop's vector does not change under it.
    waiting.swap(mScreenInput);
    for (const Tulo::InputEvent& input : waiting) {
        mScreens->on_input(input);
        if (input.kind == Tulo::InputKind::mouse_move) {
            mLastMoveAt = Now();
            mLastMove = input;
            mHoverDue = true;
        }
    }
    // A last move at 1000 makes the hover due from 1400. Clearing the flag gives one hover per
    // rest, until another move sets it again.
    if (mHoverDue && Now() - mLastMoveAt >= kHoverTime) {
        mHoverDue = false;
        // The copy keeps the last move's data, its point included; just the kind changes.
        Tulo::InputEvent hover = mLastMove;
        hover.kind = Tulo::InputKind::mouse_hover;
        mScreens->on_input(hover);
    }
}

void ScreensDemoApp::StepOnce()
{
    if (mScreens) {
        // Input goes in before the tick and the popup is checked after it, so a tooltip opened by
        // either is logged in the same step.
        HandInput();
        mScreens->tick();
        NoteTooltip();
    }
    TuloAppBase::StepOnce();
    // Unless Script() was called, mEndAt is empty and the run has no timed end.
    if (mEndAt && due(Now(), *mEndAt)) {
        Note("script ended");
        CloseDown();
    }
}

bool ScreensDemoApp::DrawDirtyWidgets()
{
    const bool drew = TuloAppBase::DrawDirtyWidgets();
    if (drew)
        Tulo::CopyCanvasToDisplay(DisplayModes().Display(), mCanvas);
    // Checked even when nothing was redrawn, since a shot can fall due over an unchanged picture.
    for (auto it = mShotsDue.begin(); it != mShotsDue.end();) {
        if (!due(Now(), it->first)) {
            ++it;
            continue;
        }
        // A copy, because later drawing changes the canvas. A repeated name replaces the earlier
        // picture.
        mShots[it->second] = std::make_unique<Tulo::MemoryImage>(mCanvas);
        it = mShotsDue.erase(it);
    }
    return drew;
}

void ScreensDemoApp::NoteTooltip()
{
    Tulo::Widget* popup = GetWidgetManager()->Popup();
    if (popup == mShownPopup)
        return;
    // The kept pointer is only compared, never followed, so it may outlast the popup.
    mShownPopup = popup;
    if (!popup) {
        Note("tooltip: hidden");
        return;
    }
    const Tulo::Rect r = popup->GetBounds();
    Note("tooltip: shown from " + std::to_string(r.x) + "," + std::to_string(r.y) + " to " + std::to_string(r.x + r.width) +
         "," + std::to_string(r.y + r.height));
}

Tulo::MemoryImage& ScreensDemoApp::Picture()
{
    // Without an unnamed shot the caller gets the live canvas itself, not a copy.
    const auto it = mShots.find("");
    return it != mShots.end() ? *it->second : mCanvas;
}

}  // namespace kovra::corvel
