#include "corvel/tools/screens_demo_screens.h"

#include "corvel/events/events.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/screens/screen_capture.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

namespace kovra::corvel {

namespace {

constexpr char kMain[] = "menu/screens_demo";
constexpr char kBox[] = "menu/screens_demo_box";

std::string path_in(const char* screen, const char* name) { return std::string(screen) + "/" + name; }

}  // namespace

DemoButton::DemoButton(Control* parent, const std::string& path, std::function<void()> on_click)
    : Control(parent, path), m_label(this, path), m_on_click(std::move(on_click))
{
    if (Skin* skin = Skin::instance())
        m_fill = skin->color(path + "/fill");
    m_label.set_position({0, 0});
    m_label.set_dimensions({dimensions().width(), 0});
    m_label.fit_to_text();
    m_label.center_in_parent();
}

EventAccepted DemoButton::accepts(const events::Event& event)
{
    return dynamic_cast<const SelectPressEvent*>(&event) || dynamic_cast<const SelectReleaseEvent*>(&event);
}

EventHandled DemoButton::handle(const events::Event& event)
{
    const auto& cursor = static_cast<const CursorEvent&>(event);
    const bool inside = !event.owner() && contains(cursor.position());
    if (dynamic_cast<const SelectPressEvent*>(&event)) {
        m_pressed = inside;
        return inside;
    }
    const bool click = m_pressed && inside;
    m_pressed = false;
    if (click && m_on_click)
        m_on_click();
    return click;
}

void DemoButton::draw(Tulo::Graphics* g)
{
    const math::Dimensions2i size = dimensions();
    g->SetColor(m_fill);
    g->FillRect(0, 0, size.width(), size.height());
    g->SetColor(Tulo::Color(0, 0, 0, 90));
    g->DrawRect(0, 0, size.width() - 1, size.height() - 1);
}

void FadeInEffect::on_start()
{
    m_frame = 0;
    m_picture = create_screen_image(*screen());
}

bool FadeInEffect::step()
{
    return ++m_frame < m_frames;
}

void FadeInEffect::on_draw(Tulo::Graphics* g)
{
    const float progress = static_cast<float>(m_frame + 1) / static_cast<float>(m_frames);
    const math::Dimensions2i screen_size = Skin::screen_dimensions();
    // The screen's own shade stays hidden while the effect runs: the effect darkens instead.
    g->SetColor(Tulo::Color(0, 0, 0, static_cast<int>(screen()->shade_alpha() * progress * 255.0f + 0.5f)));
    g->FillRect(0, 0, screen_size.width(), screen_size.height());
    if (!m_picture)
        return;
    const math::Point2i at = screen()->control().position();
    const bool tint = g->GetTintImages();
    g->SetTintImages(true);
    g->SetColor(Tulo::Color(255, 255, 255, static_cast<int>(progress * 255.0f)));
    g->DrawImage(m_picture.get(), at.x(), at.y());
    g->SetTintImages(tint);
}

DemoBoxScreen::DemoBoxScreen(ScreenSystem* system, DemoLog log)
    : BasicScreen(system, kBox),
      m_log(std::move(log)),
      m_title(&control(), path_in(kBox, "title")),
      m_body(&control(), path_in(kBox, "body")),
      m_close(&control(), path_in(kBox, "close"), [this] { close("button"); })
{
    // The picture the effect fades in is taken where the box will stand.
    control().set_modal(true);
    m_log("box: shade alpha " + std::to_string(modal_shade().color().GetAlpha()));
}

void DemoBoxScreen::close(const char* how)
{
    if (!is_top())
        return;
    m_log(std::string("box: close by ") + how);
    screen_system()->request_pop_screen();
}

void DemoBoxScreen::on_back() { close("escape"); }
void DemoBoxScreen::on_forward() { close("enter"); }

DemoMainScreen::DemoMainScreen(ScreenSystem* system, DemoLog log)
    : BasicScreen(system, kMain),
      m_log(std::move(log)),
      m_title(&control(), path_in(kMain, "title")),
      m_hint(&control(), path_in(kMain, "hint")),
      m_open(&control(), path_in(kMain, "open"), [this] { open_box(); }),
      m_info(&control(), path_in(kMain, "info"))
{
    m_info.set_tooltip(make_text_tooltip(path_in(kMain, "tooltip"), u""));
}

void DemoMainScreen::open_box()
{
    if (m_box && screen_system()->contains(m_box.get()))
        return;
    m_log("screen: open the box");
    m_box = std::make_unique<DemoBoxScreen>(screen_system(), m_log);
    screen_system()->request_push_modal_screen(m_box.get());
}

}  // namespace kovra::corvel
