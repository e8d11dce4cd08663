#pragma once
// Contours: a halo image around the visible pixels of an object image, as the object drawer,
// the brush renderer and the task list draw them. The halo is a new image larger than the
// contoured area by the contour width on every side; its pixels near the object take the
// contour's colour with an alpha that depends on their distance from the object.

#include "base/math/rect2.h"
#include "core/skin/argb_image.h"
#include "core/game_lib_strings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kovra::game::core {

// Widths beyond this are taken as this (a skin value must not make the image unbounded).
inline constexpr int kMaxContourWidth = 64;
// Areas whose size times the width squared exceed this take the one-wave builder.
inline constexpr std::uint64_t kSmoothContourLimit = 1000000;

struct ContourParams {
    lib::Rgb color;      // "color", "r;g;b"; missing numbers 0
    int width = 3;       // "width"
    int alpha_0 = 255;   // "alpha_0": alpha next to the object
    int alpha_1 = 255;   // "alpha_1": alpha at the contour's outer edge
    bool smooth = false; // "smooth"
    friend bool operator==(const ContourParams&, const ContourParams&) = default;
};

// Fills the record from the common skin's element at the path (".../contour_params"); absent
// attributes keep the defaults above.
void read_contour_params(ContourParams& params, const std::string& skin_path);

// The true alpha of the source pixel: its alpha divided by image_alpha_k + 1 (exactly the alpha
// when k is 0), at most 255; 0 outside the image. A factor with k + 1 <= 0 is reported as
// "image_alpha_k + 1 > 0" and the alpha is taken as it is.
[[nodiscard]] float pixel_alpha_orig(const PixelImage& image, int x, int y, float image_alpha_k);
// The same rounded to the nearest integer.
[[nodiscard]] int pixel_alpha_orig_i(const PixelImage& image, int x, int y, float image_alpha_k);

// The halo around area (source pixels; right and bottom exclusive): an image of
// (area width + 2 width) x (area height + 2 width), its pixel (ox, oy) over source pixel
// (left - width + ox, top - width + oy); everything but the halo is transparent black.
// smooth: the smooth builder, or the one-wave builder for large areas (kSmoothContourLimit);
// otherwise the plain builder, which takes the skin's visible-pixel threshold.
[[nodiscard]] std::shared_ptr<ArgbImage> create_contour(const PixelImage& source, math::Rect2<int> area,
                                                        float image_alpha_k, lib::Rgb color, int width, int alpha_0,
                                                        int alpha_1, bool smooth);
[[nodiscard]] std::shared_ptr<ArgbImage> create_contour(const PixelImage& source, math::Rect2<int> area,
                                                        float image_alpha_k, const ContourParams& params);
// The plain builder with the threshold given rather than read from the skin.
[[nodiscard]] std::shared_ptr<ArgbImage> create_contour_plain(const PixelImage& source, math::Rect2<int> area,
                                                              float image_alpha_k, lib::Rgb color, int width,
                                                              int alpha_0, int alpha_1, int visible_alpha);
// Semi-transparent object pixels count as farther away; fully opaque ones never take the halo.
[[nodiscard]] std::shared_ptr<ArgbImage> create_contour_smooth(const PixelImage& source, math::Rect2<int> area,
                                                               float image_alpha_k, lib::Rgb color, int width,
                                                               int alpha_0, int alpha_1);
// The smooth halo for large areas: one wave of falling alpha spreads from the object's edge.
// Without a source ("image_actual" reported) the image stays transparent.
[[nodiscard]] std::shared_ptr<ArgbImage> create_contour_smooth_one_wave(const PixelImage* source,
                                                                        math::Rect2<int> area, float image_alpha_k,
                                                                        lib::Rgb color, int width, int alpha_0,
                                                                        int alpha_1);

// The builder's choices, for callers and tests: how many waves the smooth builder walks after
// the first, the one-wave builder's alpha step, and whether the area takes the one-wave builder.
[[nodiscard]] int smooth_contour_max_waves(int width);
[[nodiscard]] int one_wave_contour_step(int width);
[[nodiscard]] bool uses_one_wave_contour(math::Rect2<int> area, int width);

}  // namespace kovra::game::core
