/*
 * Gathers what a push effect needs to know about the window and the frame, and holds the
 * arithmetic the effects share for progress and opacity.
 */
#include "gui/extras/push_effect_stage.h"

#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/shell/app.h"
#include "corvel/utils/app_host.h"
#include "framework/image/graphics.h"
#include "gui/lib/drawing_functions.h"
#include "gui/view/object_images.h"

namespace kovra::game::gui {

PushEffectStage PushEffectStage::of_screen(const corvel::BasicScreen* screen)
{
    return of(screen ? screen->app_host() : nullptr);
}

PushEffectStage PushEffectStage::of(const corvel::AppHost* app)
{
    PushEffectStage stage;
    // Without an application the stage keeps its default size and frame time, and the check below
    // answers false.
    if (app) {
        stage.width = app->window_size().width();
        stage.height = app->window_size().height();
        // Milliseconds become seconds: 16 gives 0.016.
        if (const auto* shell = dynamic_cast<const corvel::App*>(&app->application()))
            stage.dt = static_cast<float>(static_cast<double>(shell->time()) / 1000.0);
    }
    // The pointer is kept and asked at each call, so the application host has to outlive the
    // stage.
    stage.acceleration_3d = [app] { return app && app->is_display_3d(); };
    return stage;
}

void draw_push_effect_veil(Tulo::Graphics& g, const PushEffectStage& stage, float dimming, float progress)
{
    // Adding 0.5 rounds to the nearest step: 0.5 dimming at 0.5 progress is 63.75 and gives 64.
    const int alpha = static_cast<int>(dimming * progress * 255.0f + 0.5f);
    lib::darken_rect(g, {0, 0, stage.width, stage.height}, alpha);
}

float advance_push_progress(float progress, float speed, float dt)
{
    const float next = progress + speed * dt;
    // An infinite speed times a dt of 0 is NaN, which fails this comparison and so still yields 1.
    return next < 1.0f ? next : 1.0f;  // an endless speed (0 s to fade) ends at once
}

int progress_alpha(float progress) { return static_cast<int>(progress * 255.0f + 0.5f); }

}  // namespace kovra::game::gui
