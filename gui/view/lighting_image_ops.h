#pragma once
// The image operations with which the level lighting composes its lighting image: placing an
// image partly outside another, laying a darkening picture on with an intensity, the colour
// inverse of a picture, and the software way of lighting, which clears the alpha of a veil under
// the bright pixels of a light picture.

#include "base/math/point2.h"
#include "framework/image/rect.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <optional>
#include <vector>

namespace kovra::game::gui {

// The part (x, y, width, height) of a size (w, h) image placed at position that lies inside the
// destination; the position is moved to where that part lands.
[[nodiscard]] Tulo::Rect clip_rect(math::Point2<int>& position, math::Point2<int> size,
                                   const Tulo::Image& destination);

// Lays the darkening on the lighting image, both of one size: with intensity L a grey of
// 255 / L at and above 1 (255 below), the first time drawn normally (in software at exactly 1 a
// plain copy), later ones multiplied; below 1 the inverse is then added with alpha (1 - L) * 255.
// Intensity 0 does nothing; images of two sizes are reported and nothing is drawn.
// Given an area, only its pixels are laid (what the whole image's application gives there).
void apply_darkening(Tulo::MemoryImage& lighting, Tulo::MemoryImage& darkening, Tulo::MemoryImage* darkening_invert,
                     float intensity, bool first, bool hardware, std::optional<Tulo::Rect> area = std::nullopt);

// Lays the darkening over base into the lighting within the area, all three of one size: what
// apply_darkening (not first, hardware) lays over a lighting holding base when the multiplying
// part draws nothing, as it does on an image drawn in memory: base, with the inverse added below
// intensity 1. One pass per row. False, with nothing laid, for images of another size.
bool lay_darkening_over(Tulo::MemoryImage& lighting, Tulo::MemoryImage& base, Tulo::MemoryImage& darkening_invert,
                        float intensity, Tulo::Rect area);
// The same over the whole lighting, laid only when the lighting's pixels are read: its multiply
// over the scene reads base and the inverse instead. Both must stay as they are until then.
bool lay_darkening_over_when_read(Tulo::MemoryImage& lighting, const std::shared_ptr<Tulo::MemoryImage>& base,
                                  const std::shared_ptr<Tulo::MemoryImage>& darkening_invert, float intensity);

// What of the intensity apply_darkening lays: two intensities of one value lay the same pixels
// (a rain's darkening that moves between them leaves the lighting as it is).
[[nodiscard]] int darkening_effect(float intensity);

// Copies the area's pixels of one image into another of the same size.
void copy_area(Tulo::MemoryImage& destination, Tulo::MemoryImage& source, Tulo::Rect area);

// Every pixel opaque with each colour channel inverted (the source's alpha is ignored), written
// into `into` (a new memory image when none is given: the caller passes a surface image).
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> make_inverted_image(Tulo::MemoryImage& source,
                                                                     std::shared_ptr<Tulo::MemoryImage> into = nullptr);

// Clears the alpha of every destination pixel under a light pixel (light placed at position)
// whose mean of red, green and blue (integer) reaches "Lighting/@software_lighting_color_threshold"
// (30). Colours stay; nothing is partly transparent. One changed-pixels notice, when anything
// overlaps.
void apply_torch_to_alpha(Tulo::MemoryImage& destination, Tulo::MemoryImage& light, math::Point2<int> position);

}  // namespace kovra::game::gui
