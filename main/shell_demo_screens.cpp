/*
 * Extends the screen stack with a map from each screen to its root control. push records the root,
 * on_screen_pushed puts it into the widget tree, and on_screen_popping takes it out and forgets
 * it. Window messages become events for the top screen's root, found through the same map.
 */
#include "main/shell_demo_screens.h"

#include "corvel/controls/control.h"
#include "corvel/events/events.h"
#include "corvel/screens/screen.h"

#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "platform/window_messages.h"

#include <memory>
#include <vector>

namespace kovra::game {

namespace {

// Offers the event to the control's children (top first, each before its own parent), then
// to the control; true once one captured it.
bool offer(corvel::Control& control, const corvel::events::Event& event, int& dispatched)
{
    const auto& children = control.widget()->Children();
    // Reversed because the last child lies on top. It is a copy, so a handler that changes the
    // list of children does not upset the loop.
    std::vector<Tulo::Widget*> top_first(children.rbegin(), children.rend());
    for (Tulo::Widget* child : top_first) {
        corvel::Control* inner = corvel::Control::control_of(child);
        // A hidden or disabled control shuts out its whole subtree, not just itself.
        if (inner && inner->is_visible() && inner->is_enabled() && offer(*inner, event, dispatched))
            return true;
    }
    if (!control.accepts(event))
        return false;
    // Counted before the outcome is known: an event a child accepts but does not capture, and its
    // parent then handles, adds 2.
    ++dispatched;
    return static_cast<bool>(control.handle(event));
}

}  // namespace

ShellDemoScreens::~ShellDemoScreens()
{
    // The roots are not owned and are dereferenced here, so those still in the map must be alive
    // at this point.
    detach_all();
}

void ShellDemoScreens::detach_all()
{
    // A root whose push is still queued has no parent yet and must not be detached.
    for (auto& [screen, root] : m_roots)
        if (root && root->widget()->mParent)
            m_widgets.DetachChild(root->widget());
    m_roots.clear();
}

void ShellDemoScreens::push(screens::Screen* screen, corvel::Control* root)
{
    // Recorded before the request, since on_screen_pushed looks the root up here. A null root is
    // allowed; such a screen gets no widgets and no input.
    m_roots[screen] = root;
    request_push_screen(screen);
}

void ShellDemoScreens::on_screen_pushed(screens::Screen* screen)
{
    screen->set_enabled(true);
    if (const auto it = m_roots.find(screen); it != m_roots.end() && it->second) {
        m_widgets.InsertChild(it->second->widget());
        it->second->mark_dirty();
    }
}

void ShellDemoScreens::on_screen_popping()
{
    // The leaving screen is still on top at this point, which is how it is identified.
    screens::Screen* screen = top_screen();
    if (!screen)
        return;
    screen->set_enabled(false);
    if (const auto it = m_roots.find(screen); it != m_roots.end()) {
        if (it->second && it->second->widget()->mParent)
            m_widgets.DetachChild(it->second->widget());
        m_roots.erase(it);
    }
}

void ShellDemoScreens::on_window_message(std::uint32_t message, std::uint32_t wparam, std::uint32_t)
{
    // Messages that arrive during a change are dropped, not kept for later.
    if (is_changing() || has_pending_commands())
        return;
    screens::Screen* screen = top_screen();
    const auto it = m_roots.find(screen);
    if (!screen || it == m_roots.end() || !it->second)
        return;
    std::unique_ptr<corvel::events::Event> event;
    // Both key messages become the same key press with wparam as the key. The select press carries
    // no mouse position, and other messages leave event null and go no further.
    if (message == platform::wm_keydown || message == platform::wm_syskeydown)
        event = std::make_unique<corvel::KeyPressEvent>(nullptr, wparam, false);
    else if (message == platform::wm_lbuttondown)
        event = std::make_unique<corvel::SelectPressEvent>(nullptr);
    if (event)
        (void)offer(*it->second, *event, m_dispatched);
}

}  // namespace kovra::game
