/*
 * Fades a screen's snapshot in over a veil, with one progress value driving both. on_start takes
 * the snapshot and sets the progress to 0, step moves it towards 1, and on_draw turns it into the
 * two opacities.
 */
#include "gui/extras/fader_push_screen_effect.h"

#include "base/debug/profiler.h"
#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/screens/screen_capture.h"
#include "framework/image/memory_image.h"
#include "gui/lib/drawing_functions.h"

#include <limits>
#include <utility>

namespace kovra::dusk_grove {

FaderPushScreenEffect::FaderPushScreenEffect(corvel::BasicScreen* owner, game::gui::PushEffectStage stage,
                                             float fade_time)
    : PushScreenEffect(owner),
      m_stage(std::move(stage)),
      // A zero or negative time would never finish or run backwards: it ends at once instead.
      m_speed(fade_time > 0.0f ? 1.0f / fade_time : std::numeric_limits<float>::infinity())
{
}

FaderPushScreenEffect::~FaderPushScreenEffect() = default;

void FaderPushScreenEffect::on_start()
{
    // Starting from 0 again lets the same object run more than once.
    m_progress = 0.0f;
    m_snapshot = corvel::create_screen_image(*screen());
}

bool FaderPushScreenEffect::step()
{
    m_progress = game::gui::advance_push_progress(m_progress, m_speed, m_stage.dt);
    // The advance is capped at exactly 1, so the fade ends on the update that reaches it.
    return m_progress < 1.0f;
}

void FaderPushScreenEffect::on_draw(Tulo::Graphics* g)
{
    ProfileScope scope("FaderPushScreenEffect::on_draw");
    game::gui::draw_push_effect_veil(*g, m_stage, screen()->shade_alpha(), m_progress);
    // If the capture failed, the veil still grows and the effect still ends on time.
    if (!m_snapshot)
        return;
    // Centres the picture on the stage; one larger than the stage gets a negative corner and
    // overhangs evenly.
    const math::Point2<int> at{m_stage.width / 2 - m_snapshot->GetWidth() / 2,
                               m_stage.height / 2 - m_snapshot->GetHeight() / 2};
    game::lib::blit_image_alpha(*g, *m_snapshot, at, game::gui::progress_alpha(m_progress));
}

void FaderPushScreenEffect::on_stop() { m_snapshot.reset(); }

}  // namespace kovra::dusk_grove
