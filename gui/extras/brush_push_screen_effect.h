#pragma once
// A push effect: the screen's snapshot (or a box of it) is painted in along a recorded brush
// track, with a brush picture following the track, over the screen's background and a growing
// veil. The track comes from a brush data file named by the effect's skin; the kind of image the
// brush works on, the mesh width and the brush picture's shift from "menu/BrushPushScreenEffect"
// of the second skin. Without the 3-D device (or with "debug/@BrushPushScreenEffect_disable") it
// ends at its first update.

#include "corvel/screens/push_screen_effect.h"
#include "gui/extras/push_effect_stage.h"

#include "base/math/rect2.h"
#include "base/math/vector2.h"
#include "gui/lib/image_cache.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

class BrushEffect;

class BrushPushScreenEffect : public corvel::PushScreenEffect {
public:
    static constexpr const char* common_skin_path = "menu/BrushPushScreenEffect";
    static constexpr const char* brush_image_path = "data/Gui/Effects/BrushPushScreenEffect/brush";
    static constexpr const char* start_sound_path = "data/sound/game/BrushPushScreenEffect/start";

    // brush_skin_path: where "brush_data_fname", "time" and "box_for_brush" are read.
    BrushPushScreenEffect(corvel::BasicScreen* owner, PushEffectStage stage, std::string brush_skin_path);
    ~BrushPushScreenEffect() override;

    void on_start() override;
    bool step() override;
    void on_draw(Tulo::Graphics* g) override;
    void on_stop() override;

    // The brush's played time over its playing time (0 before the start).
    [[nodiscard]] float brush_progress() const;
    [[nodiscard]] const BrushEffect& brush_effect() const { return *m_brush_effect; }
    [[nodiscard]] math::Rect2<int> box_for_brush() const { return m_box_for_brush; }

private:
    [[nodiscard]] bool enabled() const;

    PushEffectStage m_stage;
    std::string m_skin_path;
    math::Rect2<int> m_box_for_brush;
    std::shared_ptr<Tulo::MemoryImage> m_brushed_image;
    std::unique_ptr<Tulo::MemoryImage> m_snapshot;
    Tulo::Image* m_screen_background_image = nullptr;  // the owner's, not owned
    lib::ImageCache m_images;  // the brush picture
    math::Vector2<int> m_brush_shift;
    std::unique_ptr<BrushEffect> m_brush_effect;
};

}  // namespace kovra::game::gui
