/*
 * Runs the credits as two animations, the slides and the optional sparks, both advanced by the
 * same tick in the calculate step and painted in the draw step. The constructor decides once, from
 * the skin, whether there are sparks; later steps only test whether the emitter exists.
 */
#include "gui/menus/credits_screen.h"

#include "gui/session/game_screen_system.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include "base/debug/profiler.h"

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
    corvel::Skin* skin = corvel::Skin::instance();
    const std::string sparks = std::string(kCreditsPath) + "/sparks";
    if (skin && skin->attribute_exist(sparks, "psi")) {
        m_spark = skin->image_at(sparks);
        corvel::ParticleDescription description = skin->particles_at(sparks);
        // The description holds a bare pointer to the picture, which m_spark keeps alive. m_spark
        // is declared before m_sparks in the class, so it is destroyed after the emitter; keep
        // that order.
        description.sprite = m_spark.get();
        // One step per frame, of the frame's length.
        m_sparks.emplace(description, 0.0f, app_host());
        m_sparks->set_additive(true);
        const math::Point2i at = skin->position(sparks);
        m_sparks->start_at(static_cast<float>(at.x()), static_cast<float>(at.y()));
    }
}

// Defined here because the header only forward-declares the button type, and deleting it through
// unique_ptr needs the full type.
CreditsScreen::~CreditsScreen() = default;

void CreditsScreen::on_calculate()
{
    const ProfileScope scope("CreditsScreen::on_calculate()");
    BasicScreen::on_calculate();
    const ScreenSystem* system = screen_system();
    // The tick is divided down to seconds, so 20 becomes 0.02. Without a screen system the step is
    // 0 and no time passes for the animations.
    const float seconds = system ? static_cast<float>(system->tick_time()) / 1000.0f : 0.0f;
    m_slide_show.update(seconds);
    if (m_sparks)
        m_sparks->advance(seconds);
}

void CreditsScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    const ProfileScope scope("CreditsScreen::on_screen_control_draw");
    BasicScreen::on_screen_control_draw(g);
    // Painted back to front: background, slides, sparks. A background that fails to load is
    // skipped and the rest still draws.
    if (const auto background = m_cache.image(kCreditsBackground))
        g->DrawImage(background.get(), 0, 0);
    m_slide_show.draw(*g);
    if (m_sparks && m_spark)
        m_sparks->draw(g);
}

}  // namespace kovra::game::gui
