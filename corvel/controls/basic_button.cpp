/*
 * Turns cursor events into hovered and pressed states and reports their changes through sounds and
 * callbacks. Position events drive the hover state, press and release events drive the pressed
 * state, and contains decides, with an optional mask, whether the cursor is on the button. A
 * callback may destroy the button, so the press and release paths check that it is still alive
 * before they touch its state again. The hand cursor comes either from the base control or, after
 * use_own_cursor, from the tracking done here.
 */
#include "corvel/controls/basic_button.h"

#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "corvel/skins/skin_value_text.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget_host.h"
#include "framework/widgets/widget_manager.h"

#include <map>

namespace kovra::corvel {

namespace {

constexpr int kArrowCursor = 0;
constexpr int kHandCursor = 1;

// A copy of the image's pixels, so that the mask can be read whatever the image's storage.
std::shared_ptr<Tulo::MemoryImage> mask_copy(Tulo::Image* image)
{
    // The copy is a snapshot: later changes to the source image do not reach the mask.
    auto mask = std::make_shared<Tulo::MemoryImage>();
    mask->SetSize(image->GetWidth(), image->GetHeight());
    Tulo::Graphics g(mask.get());
    g.DrawImage(image, 0, 0);
    return mask;
}

}  // namespace

struct BasicButton::Impl {
    std::function<void()> on_activate;
    std::function<void(bool)> on_hover;
    std::function<void(bool)> on_press_change;
    bool pressed = false;
    bool hovered = false;
    std::shared_ptr<Tulo::MemoryImage> input_mask;
    // Path pattern in which %state% stands for the state's name; empty means silent.
    std::string sound;
    // Whether this button switches the cursor itself instead of leaving that to the base control.
    bool own_cursor = false;
    // Set while this button still has to put the arrow back.
    bool cursor_set = false;
    // Where the cursor was last set: the arrow goes back there after the button left its tree.
    Tulo::WidgetHost* cursor_host = nullptr;
};

BasicButton::BasicButton() : m(std::make_unique<Impl>()) { set_hand_cursor(true); }

BasicButton::BasicButton(Control* parent, const std::string& skin_path)
    : Control(parent, skin_path), m(std::make_unique<Impl>())
{
    // Without a skin there is no mask and no sound, so the whole control takes input and state
    // changes are silent.
    if (Skin* skin = Skin::instance()) {
        if (Tulo::Image* mask = skin->try_image(skin_path + "/input_mask"))
            m->input_mask = mask_copy(mask);
        if (skin->attribute_exist(skin_path + "/sound", "path"))
            m->sound = skin->image_path(skin_path + "/sound");
    }
    set_hand_cursor(true);
}

BasicButton::~BasicButton()
{
    // A button destroyed under the cursor would otherwise leave the hand showing.
    if (m->own_cursor && m->cursor_set)
        set_cursor_kind(kArrowCursor);
}

bool BasicButton::contains(const math::Point2i& point) const
{
    if (!Control::contains(point))
        return false;
    Tulo::MemoryImage* mask = m->input_mask.get();
    if (!mask)
        return true;
    // The mask's own size bounds the lookup: a mask smaller than the button leaves the rest
    // of the button outside.
    const math::Point2i origin = global_position();
    const int x = point.x() - origin.x();
    const int y = point.y() - origin.y();
    if (x < 0 || y < 0 || x >= mask->GetWidth() || y >= mask->GetHeight())
        return false;
    // Pixels lie row by row with alpha in the top byte, and any alpha above 0 counts as inside. In
    // a mask 40 wide, the point (3, 2) is element 2 x 40 + 3 = 83.
    return (mask->GetBits()[y * mask->GetWidth() + x] >> 24) != 0;
}

std::shared_ptr<Tooltip> BasicButton::tooltip() const { return m->hovered ? Control::tooltip() : nullptr; }

EventAccepted BasicButton::accepts(const events::Event& event)
{
    return event.is_cursor();
}

EventHandled BasicButton::handle(const events::Event& event)
{
    // An event that already has an owner counts as being elsewhere: it ends the hover even when
    // the cursor is over the button, and it cannot start a press.
    const bool unowned = event.owner() == nullptr;
    const CursorEvent* cursor = event.as<CursorEvent>();
    if (!cursor)
        return false;
    switch (event.kind()) {
    case EventKind::position: {
        const bool inside = contains(cursor->position());
        bool captured = false;
        if (inside && unowned) {
            // Acting only on a change makes the sound and the callback come once per entry, not
            // with every cursor move.
            if (!m->hovered) {
                m->hovered = true;
                on_activated();
            }
            captured = true;
        } else if (m->hovered) {
            m->hovered = false;
            on_deactivated();
        }
        track_own_cursor(inside && unowned);
        return captured;
    }
    case EventKind::select_press:
        if (!unowned || !contains(cursor->position()))
            return false;
        // A second press while pressed (its release never came) takes the button back.
        m->pressed = !m->pressed;
        {
            const VitalityObserver alive(this);
            if (m->pressed)
                on_selected();
            else
                on_deselected();
            // The state behind m goes away with the button, so the check has to come before m is
            // read.
            if (alive.alive() && m->on_press_change)
                m->on_press_change(m->pressed);
        }
        return true;
    case EventKind::select_release: {
        // Neither the position nor the owner matters for ending a press: a release outside the
        // button still lets it go, but does not call on_activate.
        if (!m->pressed)
            return false;
        // The callbacks still see the button pressed; one of them may destroy it.
        const VitalityObserver alive(this);
        on_deselected();
        if (alive.alive() && m->on_activate && contains(cursor->position()))
            m->on_activate();
        // Cleared only after on_activate, so is_pressed is still true inside that callback and
        // already false in on_press_change.
        if (alive.alive())
            m->pressed = false;
        if (alive.alive() && m->on_press_change)
            m->on_press_change(false);
        return true;
    }
    default:
        return false;
    }
}

void BasicButton::track_own_cursor(bool over_unowned)
{
    if (!m->own_cursor)
        return;
    if (over_unowned) {
        const Tulo::WidgetHost* host = cursor_owner();
        // The host is asked too, because the cursor may have been changed since this button set
        // it.
        if (!m->cursor_set || !host || host->CursorKind() != kHandCursor)
            set_cursor_kind(kHandCursor);
        m->cursor_set = true;
        return;
    }
    // The arrow is set only if this button had set the hand, which leaves a cursor chosen by
    // others alone.
    if (m->cursor_set)
        set_cursor_kind(kArrowCursor);
    m->cursor_set = false;
}

Tulo::WidgetHost* BasicButton::cursor_owner() const
{
    const Tulo::WidgetManager* manager = widget()->Manager();
    Tulo::WidgetHost* host = manager ? manager->Host() : nullptr;
    // The host of the current tree comes first; the remembered one serves a button that has been
    // taken out of its tree.
    return host ? host : m->cursor_host;
}

void BasicButton::set_cursor_kind(int kind) const
{
    if (Tulo::WidgetHost* host = cursor_owner()) {
        host->SetCursorKind(kind);
        m->cursor_host = host;
    }
}

void BasicButton::on_visibility_changed()
{
    Control::on_visibility_changed();
    // Hiding the button puts the arrow back at once instead of waiting for the next position
    // event.
    if (!is_visible() && m->own_cursor && m->cursor_set) {
        set_cursor_kind(kArrowCursor);
        m->cursor_set = false;
    }
}

void BasicButton::play_state_sound(const char* state) const
{
    if (m->sound.empty())
        return;
    // The replacement works on a copy, so that the stored pattern keeps its %state% for the next
    // sound: button_%state% becomes button_selected here.
    std::string path = m->sound;
    replace_params(path, {{"%state%", state}});
    // Heard in the application whose widget tree holds the button.
    const Tulo::WidgetManager* manager = widget()->Manager();
    (void)play_sound(manager && manager->Host() ? manager->Host()->Sounds() : nullptr, path, false);
}

void BasicButton::on_selected() { play_state_sound("selected"); }
void BasicButton::on_deselected() { play_state_sound("deselected"); }

void BasicButton::on_activated()
{
    play_state_sound("activated");
    // The callback comes last, and no member is used after it returns.
    if (m->on_hover)
        m->on_hover(true);
}

void BasicButton::on_deactivated()
{
    play_state_sound("deactivated");
    if (m->on_hover)
        m->on_hover(false);
}

void BasicButton::set_on_activate(std::function<void()> callback) { m->on_activate = std::move(callback); }
void BasicButton::set_on_hover(std::function<void(bool)> callback) { m->on_hover = std::move(callback); }

void BasicButton::set_input_mask(std::shared_ptr<Tulo::MemoryImage> mask)
{
    // A masked button tracks the cursor itself, so the hand follows contains and shows only over
    // the mask's opaque part.
    if (mask)
        use_own_cursor();
    else
        set_hand_cursor(true);
    m->input_mask = std::move(mask);
}

void BasicButton::use_own_cursor()
{
    // The base control's hand cursor is switched off first, so that two mechanisms do not set the
    // same cursor.
    clear_hand_cursor();
    m->own_cursor = true;
}

void BasicButton::set_sound(const std::string& path) { m->sound = path; }
const std::string& BasicButton::sound() const { return m->sound; }

// Disabled wins over pressed, and pressed over hovered: a pressed button keeps its selected look
// when the cursor leaves it.
int BasicButton::visual_state() const
{
    if (!is_enabled())
        return state_disabled;
    if (m->pressed)
        return state_selected;
    return m->hovered ? state_active : state_normal;
}

void BasicButton::set_on_press_change(std::function<void(bool)> callback) { m->on_press_change = std::move(callback); }

bool BasicButton::is_pressed() const { return m->pressed; }
bool BasicButton::is_hovered() const { return m->hovered; }

// Pressing from code activates at once, whereas a cursor press waits for the release. Setting the
// present state again does nothing, and on_press_change is not called from here.
void BasicButton::set_pressed(bool pressed)
{
    if (m->pressed == pressed)
        return;
    m->pressed = pressed;
    if (!pressed) {
        on_deselected();
        return;
    }
    // on_selected may destroy the button, so m is read again only after the check.
    const VitalityObserver alive(this);
    on_selected();
    if (alive.alive() && m->on_activate)
        m->on_activate();
}

}  // namespace kovra::corvel
