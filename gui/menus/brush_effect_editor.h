#pragma once
// The developers' screen for recording brush paths: draw with the mouse on a blank canvas,
// replay the drawing ('P'), save it as "brush_data.dat" (F2) or load it back (F3). The canvas
// size and the brush come from "data/properties.xml" under "BrushEffectEditor".

#include "gui/brush/brush_effect.h"
#include "gui/lib/brush_mask.h"
#include "gui/session/game_basic_screen.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <memory>

namespace kovra::game::gui {

class GameApplication;
class InputControl;

class BrushEffectEditor final : public BasicScreen {
public:
    static constexpr const char* data_file = "brush_data.dat";
    static constexpr const char* properties_file = "data/properties.xml";

    explicit BrushEffectEditor(ScreenSystem* system);
    ~BrushEffectEditor() override;

    // A key press, with Shift, Ctrl and Alt as held (key-table bits): brush_editor_keys.h.
    void on_key(std::uint32_t key, unsigned held);
    void on_select_press() override;
    void on_select_release();
    void on_calculate() override;
    void on_screen_control_draw(Tulo::Graphics* g) override;

    [[nodiscard]] const BrushEffect& brush_effect() const { return m_brush_effect; }
    [[nodiscard]] math::Point2<int> dimensions() const { return m_dimensions; }
    [[nodiscard]] const lib::BrushParams& brush_params() const { return m_brush_params; }

private:
    [[nodiscard]] math::Point2<int> cursor() const;
    void start_record();

    GameApplication* m_app = nullptr;
    float m_time_step = 0.0f;
    math::Point2<int> m_dimensions;
    lib::BrushParams m_brush_params;
    std::shared_ptr<const lib::BrushMask> m_brush_mask;
    std::shared_ptr<Tulo::MemoryImage> m_canvas;
    math::Point2<int> m_last_cursor;
    std::unique_ptr<InputControl> m_input;
    BrushEffect m_brush_effect;
};

}  // namespace kovra::game::gui
