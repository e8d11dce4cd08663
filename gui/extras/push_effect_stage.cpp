#include "gui/extras/push_effect_stage.h"

#include "corvel/shell/app.h"
#include "framework/app/tulo_app_base.h"
#include "framework/image/graphics.h"
#include "gui/lib/drawing_functions.h"
#include "gui/view/object_images.h"

namespace kovra::game::gui {

PushEffectStage PushEffectStage::of_application()
{
    return of(Tulo::gTuloAppBase);
}

PushEffectStage PushEffectStage::of(const Tulo::TuloAppBase* app)
{
    PushEffectStage stage;
    if (app) {
        stage.width = app->Window().mWidth;
        stage.height = app->Window().mHeight;
        if (const auto* shell = dynamic_cast<const corvel::App*>(app))
            stage.dt = static_cast<float>(static_cast<double>(shell->time()) / 1000.0);
    }
    stage.acceleration_3d = [] { return lib::is_acceleration_3d(); };
    return stage;
}

void draw_push_effect_veil(Tulo::Graphics& g, const PushEffectStage& stage, float dimming, float progress)
{
    const int alpha = static_cast<int>(dimming * progress * 255.0f + 0.5f);
    lib::darken_rect(g, {0, 0, stage.width, stage.height}, alpha);
}

float advance_push_progress(float progress, float speed, float dt)
{
    const float next = progress + speed * dt;
    return next < 1.0f ? next : 1.0f;  // an endless speed (0 s to fade) ends at once
}

int progress_alpha(float progress) { return static_cast<int>(progress * 255.0f + 0.5f); }

}  // namespace kovra::game::gui
