#pragma once
// The story screens' push effect: a picture of the pushed screen fades in, centred on the
// application's screen, over a black veil that grows to the screen's shade. It advances by the
// application's fixed tick, once per drawn frame.

#include "corvel/screens/push_screen_effect.h"

#include <memory>

namespace Tulo {
class MemoryImage;
class TuloAppBase;
}  // namespace Tulo

namespace kovra::dusk_grove {

class FaderPushScreenEffect : public corvel::PushScreenEffect {
public:
    // The application gives the screen size and the tick (none: 0 x 0, ends at the first step);
    // fade_time in seconds, a value not above 0 fades in at once.
    FaderPushScreenEffect(corvel::BasicScreen* screen, Tulo::TuloAppBase* app, float fade_time);
    ~FaderPushScreenEffect() override;

    void on_start() override;
    void on_stop() override;
    bool step() override;
    void on_draw(Tulo::Graphics* g) override;

    [[nodiscard]] float progress() const { return m_progress; }

private:
    Tulo::TuloAppBase* m_app;
    float m_dt = 0.0f;
    std::unique_ptr<Tulo::MemoryImage> m_snapshot;
    float m_progress = 0.0f;
    float m_speed = 0.0f;
};

}  // namespace kovra::dusk_grove
