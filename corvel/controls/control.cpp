/*
 * Puts the Control interface on top of the widget that each control owns and keeps position, size
 * and flags in that widget alone. Setters drop a request that changes nothing, let a hook adjust
 * the value, apply it and then send the change hook, which also informs the property holder if
 * there is one. The parent is recorded twice, in the widget tree and as a Control pointer, and
 * attaching, detaching and destruction must keep the two in step. A skin path supplies the first
 * position and size during construction.
 */
#include "corvel/controls/control.h"

#include "corvel/controls/control_impl.h"
#include "corvel/controls/control_property_holder.h"
#include "corvel/controls/screen_root.h"
#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget_manager.h"

#include "base/math/rect2.h"

#include <algorithm>

namespace kovra::corvel {

Control::Control() : m_impl(std::make_unique<Control_Impl_>(this, std::string(), nullptr)) {}

Control::Control(const std::string& skin_path) : m_impl(std::make_unique<Control_Impl_>(this, skin_path, nullptr))
{
    // While this constructor runs, virtual calls end in Control's own versions, so a derived
    // class's hooks do not see the position and size taken from the skin.
    read_skin();
}

Control::Control(Control* parent, const std::string& skin_path)
    : m_impl(std::make_unique<Control_Impl_>(this, skin_path, parent))
{
    // Comes before attaching, so the parent's on_child_attached finds the child with its skin
    // position and size, though its derived part is not built yet.
    read_skin();
    if (parent)
        parent->attach_to(this);
}

Control::~Control()
{
    detach();
    // Children normally go first; one that outlives this control must not reach back into it.
    while (!m_impl->Children().empty()) {
        Tulo::Widget* child = m_impl->Children().back();
        // A child that is not a control's widget has no such pointer to clear and is just
        // detached. For a control, the null parent makes its own later detach return at once.
        if (auto* impl = dynamic_cast<Control_Impl_*>(child))
            impl->parent = nullptr;
        m_impl->DetachChild(child);
    }
    // A root still standing in the widget manager leaves it before its widget is deleted.
    if (m_impl->Parent())
        m_impl->Parent()->DetachChild(m_impl.get());
    m_impl.reset();
}

void Control::read_skin()
{
    Skin* skin = Skin::instance();
    const std::string& path = m_impl->skin_path;
    // Without a path or a skin the control keeps the widget's initial position and size.
    if (path.empty() || !skin)
        return;
    set_position(skin->position(path));
    set_dimensions(skin->dimensions(path));
    m_impl->multi_instance = skin->bool_value(path, "multi_instances");
    if (m_impl->multi_instance)
        return;
    // Created after the skin values are applied, so those first changes are not reported to it.
    // Controls marked as multi-instance have returned above and never get a holder.
    m_impl->property_holder = std::make_unique<ControlPropertyHolder>(this, path);
    ControlPropertyHolder& holder = *m_impl->property_holder;
    (void)holder.get_point("position", position(),
                           make_updater<math::Point2i>([this](const math::Point2i& p) { set_position(p); }));
    (void)holder.get_dimensions(
        "dimensions", dimensions(),
        make_updater<math::Dimensions2i>([this](const math::Dimensions2i& d) { set_dimensions(d); }));
}

// Tests geometry only; a hidden or disabled control can still contain a point.
bool Control::contains(const math::Point2i& point) const
{
    const math::Point2i origin = global_position();
    if (!math::Rect2i(origin, dimensions()).contains(point))
        return false;
    Tulo::MemoryImage* mask = m_impl->mask.get();
    if (!mask)
        return true;
    // The mask's own size bounds it, whatever the control's size.
    if (!math::Rect2i(origin, mask->GetWidth(), mask->GetHeight()).contains(point))
        return false;
    // The mask lies unscaled at the control's origin, stored row by row with alpha in the top
    // byte. For origin (100, 50), point (103, 52) and a mask 64 wide, u is 3, v is 2 and the index
    // is 131.
    const int u = point.x() - origin.x();
    const int v = point.y() - origin.y();
    return (mask->GetBits()[v * mask->GetWidth() + u] >> 24) != 0;
}

std::shared_ptr<Tooltip> Control::tooltip() const { return m_impl->tooltip; }

// An override has to call this version, or the property holder is not told of the move.
void Control::on_position_changed()
{
    if (m_impl->property_holder)
        m_impl->property_holder->on_position_changed();
}

void Control::on_dimensions_changed()
{
    if (m_impl->property_holder)
        m_impl->property_holder->on_dimensions_changed();
}

// The child leaves its old parent first, so it never stands in two trees. The hook runs last, when
// both records of the parent are set. The child must not be this control or one of its ancestors,
// as that would close the tree into a loop.
void Control::attach_to(Control* child)
{
    if (!child)
        return;
    child->detach();
    m_impl->InsertChild(child->m_impl.get());
    child->m_impl->parent = this;
    on_child_attached();
}

void Control::detach()
{
    Control* parent = m_impl->parent;
    // A root inside the widget manager has no parent control, so this leaves it where it is.
    if (!parent)
        return;
    parent->m_impl->DetachChild(m_impl.get());
    m_impl->parent = nullptr;
}

Control* Control::parent() const { return m_impl->parent; }
Tulo::Widget* Control::widget() const { return m_impl.get(); }

Control* Control::control_of(const Tulo::Widget* widget)
{
    // The cast of a null widget is null too, so callers may pass one.
    const auto* impl = dynamic_cast<const Control_Impl_*>(widget);
    return impl ? impl->control : nullptr;
}

void Control::set_visible(bool visible)
{
    if (m_impl->IsShown() == visible)
        return;
    m_impl->SetShown(visible);
    on_visibility_changed();
}

bool Control::is_visible() const { return m_impl->IsShown(); }
void Control::set_enabled(bool enabled)
{
    // The widget stores the opposite flag: when inactive and enabled differ, the control is
    // already in the wanted state.
    if (m_impl->IsInactive() != enabled)
        return;
    m_impl->SetInactive(!enabled);
    m_impl->MarkPictureChanged();  // a disabled control draws itself greyed
}
bool Control::is_enabled() const { return !m_impl->IsInactive(); }
// The flag only: the widget manager asks for the hand as the pointer enters the widget.
void Control::set_hand_cursor(bool on) { m_impl->ShowHandWhenHovered(on); }
void Control::mark_dirty()
{
    m_impl->MarkPictureChanged();
    m_impl->InvalidateChild(m_impl.get());
}
bool Control::is_multi_instance() const { return m_impl->multi_instance; }
const std::string& Control::skin_path() const { return m_impl->skin_path; }
void Control::set_tooltip(std::shared_ptr<Tooltip> tooltip) { m_impl->tooltip = std::move(tooltip); }

void Control::set_mask(Tulo::Image* image)
{
    if (!image) {
        m_impl->mask.reset();
        return;
    }
    // The pixels are drawn into an image of the control's own, so the caller's image is not needed
    // afterwards. The old mask stays in use until the new one is complete.
    auto mask = std::make_unique<Tulo::MemoryImage>();
    mask->SetSize(image->GetWidth(), image->GetHeight());
    Tulo::Graphics g(mask.get());
    g.DrawImage(image, 0, 0);
    m_impl->mask = std::move(mask);
}

math::Point2i Control::position() const { return {m_impl->GetX(), m_impl->GetY()}; }

math::Point2i Control::global_position() const
{
    const Tulo::Point p = m_impl->GetScreenPosition();
    return {p.x, p.y};
}

math::Dimensions2i Control::dimensions() const { return {m_impl->GetWidth(), m_impl->GetHeight()}; }

void Control::set_position(const math::Point2i& position)
{
    if (position == this->position())
        return;
    math::Point2i wanted = position;
    on_set_position(wanted);
    // Checked again because the hook may have changed the value: if it limits x to 100 and the
    // control is already there, a request for 120 moves nothing and sends no change.
    if (wanted == this->position())
        return;
    m_impl->MoveTo(wanted.x(), wanted.y());
    on_position_changed();
}

void Control::set_dimensions(const math::Dimensions2i& size)
{
    math::Dimensions2i wanted{std::max(0, size.width()), std::max(0, size.height())};
    if (wanted == dimensions())
        return;
    // Negative values are already gone here, but the hook's result is not checked again, so an
    // override must keep both sides at 0 or more.
    on_set_dimensions(wanted);
    if (wanted == dimensions())
        return;
    m_impl->SetBounds(m_impl->GetX(), m_impl->GetY(), wanted.width(), wanted.height());
    on_dimensions_changed();
}

void Control::align(const std::string& path)
{
    Skin* skin = Skin::instance();
    if (!skin || !skin->attribute_exist(path, "align") || !skin->attribute_exist(path, "position"))
        return;
    // The x at the path is an anchor: with x 400 and a width of 100, "center" puts the left edge
    // at 350 and "right" at 300. Other words use x as the left edge, and y is never changed. The
    // width is the current one, so set the dimensions first.
    math::Point2i p = skin->position(path);
    const std::string how = skin->string_value(path, "align");
    const int width = dimensions().width();
    if (how == "center")
        p.set_x(p.x() - width / 2);
    else if (how == "right")
        p.set_x(p.x() - width);
    set_position(p);
}

bool Control::is_on_top_screen() const
{
    // Starts at the control's own widget, so a screen root answers for itself. Nodes that are no
    // control's widget are passed over, and the nearest root decides.
    for (const Tulo::WidgetContainer* node = m_impl.get(); node; node = node->Parent()) {
        const auto* root = dynamic_cast<const ScreenRoot*>(control_of(dynamic_cast<const Tulo::Widget*>(node)));
        if (root)
            return root->is_top_screen();
    }
    return false;
}

void Control::draw_at(Tulo::Graphics* g, int x, int y)
{
    if (!is_visible())
        return;
    // Outside a manager there are no tree flags to ask for, so painting is switched on both at and
    // below the modal level.
    Tulo::TreeFlags flags;
    if (m_impl->Manager())
        m_impl->Manager()->GetTreeFlags(flags);
    else
        flags.flagsAtModal = flags.flagsBelowModal = Tulo::TREE_PAINT;
    const Tulo::FlagAdjust saved_adjust = m_impl->GetFlagAdjust();
    // Forces the paint flag on for this widget, even where a modal widget above would switch it
    // off. This adjustment and the context's translation and stretch mode are put back after
    // painting.
    m_impl->SetFlagAdjust({saved_adjust.set | Tulo::TREE_PAINT, saved_adjust.clear & ~Tulo::TREE_PAINT});
    const bool saved_quick = g->GetQuickStretch();
    const float saved_x = g->GetTranslateX();
    const float saved_y = g->GetTranslateY();
    g->SetTranslation(static_cast<float>(x), static_cast<float>(y));
    m_impl->PaintTree(flags, g);
    g->SetTranslation(saved_x, saved_y);
    g->SetQuickStretch(saved_quick);
    m_impl->SetFlagAdjust(saved_adjust);
}

}  // namespace kovra::corvel
