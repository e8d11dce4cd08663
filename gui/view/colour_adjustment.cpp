/*
 * Works out a set of constants once per image, then sends the pixels of a region through one fixed
 * chain of float steps. create_image settles the region, fills a ColourSteps and hands over one
 * row at a time; colour_step_row picks one of four compiled variants, so the loop over pixels
 * carries no test for tint or contrast. Pixels are 32-bit words with alpha in the top byte, then
 * red, green and blue. The order of the steps matters, because clamping between them discards
 * range that a later step can't bring back.
 */
#include "gui/view/colour_adjustment.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "framework/image/memory_image.h"
#include "logic/geometry/position_drawing_params.h"
#include "platform/vector_clones.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

// Clamped to [0, 255]; not a number counts as 0.
KOVRA_CLONE_INLINE float clamp_channel(float v)
{
    // Not a number fails the first comparison and so ends at 0; swapping the comparisons round
    // would lose that.
    return v > 0.0f ? (v < 255.0f ? v : 255.0f) : 0.0f;
}

KOVRA_CLONE_INLINE std::uint32_t to_byte(float v)
{
    // The cast drops the fraction, so 254.9 gives 254. Clamping has to come first, since
    // converting a float outside the target's range is undefined.
    return static_cast<std::uint32_t>(clamp_channel(v));
}

// The hue mix as a matrix: row i gives output channel i from (r, g, b), added in that order.
using HueMix = std::array<std::array<float, 3>, 3>;

// Blends between channel rotations. Hue 0 gives h = 3 and w = 1, the identity; hue 1 gives h =
// 1.5, so output red is half green and half blue. Each row sums to 1, which leaves greys
// unchanged, and neighbouring branches agree at h = 1 and h = 2.
HueMix hue_mix(float hue)
{
    // Hues from -2 up to 0 wrap round by a full turn of 2, so -0.5 acts as 1.5.
    const float shifted = hue < 0.0f ? hue + 2.0f : hue;
    const float h = 3.0f - 1.5f * shifted;
    if (h <= 1.0f)
        return {{{1 - h, h, 0}, {0, 1 - h, h}, {h, 0, 1 - h}}};
    if (h <= 2.0f) {
        const float u = h - 1.0f;
        return {{{0, 1 - u, u}, {u, 0, 1 - u}, {1 - u, u, 0}}};
    }
    const float w = h - 2.0f;
    return {{{w, 0, 1 - w}, {1 - w, w, 0}, {0, 1 - w, w}}};
}

// What a row of the adjustment needs, worked out once per image.
struct ColourSteps {
    // Read only by untinted pixels, as colour is only by tinted ones.
    HueMix mix;
    float colour[3];
    float brightness;
    float contrast;
    // The pivot of the contrast step; stays 0 and unread when contrast is 0.
    float mean;
    float saturation;
    float alpha_factor;
};

// One pixel, every step in the order the adjustments are listed and each float expression as
// written (the file is built without fused multiply-adds, so vector and plain code agree).
template <bool Tint, bool Contrast>
KOVRA_CLONE_INLINE std::uint32_t colour_step_pixel(std::uint32_t p, const ColourSteps& k)
{
    const float a = static_cast<float>(p >> 24);
    const float r = static_cast<float>((p >> 16) & 0xFF);
    const float g = static_cast<float>((p >> 8) & 0xFF);
    const float b = static_cast<float>(p & 0xFF);
    float c[3];
    if constexpr (Tint) {
        // Mid grey (127.5) takes the tint colour itself, darker pixels fade to black and lighter
        // ones to white. For a colour channel of 200, l = 51 gives 80 and l = 204 gives 200 * 0.4
        // + 255 * 0.6 = 233.
        const float l = (r + g + b) / 3.0f;
        const float dark = l / 127.5f;
        const float light = (l - 127.5f) / 127.5f;
        for (int i = 0; i < 3; ++i)
            c[i] = l < 127.5f ? k.colour[i] * dark : k.colour[i] * (1.0f - light) + 255.0f * light;
    } else {
        for (int i = 0; i < 3; ++i)
            c[i] = r * k.mix[i][0] + g * k.mix[i][1] + b * k.mix[i][2];
    }
    // Only the top is cut here. A negative value goes on into the next step and is clamped there.
    for (float& v : c)
        v = std::min(v + k.brightness, 255.0f);
    if constexpr (Contrast)
        for (float& v : c)
            v = clamp_channel(v + k.contrast * (v - k.mean));
    // Saturation stretches each channel away from the pixel's own mean: a factor of 0 makes it
    // grey, 1 leaves it as it is.
    const float l = (c[0] + c[1] + c[2]) / 3.0f;
    for (float& v : c)
        v = clamp_channel(l + k.saturation * (v - l));
    return to_byte(k.alpha_factor * a) << 24 | to_byte(c[0]) << 16 | to_byte(c[1]) << 8 | to_byte(c[2]);
}

template <bool Tint, bool Contrast>
KOVRA_CLONE_INLINE void colour_step_span(const std::uint32_t* __restrict from, bool mirrored, std::uint32_t* __restrict to, int count,
                                    const ColourSteps& k)
{
    // When mirrored, from is the rightmost pixel to read. __restrict promises that the rows don't
    // overlap, so source and destination need separate pixel buffers.
    if (mirrored) {
        for (int i = 0; i < count; ++i)
            to[i] = colour_step_pixel<Tint, Contrast>(from[-i], k);
    } else {
        for (int i = 0; i < count; ++i)
            to[i] = colour_step_pixel<Tint, Contrast>(from[i], k);
    }
}

// count pixels from the source row (walking left from from when mirrored) into to.
KOVRA_VECTOR_CLONES
void colour_step_row(const std::uint32_t* from, bool mirrored, std::uint32_t* to, int count, bool tint, bool contrast,
                const ColourSteps& k)
{
    if (tint)
        contrast ? colour_step_span<true, true>(from, mirrored, to, count, k) : colour_step_span<true, false>(from, mirrored, to, count, k);
    else
        contrast ? colour_step_span<false, true>(from, mirrored, to, count, k) : colour_step_span<false, false>(from, mirrored, to, count, k);
}

}  // namespace

std::array<float, 3> colour_means(Tulo::MemoryImage& image)
{
    const std::size_t count = static_cast<std::size_t>(std::max(image.GetWidth(), 0)) *
                              static_cast<std::size_t>(std::max(image.GetHeight(), 0));
    // Avoids dividing by zero below.
    if (count == 0)
        return {};
    const std::uint32_t* pixels = image.GetBits();
    // Whole sums, exact as the doubles they become (far below 2^53).
    std::uint64_t sums[3] = {};
    for (std::size_t i = 0; i < count; ++i) {
        sums[0] += (pixels[i] >> 16) & 0xFF;
        sums[1] += (pixels[i] >> 8) & 0xFF;
        sums[2] += pixels[i] & 0xFF;
    }
    const double n = static_cast<double>(count);
    return {static_cast<float>(static_cast<double>(sums[0]) / n), static_cast<float>(static_cast<double>(sums[1]) / n),
            static_cast<float>(static_cast<double>(sums[2]) / n)};
}

void create_image(std::shared_ptr<Tulo::MemoryImage>& destination, int x0, int y0, int x1, int y1,
                  Tulo::MemoryImage& source, const logic::PositionDrawingParams& params)
{
    const ProfileScope scope("create_image");
    if (!destination)
        destination = std::make_shared<Tulo::MemoryImage>(source);
    const int width = destination->GetWidth();
    const int height = destination->GetHeight();
    if (width != source.GetWidth() || height != source.GetHeight()) {
        report_expectation("image_size(destination) == image_size(source)");
        return;
    }
    // Tested before the cut, so a region wholly outside the image isn't widened to all of it.
    if (x1 - x0 <= 0 || y1 - y0 <= 0) {
        x0 = 0, y0 = 0, x1 = width, y1 = height;
    }
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width), y1 = std::min(y1, height);

    float mean = 0.0f;
    // Has to run before the rows below overwrite the pixels it averages. One mean serves all three
    // channels.
    if (params.contrast != 0.0f) {
        const std::array<float, 3> means = colour_means(*destination);
        mean = (means[0] + means[1] + means[2]) / 3.0f;
    }
    ColourSteps k;
    k.mix = hue_mix(params.hue);
    for (int i = 0; i < 3; ++i)
        k.colour[i] = static_cast<float>(params.tint_color[static_cast<std::size_t>(i)]);
    k.brightness = 255.0f * params.brightness;
    k.contrast = params.contrast;
    k.mean = mean;
    // A parameter of 0 is neutral; -1 gives factor 0, which is grey here and fully transparent for
    // alpha.
    k.saturation = params.saturation + 1.0f;
    k.alpha_factor = params.alpha + 1.0f;

    const std::uint32_t* from = source.GetBits();
    std::uint32_t* to = destination->GetBits();
    for (int y = y0; y < y1; ++y) {
        const int sy = params.flip_vertical ? height - 1 - y : y;
        const std::uint32_t* source_row = from + static_cast<std::size_t>(sy) * width;
        std::uint32_t* row = to + static_cast<std::size_t>(y) * width;
        // With width 8 and x0 = 2, a mirrored row starts at source column 5 and walks left.
        colour_step_row(source_row + (params.flip_horizontal ? width - 1 - x0 : x0), params.flip_horizontal, row + x0, x1 - x0,
                   params.tint, params.contrast != 0.0f, k);
    }
    destination->MarkBitsChanged();
}

}  // namespace kovra::game::gui
