#pragma once
// What the push effects know of the application that shows them: the screen's size (which bounds
// the veil and centres the snapshot), the fixed time step of one update and whether the display
// draws through the 3-D device. Also the veil that every push effect lays over the screens below.

#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <functional>

namespace kovra::game::gui {

struct PushEffectStage {
    int width = 0;
    int height = 0;
    float dt = 0.0f;  // seconds advanced by each update
    std::function<bool()> acceleration_3d;

    // The application's that the screen runs in: its size, its clock step and its display.
    [[nodiscard]] static PushEffectStage of_screen(const corvel::BasicScreen* screen);
    // The same of a given application (none: 0 x 0, no step and no 3-D device).
    [[nodiscard]] static PushEffectStage of(const corvel::AppHost* app);
    [[nodiscard]] bool accelerated() const { return acceleration_3d && acceleration_3d(); }
};

// Black over the whole stage with alpha = dimming × progress × 255 rounded, so the veil grows
// from nothing to the owner screen's dimming level.
void draw_push_effect_veil(Tulo::Graphics& g, const PushEffectStage& stage, float dimming, float progress);

// Progress after one step of speed × dt, capped at 1.
[[nodiscard]] float advance_push_progress(float progress, float speed, float dt);

// The alpha byte of a progress: truncate(progress × 255 + 0.5).
[[nodiscard]] int progress_alpha(float progress);

}  // namespace kovra::game::gui
