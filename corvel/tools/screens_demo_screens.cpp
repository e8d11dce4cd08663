/*
 * Two screens that write what happens on them to a log callback, and the effect that fades the
 * second one in. The main screen creates the box and owns it; the screen system gets only a plain
 * pointer and is asked to push and pop it. The box offers its effect through push_screen_effect:
 * on_start takes a picture of the box, step counts the frames, on_draw paints shade and picture at
 * the strength of the current frame, and on_stop frees the picture.
 */
#include "corvel/tools/screens_demo_screens.h"

#include "corvel/screens/corvel_screen_system.h"
#include "corvel/screens/screen_capture.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/xml/xml_text.h"

namespace kovra::corvel {

namespace {

constexpr char kMain[] = "menu/screens_demo";
constexpr char kBox[] = "menu/screens_demo_box";

std::string path_in(const char* screen, const char* name) { return std::string(screen) + "/" + name; }

// The log's text of an entry (8-bit; the demo's names are plain letters).
std::string log_text(const std::u16string& text) { return xml::to_ansi(text, Tulo::XMLEncoding::Utf16); }

}  // namespace

void FadeInEffect::on_start()
{
    m_frame = 0;
    m_picture = create_screen_image(*screen());
}

bool FadeInEffect::step()
{
    // Counts before comparing: with 8 frames the first seven calls return true and the eighth
    // returns false.
    return ++m_frame < m_frames;
}

void FadeInEffect::on_draw(Tulo::Graphics* g)
{
    // The added 1 makes the first picture faintly visible and the last one full: of 8 frames,
    // m_frame 0 gives 0.125 and m_frame 7 gives 1.
    const float progress = static_cast<float>(m_frame + 1) / static_cast<float>(m_frames);
    const math::Dimensions2i screen_size = Skin::screen_dimensions();
    // The screen's own shade stays hidden while the effect runs: the effect darkens instead.
    g->SetColor(Tulo::Color(0, 0, 0, static_cast<int>(screen()->shade_alpha() * progress * 255.0f + 0.5f)));
    g->FillRect(0, 0, screen_size.width(), screen_size.height());
    if (!m_picture)
        return;
    const math::Point2i at = screen()->control().position();
    // White with a partial alpha fades the picture without recolouring it; the caller's tint
    // setting is put back after the draw.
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
      m_close(&control(), path_in(kBox, "close"))
{
    m_close.set_on_activate([this] { close("button"); });
    // The picture the effect fades in is taken where the box will stand.
    control().set_modal(true);
    m_log("box: shade alpha " + std::to_string(modal_shade().color().GetAlpha()));
}

void DemoBoxScreen::close(const char* how)
{
    // The pop request does not name a screen, so a close that arrives while another screen is on
    // top must not reach it.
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
      m_open(&control(), path_in(kMain, "open")),
      m_info(&control(), path_in(kMain, "info")),
      m_name(control().widget(), path_in(kMain, "name")),
      m_volume(control().widget(), path_in(kMain, "volume")),
      m_players(control().widget(), path_in(kMain, "players"))
{
    m_open.set_on_activate([this] { open_box(); });
    m_info.set_tooltip(make_text_tooltip(path_in(kMain, "tooltip"), u""));
    m_name.set_text(u"Ann");
    // Set after the starting text, so that "Ann" itself is not logged as a change.
    m_name.set_change_callback([this] { m_log("name: " + log_text(m_name.text())); });
    m_volume.set_percent(50);
    m_volume.set_change_callback([this](int percent) { m_log("volume: " + std::to_string(percent)); });
    for (const char16_t* player : {u"Ann", u"Bob", u"Carla", u"A player whose name is far too long for the list", u"Dora",
                                   u"Eve", u"Finn", u"Greta", u"Hugo", u"Ida", u"Jon", u"Kai"})
        m_players.add_row(player);
    m_players.set_select_callback([this](int row) { m_log("list: row " + std::to_string(row) + " selected"); });
}

void DemoMainScreen::open_box()
{
    // The assignment below destroys the previous box, so it must not happen while the screen
    // system still holds a pointer to that box. A box that was popped stays in m_box until the
    // next opening replaces it.
    if (m_box && screen_system()->contains(m_box.get()))
        return;
    m_log("screen: open the box");
    m_box = std::make_unique<DemoBoxScreen>(screen_system(), m_log);
    screen_system()->request_push_modal_screen(m_box.get());
}

}  // namespace kovra::corvel
