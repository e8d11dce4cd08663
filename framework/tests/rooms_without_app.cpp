// The rooms below the application at work without it: this program links only them. The display
// presents a frame and the widgets run a dialog's modal loop, each asking a host of the test's
// own through the face its room declares.

#include "framework/display/display_host.h"
#include "framework/display/display_interface.h"
#include "framework/image/graphics.h"
#include "framework/surface/dd_image.h"
#include "framework/surface/display_images.h"
#include "framework/testing/test_image_host.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/widget_host.h"
#include "framework/widgets/widget_manager.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_window_system.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Answers the display's questions with fixed values: a 160 by 120 window at 32 bits, no 3D, no
// page flip and no waiting for vertical sync. Only the services, the aspect ratio and the image
// host are real objects, held as members, so this host must outlive a display that uses it.
class TestDisplayHost final : public Tulo::DisplayHost {
public:
    platform::Services& Services() override { return headless.services; }
    // Width and height match the client area of the window the test creates and the rectangle it
    // fills; change them together.
    std::int32_t WindowWidth() const override { return 160; }
    std::int32_t WindowHeight() const override { return 120; }
    std::int32_t ColorDepth() const override { return 32; }
    const Tulo::Fraction& AspectRatio() const override { return aspect; }
    bool SizeMinimized() const override { return false; }
    bool InSystemPopup() const override { return false; }
    bool PageFlip() const override { return false; }
    bool WaitForVSync() const override { return false; }
    bool SoftVSyncWait() const override { return false; }
    void MarkVSyncBroken() override {}
    bool Test3D() const override { return false; }
    bool Auto3D() const override { return false; }
    std::int32_t MinVideoMemory() const override { return 0; }
    std::int32_t RecommendedVideoMemory() const override { return 0; }
    platform::RegistryStore* Registry() override { return nullptr; }
    bool PlayingDemo() const override { return false; }
    void SyncDemoText(std::string&) override {}
    void SyncDemoFlag(bool&) override {}
    void WriteRegText(const std::string&, const std::string&) override {}
    Tulo::ImageHost& Images() override { return images; }
    // Unlike the image host above, this is not a member of the test's host but comes from the
    // surface code's own function.
    Tulo::DisplayImages& SurfaceImages() override { return Tulo::SurfaceDisplayImages(); }

    platform::HeadlessServices headless;
    Tulo::Fraction aspect;
    Tulo::testing::TestImageHost images;
};

TEST(RoomsWithoutApp, TheDisplayPresentsAFrameDrawnThroughItsSurfaceImage)
{
    TestDisplayHost host;
    // The device works on the host's windows and clock, so the host is declared first and
    // destroyed last.
    platform::HeadlessDisplay device{host.headless.windows, host.headless.clock};
    const platform::WindowHandle window =
        host.headless.windows.create_window({.title = u"rooms", .client_width = 160, .client_height = 120, .visible = true});
    // No 3D device is passed, in keeping with the host answering no to Test3D and Auto3D.
    Tulo::DDInterface display{&host, &device};
    // Init has to succeed before a frame image is asked for, so a failure ends the test here with
    // the display's own error text.
    ASSERT_EQ(display.Init(window, true), Tulo::DDInterface::RESULT_OK) << display.ErrorText();
    Tulo::DDImage* frame = display.GetFrameImage();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetHost(), &host.images);  // the frame's memory-image part is the host's

    Tulo::Graphics g(frame);
    g.SetColor(Tulo::Color(255, 0, 0));
    g.FillRect(0, 0, 160, 120);
    ASSERT_TRUE(display.Redraw(nullptr));
    // The size is asserted before the pixel is read, so a missing or wrongly sized frame stops the
    // test first.
    ASSERT_EQ(device.last_frame().width, 160);
    // Samples the middle of the 160 by 120 frame. The mask drops the top byte, so only the colour
    // counts: Color(255, 0, 0) must arrive as 0xFF0000.
    EXPECT_EQ(device.last_frame().at(80, 60) & 0xFFFFFFu, 0xFF0000u);
}

// Host and dialog listener in one: the dialog's loop calls RunStep, the second step presses a
// button, and the press comes back to DialogButtonClicked on the same object. The widget manager
// and the dialog are borrowed pointers, which the test sets before the loop starts.
class TestWidgetHost final : public Tulo::WidgetHost, public Tulo::DialogListener {
public:
    void SetCursorKind(int kind) override { cursorKinds.push_back(kind); }
    // The last kind set is the current one; 0 stands in before any has been set.
    int CursorKind() const override { return cursorKinds.empty() ? 0 : cursorKinds.back(); }
    Tulo::AppSoundLevels* Sounds() override { return nullptr; }
    int FrameTimeMs() const override { return 10; }
    void PutClipboardText(const std::u16string& text) override { clipboard = text; }
    std::u16string ReadClipboardText() override { return clipboard; }
    bool Uses3D() const override { return false; }
    bool InForeground() const override { return true; }
    Tulo::WidgetManager* Widgets() override { return widgets; }
    Tulo::DialogListener* Listener() override { return this; }
    // Finds the one dialog by its id, and gives null for another id or once RemoveDialog has run.
    Tulo::Dialog* FindDialog(int dialogId) override { return dialog && dialogId == dialog->mDialogId ? dialog : nullptr; }
    // Only forgets the pointer and deletes nothing, as the dialog is a local variable of the test.
    // The id is ignored because there is just one dialog.
    void RemoveDialog(int) override { dialog = nullptr; }
    // The second step of the loop clicks the dialog's first button.
    bool RunStep() override
    {
        // The first step passes without a click, so the loop has to go round again. Comparing with
        // == clicks once only, even if more steps follow; dialog must be set by then.
        if (++steps == 2)
            dialog->ButtonClicked(Tulo::Dialog::kFirstButton);
        return true;
    }
    void DialogButtonClicked(int dialogId, int buttonId) override { clicked.emplace_back(dialogId, buttonId); }

    Tulo::WidgetManager* widgets = nullptr;
    Tulo::Dialog* dialog = nullptr;
    std::u16string clipboard;
    std::vector<int> cursorKinds;
    int steps = 0;
    std::vector<std::pair<int, int>> clicked;
};

TEST(RoomsWithoutApp, ADialogWaitsThroughTheStepsOfItsHost)
{
    TestWidgetHost host;
    Tulo::WidgetManager widgets(&host);
    // The manager takes the host in its constructor, so the host's pointer back to it can only be
    // filled in afterwards.
    host.widgets = &widgets;
    Tulo::Dialog dialog(nullptr, nullptr, 7, true, u"Header", u"Lines", u"", Tulo::Dialog::kYesNo);
    widgets.InsertChild(&dialog);
    host.dialog = &dialog;

    dialog.SetCursorKind(1);
    EXPECT_EQ(host.cursorKinds, std::vector<int>{1});
    // The click made in the second step ends the wait, so the result is the first button and
    // exactly two steps are counted.
    EXPECT_EQ(dialog.WaitForResult(true), Tulo::Dialog::kFirstButton);
    EXPECT_EQ(host.steps, 2);
    EXPECT_EQ(host.clicked, (std::vector<std::pair<int, int>>{{7, Tulo::Dialog::kFirstButton}}));
    EXPECT_EQ(host.dialog, nullptr);  // removed by the host when asked
    // The dialog is declared after the manager and so destroyed before it; detaching it first
    // keeps the manager from holding a child that no longer exists.
    widgets.DetachChild(&dialog);
}

}  // namespace
