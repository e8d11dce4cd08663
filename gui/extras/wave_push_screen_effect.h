#pragma once
// A push effect: the screen's snapshot fades in while its horizontal strips sway sideways on a
// decaying sine wave. Its timing and wave come from the second skin at
// "menu/wave_push_screen_effect". Without the 3-D device it ends at its first update.

#include "corvel/screens/push_screen_effect.h"
#include "gui/extras/push_effect_stage.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::game::gui {

struct WaveValues {
    float fade_time = 0.0f;  // seconds
    int segment_height = 1;  // pixels per strip
    float wave_speed = 0.0f;  // radians per second
    float wave_amplitude_max = 0.0f;  // pixels
    float wave_stretching = 0.0f;  // radians per pixel row

    // The skin's values; a missing one stops the program with the skin's fatal error.
    [[nodiscard]] static WaveValues from_skin();
};

class WavePushScreenEffect : public corvel::PushScreenEffect {
public:
    WavePushScreenEffect(corvel::BasicScreen* owner, PushEffectStage stage, WaveValues values);
    ~WavePushScreenEffect() override;

    void on_start() override;
    bool step() override;
    void on_draw(Tulo::Graphics* g) override;
    void on_stop() override;

    [[nodiscard]] float progress() const { return m_progress; }
    [[nodiscard]] float amplitude() const { return m_amplitude; }
    [[nodiscard]] float phase() const { return m_phase; }

private:
    PushEffectStage m_stage;
    WaveValues m_values;
    std::unique_ptr<Tulo::MemoryImage> m_snapshot;
    float m_progress = 0.0f;
    float m_speed;
    float m_phase = 0.0f;
    float m_amplitude = 0.0f;
};

}  // namespace kovra::game::gui
