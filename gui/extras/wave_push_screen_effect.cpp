/*
 * Draws a snapshot of a screen as horizontal strips, each moved sideways by a sine of its row,
 * with a swing that shrinks as the push goes on. on_start() takes the snapshot and rewinds
 * progress and phase, step() moves both on with the stage's dt and tells by its result whether the
 * effect continues, and on_draw() reads what step() left without changing it. on_stop() frees the
 * snapshot, after which on_draw() draws just the veil.
 */
#include "gui/extras/wave_push_screen_effect.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/screens/screen_capture.h"
#include "corvel/skins/skin.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kovra::game::gui {

WaveValues WaveValues::from_skin()
{
    const std::string path = "menu/wave_push_screen_effect";
    corvel::Skin& skin = *corvel::Skin::second_instance();
    WaveValues v;
    v.fade_time = skin.float_value(path, "fade_time");
    v.segment_height = skin.int_value(path, "segment_height");
    v.wave_speed = skin.float_value(path, "wave_speed");
    v.wave_amplitude_max = skin.float_value(path, "wave_amplitude_max");
    v.wave_stretching = skin.float_value(path, "wave_stretching");
    return v;
}

namespace {

// Progress per second: a fade_time of 0.5 gives 2.
float wave_speed_of(float fade_time)
{
    if (fade_time > 0.0f)
        return 1.0f / fade_time;
    report_expectation("fade_time() > 0");
    // Zero would never end and a negative time would run backwards: the wave ends at once.
    return std::numeric_limits<float>::infinity();
}

}  // namespace

WavePushScreenEffect::WavePushScreenEffect(corvel::BasicScreen* owner, PushEffectStage stage, WaveValues values)
    : PushScreenEffect(owner), m_stage(std::move(stage)), m_values(values), m_speed(wave_speed_of(values.fade_time))
{
}

WavePushScreenEffect::~WavePushScreenEffect() = default;

void WavePushScreenEffect::on_start()
{
    m_progress = 0.0f;
    m_phase = 0.0f;
    m_snapshot = corvel::create_screen_image(*screen());
    // With progress already 1, step() computes an amplitude of 0 and the strips are drawn without
    // sway.
    if (!m_stage.accelerated())
        m_progress = 1.0f;
}

bool WavePushScreenEffect::step()
{
    m_phase += m_values.wave_speed * m_stage.dt;
    // Taken from the progress before it moves on, so the first accelerated step has the full
    // amplitude; at progress 0.25 three quarters are left.
    m_amplitude = (1.0f - m_progress) * m_values.wave_amplitude_max;
    m_progress = advance_push_progress(m_progress, m_speed, m_stage.dt);
    return m_progress < 1.0f;
}

void WavePushScreenEffect::on_draw(Tulo::Graphics* g)
{
    ProfileScope scope("WavePushScreenEffect::on_draw");
    // Drawn ahead of the snapshot test, so the veil appears even without a snapshot.
    draw_push_effect_veil(*g, m_stage, screen()->shade_alpha(), m_progress);
    if (!m_snapshot)
        return;
    const int w = m_snapshot->GetWidth();
    const int h = m_snapshot->GetHeight();
    if (h == 0)
        return;
    const int x0 = m_stage.width / 2 - w / 2;
    const int y0 = m_stage.height / 2 - h / 2;
    const bool accelerated = m_stage.accelerated();
    // A zero or negative strip height would never reach the bottom.
    const int segment = std::max(m_values.segment_height, 1);
    Tulo::Image& destination = *g->GetDestination();
    // The strips go straight to the destination image, so the clip of g has to be passed along by
    // hand.
    const Tulo::Rect clip = Tulo::Intersect(g->GetClipRect(), {0, 0, destination.GetWidth(), destination.GetHeight()});
    const Tulo::Color tint(255, 255, 255, progress_alpha(m_progress));
    for (int y = 0; y < h;) {
        const int y1 = std::min(y + segment, h);
        Tulo::Rect source{0, y, w, y1 - y};
        // Without the device the strips are blitted whole pixels apart: overlap them by one.
        if (!accelerated && y1 != h) {
            source.width += 1;
            source.height += 1;
        }
        source = Tulo::Intersect(source, {0, 0, w, h});
        // The row y shifts the sine: with a stretching of 0.01 and strips of 10 rows, neighbours
        // lie 0.1 radian apart.
        const float offset = std::sin(static_cast<float>(y) * m_values.wave_stretching + m_phase) * m_amplitude;
        destination.BlitFloat(m_snapshot.get(), static_cast<float>(x0) + offset, static_cast<float>(y + y0), source,
                              clip, tint, Tulo::DrawMode::normal);
        y = y1;
    }
}

void WavePushScreenEffect::on_stop() { m_snapshot.reset(); }

}  // namespace kovra::game::gui
