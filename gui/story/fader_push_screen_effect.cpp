/*
 * Fades a screen in by drawing a snapshot of it with growing opacity over a black layer that
 * darkens along with it. on_start takes the snapshot, step() raises the progress that on_draw
 * turns into both alphas, and on_stop releases the picture.
 */
#include "gui/story/fader_push_screen_effect.h"

#include "gui/session/game_application.h"

#include "corvel/screens/basic_screen.h"
#include "corvel/screens/screen_capture.h"
#include "corvel/shell/app.h"
#include "framework/app/tulo_app_base.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/profiler.h"

namespace kovra::dusk_grove {

namespace {

// Seconds of one clock step: the shell's step, else the game application's tick.
float tick_seconds(Tulo::TuloAppBase* app)
{
    // A null app fails both casts and gives 0, which step() treats as no fade at all.
    if (auto* shell = dynamic_cast<corvel::App*>(app))
        return static_cast<float>(shell->time()) / 1000.0f;
    if (auto* game = dynamic_cast<game::gui::GameApplication*>(app))
        return static_cast<float>(game->tick_time()) / 1000.0f;
    return 0.0f;
}

}  // namespace

// The tick length is read once, here. A fade of 0.5 s gives a speed of 2, and with 20 ms ticks
// each step adds 0.04, about 25 steps in all.
FaderPushScreenEffect::FaderPushScreenEffect(corvel::BasicScreen* screen, Tulo::TuloAppBase* app, float fade_time)
    : PushScreenEffect(screen), m_app(app), m_dt(tick_seconds(app)),
      m_speed(fade_time > 0.0f ? 1.0f / fade_time : 0.0f)
{
}

FaderPushScreenEffect::~FaderPushScreenEffect() = default;

void FaderPushScreenEffect::on_start()
{
    m_progress = 0.0f;
    m_snapshot.reset();
    if (screen())
        m_snapshot = corvel::create_screen_image(*screen());
}

void FaderPushScreenEffect::on_stop() { m_snapshot.reset(); }

bool FaderPushScreenEffect::step()
{
    // Without a positive fade time (or a tick) the picture is simply there.
    m_progress = m_speed > 0.0f && m_dt > 0.0f ? m_progress + m_speed * m_dt : 1.0f;
    if (m_progress > 1.0f)
        m_progress = 1.0f;
    // True while the fade still has steps to go, false once the picture is fully there.
    return m_progress < 1.0f;
}

void FaderPushScreenEffect::on_draw(Tulo::Graphics* g)
{
    const ProfileScope scope("FaderPushScreenEffect::on_draw");
    if (!g)
        return;
    const int width = m_app ? m_app->mWidth : 0;
    const int height = m_app ? m_app->mHeight : 0;
    const float dimming = screen() ? screen()->shade_alpha() : 0.0f;
    const Tulo::Color saved = g->GetColor();
    // Adding 0.5 rounds to the nearest value: dimming 0.5 at progress 0.5 gives 64.
    g->SetColor(Tulo::Color(0, 0, 0, static_cast<int>(dimming * m_progress * 255.0f + 0.5f)));
    g->FillRect(0, 0, width, height);
    g->SetColor(saved);
    if (!m_snapshot)
        return;
    // Straight into the destination: the context's translation and clip do not apply.
    Tulo::Graphics direct(g->mDestImage);
    direct.SetTintImages(true);
    direct.SetColor(Tulo::Color(255, 255, 255, static_cast<int>(m_progress * 255.0f + 0.5f)));
    // Centred: a snapshot 800 wide in a width of 1024 starts at 112.
    direct.DrawImage(m_snapshot.get(), width / 2 - m_snapshot->GetWidth() / 2,
                     height / 2 - m_snapshot->GetHeight() / 2);
}

}  // namespace kovra::dusk_grove
