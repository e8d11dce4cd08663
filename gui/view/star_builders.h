#pragma once
// The builders of the star effects: stars scattered along the outline of an image (the tip's
// sparkles), and the burst where a coin lands. Each returns the new renderer (empty when it cannot
// build one) and leaves adding it to the caller.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {

class DesktopContext;
class EffectRendererSimple;
class EffectTipRenderer;
class OpenObjRenderer;
class TakeObjEffectContourAndAlpha;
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
void scatter_along_outline(const std::vector<Polyline>& outline, float interval, float max_stars,
                           const std::function<void(math::Point2<float>, float, float)>& make);

// The tip's sparkles around the object of the renderer; empty when it has expired or shows nothing.
[[nodiscard]] std::shared_ptr<EffectTipRenderer> create_tip_stars(DesktopContext* desktop,
                                                                  const std::shared_ptr<Tulo::Image>& image,
                                                                  const logic::PositionDrawingParams& params,
                                                                  const std::weak_ptr<ObjRenderer>& obj_renderer);
// The stars around a taken object and the fading silhouette that carries them; empty when the
// object's drawer shows nothing.
[[nodiscard]] std::shared_ptr<TakeObjEffectContourAndAlpha> create_take_obj_stars(ObjRenderer& obj_renderer,
                                                                                  DesktopContext* desktop,
                                                                                  const std::shared_ptr<Tulo::Image>& image,
                                                                                  math::Point2<float> screen_point,
                                                                                  const logic::Position& position);
// Stars that fly up from the outline of an opening object (both ends first) and sparkle inside it.
[[nodiscard]] std::shared_ptr<OpenObjRenderer> create_open_obj_stars(DesktopContext* desktop,
                                                                    const std::shared_ptr<Tulo::Image>& image,
                                                                    math::Point2<float> screen_point,
                                                                    const logic::Position& position,
                                                                    std::function<void()> finished);
// The number of inner stars of a cel: width x height x rate, truncated (the rate as a float).
[[nodiscard]] int inner_stars_count(int cel_width, int cel_height, float rate);
// Stars along the outline of a compound part, read from a skin path of the common skin.
[[nodiscard]] std::shared_ptr<EffectRendererSimple> create_outline_stars(DesktopContext* desktop,
                                                                        const std::shared_ptr<Tulo::Image>& image,
                                                                        math::Rect2<int> frame, math::Point2<int> shift,
                                                                        const logic::PositionDrawingParams& params,
                                                                        math::Point2<float> point,
                                                                        const std::string& skin_path);
[[nodiscard]] std::shared_ptr<ExplosionRenderer> create_explosion(DesktopContext* desktop, math::Point2<float> centre,
                                                                  const std::string& skin_path);

}  // namespace kovra::game::gui
