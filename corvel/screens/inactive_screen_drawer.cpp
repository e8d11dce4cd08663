/*
 * Gives a covered screen a grey, fading-in picture that stands in for its own drawing. Each update
 * asks the screen whether it is on top: if so the picture is dropped, otherwise it is captured
 * once, greyed, and its alpha raised toward 255. Drawing only reads that state, so nothing appears
 * until an update has run while the screen is covered. The factory function decides from the
 * second skin instance whether a screen gets a drawer.
 */
#include "corvel/screens/inactive_screen_drawer.h"

#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/screens/screen_capture.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget.h"

#include "base/debug/profiler.h"

#include <algorithm>

namespace kovra::corvel {

InactiveScreenDrawer::InactiveScreenDrawer(Control* parent, BasicScreen* screen)
    : Control(parent, std::string()), m_screen(screen)
{
    widget()->SetPointerTarget(false);
}

InactiveScreenDrawer_BlackAndWhite::InactiveScreenDrawer_BlackAndWhite(Control* parent, BasicScreen* screen,
                                                                       const std::string& path)
    : InactiveScreenDrawer(parent, screen)
{
    if (Skin* common = Skin::second_instance())
        m_alpha_increase_time = common->float_value(path, "alpha_inc_time", 1.0f);
}

InactiveScreenDrawer_BlackAndWhite::~InactiveScreenDrawer_BlackAndWhite() = default;

void InactiveScreenDrawer_BlackAndWhite::update(float seconds)
{
    InactiveScreenDrawer::update(seconds);
    update_picture(seconds);
}

void InactiveScreenDrawer_BlackAndWhite::update_picture(float seconds)
{
    // Dropping the picture here is what makes the next covering take a fresh one, since the
    // capture below runs only while none is held.
    if (screen()->is_top()) {
        m_picture.reset();
        return;
    }
    if (!m_picture) {
        ProfileScope scope("m_screen_image_black_and_white creation");
        std::shared_ptr<Tulo::MemoryImage> picture = create_screen_image(*screen());
        convert_to_grey(*picture);
        m_picture = std::move(picture);
        m_alpha = 0.0f;
    }
    // A time of 0 or less shows the picture whole at once.
    const float step = m_alpha_increase_time > 0.0f ? seconds * 255.0f / m_alpha_increase_time : 255.0f;
    // With a time of 1 second, an update of 0.1 seconds adds 25.5, so the fade takes about ten of
    // them; the cap keeps the alpha within a colour component's range.
    m_alpha = std::min(m_alpha + step, 255.0f);
}

void InactiveScreenDrawer_BlackAndWhite::draw(Tulo::Graphics* g)
{
    InactiveScreenDrawer::draw(g);
    draw_picture(g);
}

void InactiveScreenDrawer_BlackAndWhite::draw_picture(Tulo::Graphics* g)
{
    if (!m_picture)
        return;
    const Tulo::Color saved_color = g->GetColor();
    const bool saved_tint = g->GetTintImages();
    g->SetTintImages(true);
    g->SetColor(Tulo::Color(255, 255, 255, static_cast<int>(m_alpha)));
    g->DrawImage(m_picture.get(), 0, 0);
    g->SetColor(saved_color);
    g->SetTintImages(saved_tint);
}

std::shared_ptr<InactiveScreenDrawer> create_inactive_screen_drawer(BasicScreen& screen)
{
    Skin* common = Skin::second_instance();
    const std::string path = screen.skin_path() + "/InactiveScreenDrawer" + "/BlackAndWhite";
    // A null result is not remembered: the root control asks again at its next update.
    if (!common || !common->bool_value(path, "enabled"))
        return nullptr;
    ScreenControl& root = screen.control();
    auto drawer = std::make_shared<InactiveScreenDrawer_BlackAndWhite>(&root, &screen, path);
    // The drawer is the root's child, so it stands at the root's origin whatever the root's
    // place on the screen.
    drawer->set_position({0, 0});
    drawer->set_dimensions(root.dimensions());
    return drawer;
}

}  // namespace kovra::corvel
