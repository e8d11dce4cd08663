/*
 * Turns framework input into events for controls and keeps the widget tree in step with the screen
 * stack. on_input updates the input state and calls dispatch_input, which builds the matching
 * events; dispatch then collects the accepting controls and offers them each event. Mouse input
 * also steers the single shown tooltip: a move may dismiss it, a hover looks up a new one. The
 * stack's hooks attach and detach a screen's widgets and keep the modal count that new screens
 * read for their shade.
 */
#include "corvel/screens/corvel_screen_system.h"

#include "corvel/controls/tooltip.h"
#include "corvel/events/events.h"
#include "corvel/events/input.h"
#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/screens/control_walks.h"
#include "corvel/screens/screen_control.h"
#include "corvel/utils/app_host.h"

#include "framework/widgets/widget_manager.h"

#include <list>

namespace kovra::corvel {

namespace {

// The system cursor stays hidden: the game draws its own.
constexpr int hidden_cursor_kind = 11;

}  // namespace

struct ScreenSystem::Impl {
    Tulo::WidgetManager* widget_root = nullptr;
    ResourceManager* resources = nullptr;
    AppHost* app = nullptr;
    Input input;
    // Filled and emptied by dispatch; the entries carry a hold because a handler may destroy
    // controls further down the list.
    std::list<AcceptedControl> accepted;
    events::Event* current_event = nullptr;
    int saved_cursor_kind = 0;
    int modal_count = 0;
    std::shared_ptr<Tooltip> shown_tooltip;
};

ScreenSystem::ScreenSystem(Tulo::WidgetManager* widget_root, ResourceManager* resources, AppHost* app)
    : m(std::make_unique<Impl>())
{
    m->widget_root = widget_root;
    m->resources = resources;
    m->app = app;
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
ScreenSystem::~ScreenSystem() = default;

Tulo::WidgetManager* ScreenSystem::widget_root() const { return m->widget_root; }
ResourceManager* ScreenSystem::resource_manager() const { return m->resources; }
AppHost* ScreenSystem::app_host() const { return m->app; }
Input& ScreenSystem::input() const { return m->input; }
int ScreenSystem::modal_count() const { return m->modal_count; }
const events::Event* ScreenSystem::current_event() const { return m->current_event; }
std::shared_ptr<Tooltip> ScreenSystem::shown_tooltip() const { return m->shown_tooltip; }

void ScreenSystem::forget_modal_screen()
{
    // The count must not fall below 0: BasicScreen's constructor divides 128 by the count plus 1,
    // and -1 would make that a division by zero.
    if (m->modal_count > 0)
        --m->modal_count;
}

void ScreenSystem::attach_screen(screens::Screen* screen, bool modal)
{
    auto* s = dynamic_cast<BasicScreen*>(screen);
    if (!s)
        return;
    s->attach_modal_shade();
    if (m->widget_root)
        m->widget_root->InsertChild(s->control().widget());
    // Raised only now, so a screen's own constructor, which ran earlier, did not count it: the
    // first modal screen reads 0 and gets the full 128.
    if (modal)
        ++m->modal_count;
    s->start_push_effect();
}

void ScreenSystem::on_screen_pushed(screens::Screen* screen) { attach_screen(screen, false); }
void ScreenSystem::on_modal_screen_pushed(screens::Screen* screen) { attach_screen(screen, true); }

void ScreenSystem::on_screen_popping()
{
    auto* s = dynamic_cast<BasicScreen*>(top_screen());
    if (!s)
        return;
    if (m->widget_root)
        m->widget_root->DetachChild(s->control().widget());
    s->detach_modal_shade();
    if (s->is_modal())
        forget_modal_screen();
    s->on_popped();
}

void ScreenSystem::on_input(const Tulo::InputEvent& input)
{
    using Tulo::InputKind;
    // The mouse buttons held, as the system keeps them with the keys: whoever the press or the
    // release reaches, or none while the screens change.
    const bool left = input.button == Tulo::kClickLeft || input.button == Tulo::kClickLeftDouble;
    const bool right = input.button == Tulo::kClickRight || input.button == Tulo::kClickRightDouble;
    if ((input.kind == InputKind::button_down || input.kind == InputKind::button_up) && (left || right))
        m->input.set_key_down(left ? platform::vk_lbutton : platform::vk_rbutton, input.kind == InputKind::button_down);
    if (has_pending_commands()) {
        // No control of a screen about to change sees input; the input state still follows it.
        switch (input.kind) {
        // No PositionEvent is sent, but the next one measures from this position, so the movement
        // made meanwhile does not arrive as one jump.
        case InputKind::mouse_move: m->input.set_position({input.x, input.y}); break;
        case InputKind::key_down: m->input.set_key_down(input.key, true); break;
        case InputKind::key_up: m->input.set_key_down(input.key, false); break;
        default: break;
        }
        return;
    }
    // The controls that take the input may ask when it happened (a telegraph key's press).
    m->input.set_event_time_ms(input.time_ms != 0 ? std::optional(input.time_ms) : std::nullopt);
    dispatch_input(input);
    m->input.set_event_time_ms(std::nullopt);
    // Keys are recorded after the dispatch, unlike the buttons, so a handler of a key press still
    // reads the key's state from before it.
    if (input.kind == InputKind::key_down)
        m->input.set_key_down(input.key, true);
    else if (input.kind == InputKind::key_up)
        m->input.set_key_down(input.key, false);
}

void ScreenSystem::dispatch_input(const Tulo::InputEvent& input)
{
    using Tulo::InputKind;
    Input* state = &m->input;
    const auto send = [this](events::Event&& event) { dispatch(event); };
    const bool repeat = input.has(Tulo::kRepeat);
    const math::Point2i point{input.x, input.y};
    switch (input.kind) {
    case InputKind::mouse_move: {
        check_tooltip(point);
        // The old position is read before it is overwritten: a move from (100, 50) to (103, 48)
        // sends the offset (3, -2).
        const math::Point2i old = m->input.position();
        m->input.set_position(point);
        send(PositionEvent(state, {point.x() - old.x(), point.y() - old.y()}));
        break;
    }
    case InputKind::frame_mouse_move: check_tooltip(point); break;
    case InputKind::button_down:
        switch (input.button) {
        case Tulo::kClickLeft: send(SelectPressEvent(state)); break;
        case Tulo::kClickLeftDouble:
            // The press goes first. dispatch tests for pending screen changes each time, so a
            // press that queues one keeps the open event from reaching any control.
            send(SelectPressEvent(state));
            send(OpenEvent_(state));
            break;
        case Tulo::kClickRight: send(ContextPressEvent(state)); break;
        case Tulo::kClickRightDouble:
            send(ContextPressEvent(state));
            send(ContextOpenEvent(state));
            break;
        case Tulo::kClickMiddle: send(MiddlePressEvent(state)); break;
        default: break;
        }
        break;
    case InputKind::button_up:
        switch (input.button) {
        case Tulo::kClickLeft: send(SelectReleaseEvent(state)); break;
        case Tulo::kClickRight: send(ContextReleaseEvent(state)); break;
        case Tulo::kClickMiddle: send(MiddleReleaseEvent(state)); break;
        default: break;
        }
        break;
    case InputKind::key_down: send(KeyPressEvent(state, input.key, repeat, input.has(Tulo::kTypedIntoField))); break;
    case InputKind::key_up: send(KeyReleaseEvent(state, input.key)); break;
    // The mask leaves 0 to 255, so 0x141 arrives as 0x41.
    case InputKind::character:  // the screens take the character's low byte
        send(CharEvent(state, static_cast<std::uint32_t>(input.character & 0xFF), repeat));
        break;
    case InputKind::wheel: send(WheelEvent(state, input.wheel)); break;
    case InputKind::mouse_hover: look_up_tooltip(point); break;
    default: break;
    }
}

void ScreenSystem::dispatch(events::Event& event)
{
    if (has_pending_commands())
        return;
    m->current_event = &event;
    // The whole list is gathered before any handler runs, so a control that an earlier handler
    // hides or disables is still offered the event.
    if (m->widget_root)
        gather_accepting(*m->widget_root, event, m->accepted);
    event.set_owner(nullptr);
    for (AcceptedControl& entry : m->accepted) {
        // A control destroyed by an earlier handler (a closed screen) is skipped.
        if (!entry.vitality.alive())
            continue;
        // The loop goes on after a capture: later controls still handle the event and can see its
        // owner, but their own capture does not replace it here.
        if (entry.control->handle(event) && !event.owner())
            event.set_owner(entry.control);
    }
    m->accepted.clear();
    m->current_event = nullptr;
}

void ScreenSystem::check_tooltip(math::Point2i point)
{
    if (!m->shown_tooltip || m->shown_tooltip->contains(point))
        return;
    // The tooltip also stays while the cursor is over the box of what it names, even outside the
    // tooltip itself.
    if (const auto& named = m->shown_tooltip->clear_of(); named && named->contains(point))
        return;
    m->shown_tooltip.reset();
    if (m->widget_root)
        m->widget_root->DismissPopup();
}

void ScreenSystem::look_up_tooltip(math::Point2i point)
{
    if (!m->widget_root)
        return;
    // The popup may have been dismissed elsewhere. Forgetting the tooltip then keeps the next test
    // from holding on to one that is no longer displayed.
    if (m->shown_tooltip && !m->widget_root->Popup())
        m->shown_tooltip.reset();
    if (m->shown_tooltip && m->shown_tooltip->contains(point))
        return;
    std::shared_ptr<Tooltip> found = find_tooltip(*m->widget_root, point);
    if (!found) {
        m->shown_tooltip.reset();
        m->widget_root->DismissPopup();
        return;
    }
    show_tooltip(std::move(found), point);
}

// For a 100 x 40 tooltip, a cursor at (400, 300) and a width of 800, left is 350 and top is 300 -
// 38 = 262. A cursor at x 790 gives 740, which would end at 840, so left becomes 700.
math::Point2i tooltip_place(math::Point2i cursor, int w, int h, int screen_width)
{
    int left = cursor.x() - w / 2;
    if (left < 0)
        left = 0;
    else if (left + w > screen_width)
        left = screen_width - w;
    int top = cursor.y() - (h - 2);
    if (top < 0)
        top = 0;
    return {left, top};
}

// Touching edges count as clear, and x never changes. A 100 x 40 tooltip at (350, 262) overlaps a
// box spanning x 380 to 420 and y 270 to 300, so it moves up to y 230. With the box's top at 30,
// above would be -10, so the tooltip goes to the box's bottom edge.
math::Point2i tooltip_place_clear_of(math::Point2i place, int w, int h, const math::Rect2i& named)
{
    if (place.x() + w <= named.left() || place.x() >= named.right() || place.y() + h <= named.top() ||
        place.y() >= named.bottom())
        return place;
    const int above = named.top() - h;
    return {place.x(), above >= 0 ? above : named.bottom()};
}

void ScreenSystem::show_tooltip(std::shared_ptr<Tooltip> tooltip, math::Point2i point)
{
    m->shown_tooltip = std::move(tooltip);
    Tooltip& t = *m->shown_tooltip;
    if (m->widget_root) {
        m->widget_root->DismissPopup();
        m->widget_root->ShowPopup(t.widget());
    }
    const int screen_width = m->app ? m->app->window_size().width() : (m->widget_root ? m->widget_root->GetWidth() : 0);
    const math::Dimensions2i size = t.dimensions();
    math::Point2i place = tooltip_place(point, size.width(), size.height(), screen_width);
    if (const auto& named = t.clear_of())
        place = tooltip_place_clear_of(place, size.width(), size.height(), *named);
    // The offset is taken off the computed place: (350, 262) with an offset of (4, 4) sets the
    // position (346, 258).
    t.set_position({place.x() - t.offset().x(), place.y() - t.offset().y()});
}

int ScreenSystem::cursor_kind() const
{
    return m->app ? m->app->cursor_kind() : 0;
}

void ScreenSystem::set_cursor_kind(int kind)
{
    if (m->app && kind != cursor_kind())
        m->app->set_cursor_kind(kind);
}

void ScreenSystem::hold_cursor(bool release)
{
    if (release) {
        set_cursor_kind(m->saved_cursor_kind);
        return;
    }
    // Only one kind is remembered, so a hold is to be followed by its release before the next
    // hold.
    m->saved_cursor_kind = cursor_kind();
    set_cursor_kind(hidden_cursor_kind);
}

void ScreenSystem::set_custom_cursors(bool on)
{
    if (m->app)
        m->app->set_custom_cursors(on);
}

void ScreenSystem::set_display_mode(bool windowed, bool acceleration_3d)
{
    if (m->app)
        m->app->switch_screen(windowed, acceleration_3d);
}

bool ScreenSystem::is_3d_available() const
{
    return m->app && m->app->is_display_3d();
}

}  // namespace kovra::corvel
