#pragma once
// The builders of the star effects: stars scattered along the outline of an image (the tip's
// sparkles), and the burst where a coin lands. Each returns the new renderer (empty when it cannot
// build one) and leaves adding it to the caller.

#include "base/math/point2.h"
#include "base/math/rect2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tulo {
class Image;
class MemoryImage;
}  // namespace Tulo

namespace kovra::game::logic {
struct PositionDrawingParams;
}

namespace kovra::game::gui {

class DesktopContext;
class EffectTipRenderer;
class ExplosionRenderer;
class ObjRenderer;

using Polyline = std::vector<math::Point2<int>>;

// Closed polylines around the pixels of the area whose alpha exceeds min_alpha, in the area's
// coordinates (one per 8-connected region, Moore-neighbour traced; a lone pixel is one point).
[[nodiscard]] std::vector<Polyline> trace_outline(Tulo::MemoryImage& image, math::Rect2<int> area, int min_alpha);
[[nodiscard]] float polyline_length(const Polyline& line);
// The point at distance d along the line; the last point once d passes the end.
[[nodiscard]] math::Point2<float> polyline_point_at(const Polyline& line, float d);

// Calls make(point, d, length) for stars every spacing pixels along each polyline of positive
// length, spacing = total / max_stars, never below interval.
void scatter_along_outline(const std::vector<Polyline>& outline, float interval, unsigned max_stars,
                           const std::function<void(math::Point2<float>, float, float)>& make);

// The tip's sparkles around the object of the renderer; empty when it has expired or shows nothing.
[[nodiscard]] std::shared_ptr<EffectTipRenderer> create_tip_stars(DesktopContext* desktop,
                                                                  const std::shared_ptr<Tulo::Image>& image,
                                                                  const logic::PositionDrawingParams& params,
                                                                  const std::weak_ptr<ObjRenderer>& obj_renderer);
[[nodiscard]] std::shared_ptr<ExplosionRenderer> create_explosion(DesktopContext* desktop, math::Point2<float> centre,
                                                                  const std::string& skin_path);

}  // namespace kovra::game::gui
