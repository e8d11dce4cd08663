#pragma once
// The plainest push effect: the screen's snapshot fades in over a growing veil. The story
// dialogue screens own one each.

#include "corvel/screens/push_screen_effect.h"
#include "gui/extras/push_effect_stage.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::dusk_grove {

class FaderPushScreenEffect : public corvel::PushScreenEffect {
public:
    // fade_time in seconds; a time not above 0 ends the fade at its first update.
    FaderPushScreenEffect(corvel::BasicScreen* owner, game::gui::PushEffectStage stage, float fade_time);
    ~FaderPushScreenEffect() override;

    void on_start() override;
    bool step() override;
    void on_draw(Tulo::Graphics* g) override;
    void on_stop() override;

    [[nodiscard]] float progress() const { return m_progress; }

private:
    game::gui::PushEffectStage m_stage;
    std::unique_ptr<Tulo::MemoryImage> m_snapshot;
    float m_progress = 0.0f;
    float m_speed;
};

}  // namespace kovra::dusk_grove
