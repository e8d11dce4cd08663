// The overlay drawn over the level: place squares, the selection frame, the texture quad, the
// brush and the texts; also the per-frame drag steps and the mask painting.

#include "gui/level_editor/editor_interface.h"

#include "gui/lib/brush_mask.h"

namespace kovra::game::gui {

void EditorInterface::on_draw(Tulo::Graphics& g) { (void)g; }
void EditorInterface::draw_brush(Tulo::Graphics& g) { (void)g; }

std::shared_ptr<const lib::BrushMask> EditorInterface::make_brush() const { return {}; }

void EditorInterface::draw_planes_info(Tulo::Graphics& g) { (void)g; }

}  // namespace kovra::game::gui
