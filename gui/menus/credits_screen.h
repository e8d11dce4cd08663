#pragma once
// The credits: a slide show (picture and caption per slide, each fading in over the previous
// one, round and round) over a fixed background, shown as a full screen; "/ok" or Escape
// leaves it. When the skin names a particle file ("/sparks" with "psi"), sparks rise from the
// place it gives over the slides.

#include "gui/screens/credits_slide_show.h"
#include "gui/session/game_basic_screen.h"
#include "gui/view/obj_visuals_cache.h"

#include "corvel/shell/particle_emitter.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <optional>

namespace kovra::corvel {
class ImageTextPushButton;
}

namespace kovra::game::gui {

class CreditsScreen : public BasicScreen {
public:
    explicit CreditsScreen(ScreenSystem* system);
    ~CreditsScreen() override;

    // The base step, then the slide show by the screen system's tick.
    void on_calculate() override;
    // The background picture when it loads, then the slide show.
    void on_screen_control_draw(Tulo::Graphics* g) override;

    [[nodiscard]] corvel::ImageTextPushButton& ok_button() const { return *m_ok; }
    [[nodiscard]] const CreditsSlideShow& slide_show() const { return m_slide_show; }
    // The sparks when the skin names them.
    [[nodiscard]] const corvel::ParticleEmitter* sparks() const { return m_sparks ? &*m_sparks : nullptr; }

private:
    std::unique_ptr<corvel::ImageTextPushButton> m_ok;
    ObjVisualsCache m_cache;
    CreditsSlideShow m_slide_show;
    std::shared_ptr<Tulo::Image> m_spark;
    std::optional<corvel::ParticleEmitter> m_sparks;
};

}  // namespace kovra::game::gui
