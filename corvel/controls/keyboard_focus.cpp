#include "corvel/controls/keyboard_focus.h"

#include "framework/widgets/widget_manager.h"
#include "platform/window_messages.h"

namespace kovra::corvel {

bool widget_took_key(Tulo::WidgetManager* widgets, std::uint32_t key)
{
    if (!widgets)
        return false;
    // Taken also for a function key, so that the next press finds its own record.
    const std::optional<bool> recorded = widgets->TakeKeyRecord(static_cast<int>(key));
    constexpr std::uint32_t last_function_key = platform::vk_f1 + 23;  // F24
    if (key >= platform::vk_f1 && key <= last_function_key)
        return false;
    // Keys given to the screens alone (tests, scripts) meet the focus as it is now.
    return recorded ? *recorded : widgets->FocusShown();
}

void release_keyboard_unless_at(Tulo::WidgetManager* widgets, math::Point2i at)
{
    if (!widgets || !widgets->mFocus)
        return;
    int x = 0, y = 0;
    if (widgets->PickWidget(at.x(), at.y(), &x, &y) != widgets->mFocus)
        widgets->SetFocusTo(nullptr);
}

}  // namespace kovra::corvel
