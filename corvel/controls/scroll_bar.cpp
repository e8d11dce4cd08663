/*
 * Draws a scroll bar and its arrows from skin images and couples them to one list. An arrow press
 * sets a new position on the bar, and position changes reported to SBListener go on to the list
 * that attach_list stored. Pointer events and Tick choose which thumb image is current, and
 * PaintThumb draws it. The list holds plain pointers to the bar, so the bar unhooks itself before
 * it moves to another list or dies.
 */
#include "corvel/controls/scroll_bar.h"

#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"
#include "framework/widgets/list_widget.h"

#include <utility>

namespace kovra::corvel {

namespace {

// The skin's image, or the skin's fatal error; null without a skin.
Tulo::Image* required_image(const std::string& id)
{
    Skin* skin = Skin::instance();
    return skin ? skin->image(id) : nullptr;
}

}  // namespace

void ScrollBar::SBListener::OnScrollPosChanged(int id, double pos)
{
    // Null until attach_list has run and again after a detach; position changes in that time go
    // nowhere.
    if (list)
        list->OnScrollPosChanged(id, pos);
}

ScrollBar::ScrollBar(const std::string& skin_path)
    : Tulo::ScrollbarWidget(0, nullptr), m_listener(std::make_unique<SBListener>())
{
    // The base is built before m_listener exists, so it starts with a null listener and gets the
    // real one here.
    SetListener(m_listener.get());
    Skin* skin = Skin::instance();
    const math::Dimensions2i size = skin ? skin->dimensions(skin_path) : math::Dimensions2i();
    SetBounds(0, 0, size.width(), size.height());
    if (skin && skin->attribute_exist(skin_path + "/thumb", "dimensions"))
        m_thumb_length = skin->dimensions(skin_path + "/thumb").height();

    // The arrows made by the framework's bar give way to the skinned ones (and are deleted,
    // not left behind as children nobody owns).
    auto up = std::make_unique<ScrollBarButton>(this, 1, skin_path + "/buttons/up");
    // Both arrows are held by smart pointers until both exist: if an image for this one is missing
    // and the skin throws, the first is deleted and its destructor takes it out of the bar.
    auto down = std::make_unique<ScrollBarButton>(this, 2, skin_path + "/buttons/down");
    ReplaceArrows(up.release(), down.release());

    m_thumb_normal = required_image(skin_path + "/thumb_normal");
    m_thumb_active = required_image(skin_path + "/thumb_active");
    m_thumb_selected = required_image(skin_path + "/thumb_selected");
    m_thumb_current = m_thumb_normal;
    m_background = required_image(skin_path + "/background");
}

ScrollBar::~ScrollBar()
{
    if (m_list) {
        m_list->DetachChild(this);
        m_list->LinkScrollbar(nullptr);
    }
}

void ScrollBar::attach_list(Tulo::ListWidget* list)
{
    if (m_list) {
        m_list->DetachChild(this);
        m_list->LinkScrollbar(nullptr);
    }
    if (!list) {
        m_list = nullptr;
        m_listener->list = nullptr;
        return;
    }
    // A bar 16 wide in a list 200 wide lands at x 184. The height stays the skin's, whatever the
    // list's height.
    ArrangeParts(list->GetWidth() - mWidth, 0, mWidth, mHeight);
    SetMaximum(list->RowCount());
    SetVisibleAmount(list->VisibleRows());
    list->LinkScrollbar(this);
    // The listener's pointer and m_list must name the same list, so they are set and cleared
    // together.
    m_listener->list = list;
    m_list = list;
    list->InsertChild(this);
}

int ScrollBar::ThumbLength() const
{
    return m_thumb_length != -1 ? m_thumb_length : Tulo::ScrollbarWidget::ThumbLength();
}

void ScrollBar::Paint(Tulo::Graphics* g)
{
    if (!m_background) {
        Tulo::ScrollbarWidget::Paint(g);
        return;
    }
    g->DrawImage(m_background, 0, 0);
    PaintThumb(g, 0, ThumbStart(), mWidth, ThumbLength());
}

void ScrollBar::PaintThumb(Tulo::Graphics* g, int x, int y, int width, int height)
{
    // The image is drawn at its own size; width and height matter only to the framework's
    // fallback.
    if (m_thumb_current)
        g->DrawImage(m_thumb_current, x, y);
    else
        Tulo::ScrollbarWidget::PaintThumb(g, x, y, width, height);
}

void ScrollBar::show_thumb(Tulo::Image* image)
{
    // Tick and pointer moves come here again and again with the same image, so only a real change
    // asks for a repaint.
    if (image == m_thumb_current)
        return;
    m_thumb_current = image;
    InvalidateChildFully(this);
}

void ScrollBar::show_thumb_for(int x, int y)
{
    // The skin's thumb length, even -1: without it the thumb never lights up.
    const int top = ThumbStart();
    // With the thumb at 40 and a length of 20, y from 40 to 59 hits and 60 misses.
    const bool over = x >= 0 && x < mWidth && y >= top && y < top + m_thumb_length;
    show_thumb(over ? m_thumb_active : m_thumb_normal);
}

void ScrollBar::OnPointerMove(int x, int y)
{
    Tulo::ScrollbarWidget::OnPointerMove(x, y);
    show_thumb_for(x, y);
}

void ScrollBar::OnRelease(int x, int y)
{
    Tulo::ScrollbarWidget::OnRelease(x, y);
    const Tulo::Point screen = GetScreenPosition();
    // Brings the point into the bar's own coordinates. For a bar at x 184 in a list at screen x
    // 100, screen.x is 284, and a passed 106 becomes 106 + 184 - 284 = 6.
    show_thumb_for(x + mX - screen.x, y + mY - screen.y);
}

void ScrollBar::OnPointerLeave()
{
    Tulo::ScrollbarWidget::OnPointerLeave();
    show_thumb(m_thumb_normal);
}

void ScrollBar::Tick()
{
    Tulo::ScrollbarWidget::Tick();
    // A pointer move during a drag can switch to another thumb image; each tick puts the selected
    // one back until the thumb is let go.
    if (m_thumb_length != -1 && ThumbGrabbed())
        show_thumb(m_thumb_selected);
}

ScrollBarButton::ScrollBarButton(ScrollBar* bar, int direction, const std::string& skin_path)
    : Tulo::ScrollbuttonWidget(direction, nullptr, direction), m_bar(bar), m_direction(direction)
{
    // The listener is a member, built after the base, so the base first gets null, as in the bar.
    SetListener(&m_listener);
    m_normal = required_image(skin_path + "/normal");
    m_active = required_image(skin_path + "/active");
    m_selected = required_image(skin_path + "/selected");
    m_current = m_normal;
    bar->InsertChild(this);
}

ScrollBarButton::~ScrollBarButton()
{
    // A button already taken out of its bar has no parent to leave.
    if (Parent())
        Parent()->DetachChild(this);
}

void ScrollBarButton::BL::ButtonDown(int id)
{
    ScrollBar* bar = m_button->m_bar;
    if (!bar->list())
        return;
    const bool up = m_button->m_direction == 1 || m_button->m_direction == 3;
    // Positions count rows: from 5 an up press goes to 4, a down press to 6.
    bar->SetScrollPos(bar->GetScrollPos() + (up ? -1.0 : 1.0));
}

void ScrollBarButton::show(Tulo::Image* image)
{
    if (image == m_current)
        return;
    m_current = image;
    InvalidateChildFully(this);
}

void ScrollBarButton::Paint(Tulo::Graphics* g)
{
    if (m_current)
        g->DrawImage(m_current, 0, 0);
    else
        Tulo::ScrollbuttonWidget::Paint(g);
}

void ScrollBarButton::OnPointerEnter()
{
    Tulo::ScrollbuttonWidget::OnPointerEnter();
    show(m_active);
}

void ScrollBarButton::OnPointerLeave()
{
    Tulo::ScrollbuttonWidget::OnPointerLeave();
    show(m_normal);
}

void ScrollBarButton::OnPress(int x, int y, int clickCode)
{
    show(m_selected);
    Tulo::ScrollbuttonWidget::OnPress(x, y, clickCode);
}

void ScrollBarButton::OnRelease(int x, int y)
{
    Tulo::ScrollbuttonWidget::OnRelease(x, y);
    show(m_active);
}

}  // namespace kovra::corvel
