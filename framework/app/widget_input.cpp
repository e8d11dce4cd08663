// The application's side of the widget tree: the loop's update and draw passes, the one way the
// input goes on (the widgets, then the layers above), the key table, the clipboard, and the
// cursor thread's reach into the display's software cursor.
#include "framework/app/tulo_app_base.h"

#include "framework/display/display_interface.h"
#include "framework/widgets/widget_manager.h"
#include "platform/text.h"
#include "platform/window_messages.h"

#include <mutex>

namespace Tulo {

bool TuloAppBase::UpdateWidgets()
{
    return mWidgetManager->TickAll();
}

void TuloAppBase::UpdateWidgetsFraction(float fraction)
{
    mWidgetManager->TickAllSmooth(fraction);
}

bool TuloAppBase::DrawDirtyWidgets()
{
    return mWidgetManager->PaintDirty();
}

void TuloAppBase::FeedWidgets(InputEvent& input)
{
    mWidgetManager->TakeInput(input);
}

void TuloAppBase::DeliverInput(InputEvent input)
{
    FeedWidgets(input);
    OnInputDelivered(input);
}

void TuloAppBase::WidgetMarkAllDirty() { mWidgetManager->InvalidateTree(); }

bool TuloAppBase::IsKeyHeld(std::uint32_t key) const
{
    if (mWidgetManager->IsKeyDown(static_cast<int>(key)))
        return true;
    // The window procedure sees the modifiers even while the queue holds their messages.
    if (key == platform::vk_shift)
        return mWindowState.ShiftDown();
    if (key == platform::vk_control)
        return mWindowState.CtrlDown();
    if (key == platform::vk_menu)
        return mWindowState.AltDown();
    return false;
}

void TuloAppBase::PutClipboardText(const std::u16string& text)
{
    if (mDemo.PlayingDemo())
        return;
    (void)mServices.windows->set_clipboard_text(platform::utf16_to_utf8(text));
}

std::u16string TuloAppBase::ReadClipboardText()
{
    std::string text;
    if (!mDemo.PlayingDemo())
        text = mServices.windows->clipboard_text().value_or(std::string());
    mDemo.SyncDemoText(text);
    return platform::utf8_to_utf16(text);
}

bool TuloAppBase::CursorDrawnPosition(int& x, int& y)
{
    if (!mDisplayModes.Display())
        return false;
    const std::lock_guard lock(mDisplayModes.Display()->DisplayLock());
    x = mDisplayModes.Display()->mCursorDrawnX;
    y = mDisplayModes.Display()->mCursorDrawnY;
    return true;
}

void TuloAppBase::StoreCursorPosition(int x, int y)
{
    if (!mDisplayModes.Display())
        return;
    const std::lock_guard lock(mDisplayModes.Display()->DisplayLock());
    mDisplayModes.Display()->mCursorX = x;
    mDisplayModes.Display()->mCursorY = y;
}

void TuloAppBase::SetCursorPosNow(int x, int y)
{
    if (mDisplayModes.Display())
        mDisplayModes.Display()->SetCursorPos(x, y);
}

}  // namespace Tulo
