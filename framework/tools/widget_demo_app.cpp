/*
 * Runs a dialog of buttons, a field, a list and a slider, and logs what is done to them, by hand
 * or by a small text script. ParseWidgetScript turns the text into input events timed from zero;
 * Script shifts them to the clock, binds them to the main window and sets the times for the
 * picture and the end of the run. Widgets draw into a canvas, which is copied to the display after
 * a pass that drew something. StepOnce and DrawDirtyWidgets watch those times, the latter also
 * while an open box keeps steps from running.
 */
#include "framework/tools/widget_demo_app.h"

#include "framework/tools/demo_app_setup.h"

#include "framework/fonts/sys_font.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/tools/canvas_display.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/edit_widget.h"
#include "framework/widgets/scrollbar_widget.h"
#include "framework/widgets/slider.h"
#include "framework/widgets/widget_manager.h"
#include "platform/headless/headless_window_system.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/window_messages.h"

#include <cstdio>
#include <sstream>

namespace Tulo {

namespace {

enum DemoId : int { kDemoDialog = 1, kPressButton = 10, kWebButton = 11, kField = 12, kList = 13, kSlider = 14 };
constexpr char kWebPage[] = "https://example.org/kovra/widgets";

// The backdrop every widget is drawn over: a plain colour with a darker band at the top.
class Backdrop : public Widget {
public:
    void Paint(Graphics* g) override
    {
        g->SetColor(Color(38, 70, 83));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Color(28, 52, 62));
        g->FillRect(0, 0, mWidth, 24);
    }
};

// Solid images for the slider, drawn here so the demo needs no data files.
void Fill(MemoryImage& image, int width, int height, const std::vector<std::pair<Rect, Color>>& parts)
{
    // The parts are filled in order over a transparent image, so a later part covers an earlier
    // one.
    image.SetSize(width, height);
    image.ClearToTransparent();
    for (const auto& [rect, colour] : parts)
        image.FillRect(rect, colour, DrawMode::normal);
}

}  // namespace

// Reads one command a line while a running time says when the next event is due. The first line
// that cannot be read ends the parse with its number in error and no script at all, so a caller
// never gets half of one. Blank lines and lines with only a comment are skipped but counted.
std::optional<WidgetScript> ParseWidgetScript(const std::string& text, std::string& error)
{
    WidgetScript script;
    std::uint32_t at = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // The time moves on after the event is stored, so a click at 0 gives its move at 0, press at
    // 20 and release at 40, and the next line starts at 60.
    const auto add = [&](const platform::InputEvent& input) {
        script.events.push_back({at, input});
        at += 20;  // input arrives a little apart, as from a hand
    };
    using platform::InputEvent;
    using platform::InputKind;
    const auto move = [](int x, int y, std::uint32_t held = 0) { return InputEvent::pointer(InputKind::mouse_move, x, y, 0, held); };
    const auto down = [](int x, int y, int button, std::uint32_t held) {
        return InputEvent::pointer(InputKind::button_down, x, y, button, held);
    };
    const auto up = [](int x, int y, int button) { return InputEvent::pointer(InputKind::button_up, x, y, button); };
    while (std::getline(lines, line)) {
        ++number;
        // The cut comes before the command is read, so the text of a type line ends at a '#' too,
        // and the error message shows the line without its comment.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command))
            continue;
        int a = 0, b = 0, c = 0, d = 0;
        bool ok = true;
        // Each condition also reads and checks the command's numbers. A known command with a
        // missing or out-of-range number therefore matches no branch and ends in the last else as
        // unreadable; words left over after the numbers are ignored.
        if (command == "wait" && (words >> a) && a >= 0) {
            at += static_cast<std::uint32_t>(a);
        } else if (command == "move" && (words >> a >> b)) {
            add(move(a, b));
        } else if (command == "press" && (words >> a >> b)) {
            add(down(a, b, kClickLeft, kHeldLeft));
        } else if (command == "release" && (words >> a >> b)) {
            add(up(a, b, kClickLeft));
        } else if (command == "click" && (words >> a >> b)) {
            add(move(a, b));
            add(down(a, b, kClickLeft, kHeldLeft));
            add(up(a, b, kClickLeft));
        } else if (command == "tap" && (words >> a >> b)) {
            add(move(a, b));
            // Stored without add, so the time stands still and the release gets the same time as
            // the press.
            script.events.push_back({at, down(a, b, kClickLeft, kHeldLeft)});
            add(up(a, b, kClickLeft));
        } else if (command == "rclick" && (words >> a >> b)) {
            add(move(a, b));
            add(down(a, b, kClickRight, kHeldRight));
            add(up(a, b, kClickRight));
        } else if (command == "wheel" && (words >> a) && a >= -100 && a <= 100) {
            // Steps of one notch each; negative turns towards the player.
            add(InputEvent::wheel_turn(a * platform::wheel_delta));
        } else if (command == "drag" && (words >> a >> b >> c >> d)) {
            add(move(a, b));
            add(down(a, b, kClickLeft, kHeldLeft));
            // Four held moves in equal parts, the last one on the end point: from 10 20 to 50 60
            // they are at 20 30, 30 40, 40 50 and 50 60. Multiplying before dividing keeps integer
            // rounding from adding up.
            for (int step = 1; step <= 4; ++step)
                add(move(a + (c - a) * step / 4, b + (d - b) * step / 4, kHeldLeft));
            add(up(c, d, kClickLeft));
        } else if (command == "key" && (words >> a) && a > 0 && a < 256) {
            add(InputEvent::press(InputKind::key_down, static_cast<std::uint32_t>(a)));
            add(InputEvent::press(InputKind::key_up, static_cast<std::uint32_t>(a)));
        } else if ((command == "keydown" || command == "keyup") && (words >> a) && a > 0 && a < 256) {
            add(InputEvent::press(command == "keydown" ? InputKind::key_down : InputKind::key_up, static_cast<std::uint32_t>(a)));
        } else if (command == "type") {
            // Blanks before the text are skipped, those inside and after it are typed. Each UTF-16
            // unit is an event of its own, so a character outside the basic plane takes two; a
            // line with no text adds none.
            std::string rest;
            std::getline(words >> std::ws, rest);
            for (const char16_t ch : platform::utf8_to_utf16(rest))
                add(InputEvent::typed(ch));
        } else if (command == "activate" && (words >> a) && (a == 0 || a == 1)) {
            add(InputEvent::notice(InputKind::activate, static_cast<std::uintptr_t>(a)));
        } else if (command == "shot") {
            // Takes no time of its own, and a later shot line replaces an earlier one.
            script.shotAt = at;
        } else if (command == "close") {
            add(InputEvent::notice(InputKind::close));
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return std::nullopt;
        }
    }
    // Includes the gap after the last event and a wait at the end, so a closing wait line makes
    // the run longer.
    script.endsAt = at;
    return script;
}

// The widgets' listeners: each reports to the demo's log.
class WidgetDemoApp::Listeners : public EditListener, public ListListener, public SliderListener {
public:
    explicit Listeners(WidgetDemoApp& app) : mApp(app) {}
    void OnReturnPressed(int, const std::u16string& text) override
    {
        mApp.Note("field: return with \"" + platform::utf16_to_utf8(text) + "\"");
    }
    void OnRowClicked(int, int row, int clicks) override
    {
        mApp.mList->SelectRow(row);
        mApp.Note("list: row " + std::to_string(row) + " selected");
    }
    void OnSliderMoved(int, double fraction) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", fraction);
        mApp.Note(std::string("slider: ") + text);
    }

private:
    WidgetDemoApp& mApp;
};

WidgetDemoApp::WidgetDemoApp(platform::Services& services, platform::DisplayServices* display)
    : DemoAppBase(services), mListeners(std::make_unique<Listeners>(*this))
{
    SetUpDemoApp(*this, display, "KovraWidgetDemo", u"Kovra: widgets", kWidth, kHeight, mCanvas);
    Product().mWorkingFolder = {};
}

WidgetDemoApp::~WidgetDemoApp()
{
    // The widgets leave the tree before they go; the dialog is the application's to delete.
    WidgetManager& widgets = *GetWidgetManager();
    // The dialog may have been deleted by now, so mDialog is only compared, not followed: when its
    // id no longer finds it, the detaching is skipped.
    if (mDialog && Dialogs().FindDialog(kDemoDialog) == mDialog) {
        for (Widget* w : {static_cast<Widget*>(mPressButton.get()), static_cast<Widget*>(mWebButton.get()),
                          static_cast<Widget*>(mField.get()), static_cast<Widget*>(mList.get()),
                          static_cast<Widget*>(mListBar.get()), static_cast<Widget*>(mSlider.get())})
            if (w && w->Parent())
                w->Parent()->DetachChild(w);
    }
    if (mBackdrop)
        widgets.DetachChild(mBackdrop.get());
    // The manager must not be left pointing at the canvas once that is gone.
    widgets.SetScreenImage(nullptr);
}

void WidgetDemoApp::Note(const std::string& line)
{
    mLog.push_back(line);
    std::printf("widget_demo: %s\n", line.c_str());
    // Without the flush, lines sent to a pipe or file could wait in the buffer until the run ends.
    std::fflush(stdout);
}

void WidgetDemoApp::OnInitHookA()
{
    Build();
}

void WidgetDemoApp::Build()
{
    // Keeps a second call from adding another dialog and replacing widgets that are already in the
    // tree.
    if (mBuilt)
        return;
    mBuilt = true;
    WidgetManager& widgets = *GetWidgetManager();
    GiveCanvasToWidgets(widgets, mCanvas);

    mBackdrop = std::make_unique<Backdrop>();
    // The backdrop covers the whole canvas, so it has to lie under the dialog and leave the
    // pointer to it.
    mBackdrop->SetZOrder(-1);
    mBackdrop->SetPointerTarget(false);
    mBackdrop->SetBounds(0, 0, kWidth, kHeight);
    widgets.InsertChild(mBackdrop.get());

    auto* dialog = new Dialog(nullptr, nullptr, kDemoDialog, false, u"Every widget",
                              u"Press the button, pick a row, move the slider and type a name.", u"",
                              Dialog::kOkCancel);
    dialog->SetBounds(100, 40, 440, 400);
    Dialogs().AttachDialog(kDemoDialog, dialog);
    mDialog = dialog;

    // The widgets form a column 360 wide, which with 40 on either side fills the dialog's 440. The
    // two buttons of 160 leave 40 between them, and the list's 344 and its bar's 16 add up to the
    // same 360.
    const int left = 40;
    mPressButton = std::make_unique<ButtonWidget>(kPressButton, this);
    mPressButton->mLabel = u"Press me";
    mPressButton->SetBounds(left, 100, 160, 28);
    mWebButton = std::make_unique<ButtonWidget>(kWebButton, this);
    mWebButton->mLabel = u"Web page";
    mWebButton->SetBounds(left + 200, 100, 160, 28);

    mField = std::make_unique<EditWidget>(kField, mListeners.get());
    mField->SetMaxLength(24);
    mField->SetBounds(left, 144, 360, 26);

    mListFont = std::make_unique<SysFont>("Arial Unicode MS", 10, false, false, false);
    mList = std::make_unique<ListWidget>(kList, mListFont.get(), mListeners.get());
    mList->SetRowHeight(20);
    // The bar reports to the list and the list is given the bar, so each can follow the other;
    // both carry the id kList.
    mListBar = std::make_unique<ScrollbarWidget>(kList, mList.get());
    mList->LinkScrollbar(mListBar.get());
    for (int i = 1; i <= 12; ++i)
        mList->InsertRow(u"Row " + platform::utf8_to_utf16(std::to_string(i)), false);

    Fill(mTrack, 30, 12, {{{0, 2, 30, 8}, Color(90, 90, 90)}, {{0, 4, 30, 4}, Color(200, 200, 200)}});
    // The light part is one pixel smaller on every side, which leaves a dark edge around the
    // thumb.
    Fill(mThumb, 14, 22, {{{0, 0, 14, 22}, Color(20, 20, 20)}, {{1, 1, 12, 20}, Color(240, 200, 60)}});
    mSlider = std::make_unique<Slider>(&mTrack, &mThumb, kSlider, mListeners.get());
    mSlider->SetBounds(left, 306, 360, 24);
    mSlider->SetFraction(0.3);

    for (Widget* w : {static_cast<Widget*>(mPressButton.get()), static_cast<Widget*>(mWebButton.get()),
                      static_cast<Widget*>(mField.get()), static_cast<Widget*>(mList.get()),
                      static_cast<Widget*>(mSlider.get())})
        dialog->InsertChild(w);
    dialog->InsertChild(mListBar.get());
    mList->SetBounds(left, 184, 344, 112);
    mListBar->ArrangeParts(left + 344, 184, 16, 112);
    // Twelve rows of 20 are 240 high and the list shows 112, so there is something to scroll.
    mListBar->SetMaximum(mList->RowCount());
    mList->SetBounds(left, 184, 344, 112);  // tells the bar its page
    widgets.SetFocusTo(mField.get());
    widgets.InvalidateTree();
}

void WidgetDemoApp::Script(platform::HeadlessWindowSystem& windows, const WidgetScript& script)
{
    // Script times count from this call, while the headless windows are given times on the clock.
    // The main window has to exist by now, since the events are bound to it here.
    const std::uint32_t start = Now();
    // The input is the main window's (the first window is the hidden message window).
    for (const auto& [at, input] : script.events)
        windows.script(input.to(Window().MainWindow()), start + at);
    if (script.shotAt)
        mShotAt = start + *script.shotAt;
    // One second is left for the last input to take effect: a script of a single click has its end
    // at 60, so the run closes 1060 ms after the start.
    mEndAt = start + script.endsAt + 1000;
}

void WidgetDemoApp::ButtonClicked(int id)
{
    if (id == kPressButton) {
        ++mPresses;
        mPressButton->mLabel = u"Pressed " + platform::utf8_to_utf16(std::to_string(mPresses)) + u"x";
        mPressButton->Invalidate();
        Note("button: pressed " + std::to_string(mPresses));
    } else if (id == kWebButton) {
        // The page is asked for while the line is being put together, so whatever is logged during
        // that call comes before this line.
        Note(std::string("web page: asked for ") + kWebPage + (Dialogs().OpenWebPage(kWebPage, false) ? "" : " (refused)"));
    } else {
        // Buttons that are not the demo's own are left to the base class.
        TuloAppBase::ButtonClicked(id);
    }
}

void WidgetDemoApp::DialogButtonClicked(int dialogId, int buttonId)
{
    if (dialogId != kDemoDialog)
        return;
    // Cancel is only logged here; any other button of the dialog is taken as OK and asks whether
    // to close.
    if (buttonId == Dialog::kSecondButton) {
        Note("dialog: cancel");
        return;
    }
    Note("dialog: ok with \"" + platform::utf16_to_utf8(mField->Text()) + "\"");
    if (ShowMessageBoxW(u"Close the widget demo?", u"Widget demo", platform::mb_yesno) == platform::id_yes)
        CloseDown();
}

int WidgetDemoApp::ShowMessageBoxW(const std::u16string& text, const std::u16string& title, std::uint32_t flags)
{
    // The answer is known only when the base call returns, so the log line follows whatever was
    // logged while the box was open.
    const int answer = TuloAppBase::ShowMessageBoxW(text, title, flags);
    Note("message box \"" + platform::utf16_to_utf8(text) + "\": answer " + std::to_string(answer));
    return answer;
}

void WidgetDemoApp::OnWebPageOpened(const std::string& url)
{
    Note("web page: opened " + url);
    TuloAppBase::OnWebPageOpened(url);
}

void WidgetDemoApp::OnWebPageFailed(const std::string& url)
{
    Note("web page: failed " + url);
    TuloAppBase::OnWebPageFailed(url);
}

void WidgetDemoApp::StepOnce()
{
    TuloAppBase::StepOnce();
    // The signed difference keeps the order right across a wrap of the clock: with the end at 16
    // and the clock 32 ms before it, just short of the wrap, the result is -32 and the run goes
    // on.
    if (mEndAt && static_cast<std::int32_t>(Now() - *mEndAt) >= 0) {
        Note("script ended");
        CloseDown();
    }
}

bool WidgetDemoApp::DrawDirtyWidgets()
{
    // The base class draws first, so that both the display and the picture below get the widgets
    // as this pass left them.
    const bool drew = TuloAppBase::DrawDirtyWidgets();
    if (drew)
        CopyToDisplay();
    if (mShotAt && !mShot && static_cast<std::int32_t>(Now() - *mShotAt) >= 0)
        mShot = std::make_unique<MemoryImage>(mCanvas);
    // A box left open when the script has ended (its loop runs no steps) is closed with the window.
    if (mEndAt && Dialogs().InSystemPopup() && !mEndPosted && static_cast<std::int32_t>(Now() - *mEndAt) >= 0) {
        // This runs again on later passes while the box is still open, and the flag keeps them
        // from posting another close.
        mEndPosted = true;
        Note("script ended with a box open");
        mServices.windows->post_event(platform::InputEvent::notice(platform::InputKind::close).to(Window().MainWindow()));
    }
    return drew;
}

void WidgetDemoApp::CopyToDisplay()
{
    CopyCanvasToDisplay(DisplayModes().Display(), mCanvas);
}

}  // namespace Tulo
