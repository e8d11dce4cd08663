#include "gui/menus/credits_screen.h"

#include "gui/session/screen_system.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/screen_control.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include "base/profiler.h"

namespace kovra::game::gui {

namespace {
constexpr const char* kCreditsPath = "menu/credits";
constexpr const char* kCreditsBackground = "data\\Gui\\Backgrounds\\credits-background";
}  // namespace

CreditsScreen::CreditsScreen(ScreenSystem* system)
    : BasicScreen(system, kCreditsPath),
      m_ok(std::make_unique<corvel::ImageTextPushButton>(&control(), std::string(kCreditsPath) + "/ok")),
      m_slide_show(std::string(kCreditsPath) + "/slides")
{
    m_ok->set_on_activate([this] { on_back(); });
}

CreditsScreen::~CreditsScreen() = default;

void CreditsScreen::on_calculate()
{
    const ProfileScope scope("CreditsScreen::on_calculate()");
    BasicScreen::on_calculate();
    const ScreenSystem* system = screen_system();
    m_slide_show.update(system ? static_cast<float>(system->tick_time()) / 1000.0f : 0.0f);
}

void CreditsScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    const ProfileScope scope("CreditsScreen::on_screen_control_draw");
    BasicScreen::on_screen_control_draw(g);
    if (const auto background = m_cache.image(kCreditsBackground))
        g->DrawImage(background.get(), 0, 0);
    m_slide_show.draw(*g);
}

}  // namespace kovra::game::gui
