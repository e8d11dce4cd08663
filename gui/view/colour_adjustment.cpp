#include "gui/view/colour_adjustment.h"

#include "base/profiler.h"
#include "base/report.h"
#include "framework/image/memory_image.h"
#include "logic/objects_data/position_drawing_params.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

// Clamped to [0, 255]; not a number counts as 0.
float clamp_channel(float v)
{
    return v > 0.0f ? (v < 255.0f ? v : 255.0f) : 0.0f;
}

std::uint32_t to_byte(float v)
{
    return static_cast<std::uint32_t>(clamp_channel(v));
}

// The hue mix as a matrix: row i gives output channel i from (r, g, b), added in that order.
using HueMix = std::array<std::array<float, 3>, 3>;

HueMix hue_mix(float hue)
{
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

}  // namespace

std::array<float, 3> colour_means(Tulo::MemoryImage& image)
{
    const std::size_t count = static_cast<std::size_t>(std::max(image.GetWidth(), 0)) *
                              static_cast<std::size_t>(std::max(image.GetHeight(), 0));
    if (count == 0)
        return {};
    const std::uint32_t* pixels = image.GetBits();
    double sums[3] = {};
    for (std::size_t i = 0; i < count; ++i) {
        sums[0] += (pixels[i] >> 16) & 0xFF;
        sums[1] += (pixels[i] >> 8) & 0xFF;
        sums[2] += pixels[i] & 0xFF;
    }
    const double n = static_cast<double>(count);
    return {static_cast<float>(sums[0] / n), static_cast<float>(sums[1] / n), static_cast<float>(sums[2] / n)};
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
    if (x1 - x0 <= 0 || y1 - y0 <= 0) {
        x0 = 0, y0 = 0, x1 = width, y1 = height;
    }
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width), y1 = std::min(y1, height);

    float mean = 0.0f;
    if (params.contrast != 0.0f) {
        const std::array<float, 3> means = colour_means(*destination);
        mean = (means[0] + means[1] + means[2]) / 3.0f;
    }
    const HueMix mix = hue_mix(params.hue);
    const float colour[3] = {static_cast<float>(params.tint_color[0]), static_cast<float>(params.tint_color[1]),
                             static_cast<float>(params.tint_color[2])};
    const float brightness = 255.0f * params.brightness;
    const float saturation = params.saturation + 1.0f;
    const float alpha_factor = params.alpha + 1.0f;

    const std::uint32_t* from = source.GetBits();
    std::uint32_t* to = destination->GetBits();
    for (int y = y0; y < y1; ++y) {
        const int sy = params.flip_vertical ? height - 1 - y : y;
        const std::uint32_t* source_row = from + static_cast<std::size_t>(sy) * width;
        std::uint32_t* row = to + static_cast<std::size_t>(y) * width;
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = source_row[params.flip_horizontal ? width - 1 - x : x];
            const float a = static_cast<float>(p >> 24);
            const float r = static_cast<float>((p >> 16) & 0xFF);
            const float g = static_cast<float>((p >> 8) & 0xFF);
            const float b = static_cast<float>(p & 0xFF);
            float c[3];
            if (params.tint) {
                const float l = (r + g + b) / 3.0f;
                if (l < 127.5f) {
                    const float k = l / 127.5f;
                    for (int i = 0; i < 3; ++i)
                        c[i] = colour[i] * k;
                } else {
                    const float k = (l - 127.5f) / 127.5f;
                    for (int i = 0; i < 3; ++i)
                        c[i] = colour[i] * (1.0f - k) + 255.0f * k;
                }
            } else {
                for (int i = 0; i < 3; ++i)
                    c[i] = r * mix[i][0] + g * mix[i][1] + b * mix[i][2];
            }
            for (float& v : c)
                v = std::min(v + brightness, 255.0f);
            if (params.contrast != 0.0f)
                for (float& v : c)
                    v = clamp_channel(v + params.contrast * (v - mean));
            const float l = (c[0] + c[1] + c[2]) / 3.0f;
            for (float& v : c)
                v = clamp_channel(l + saturation * (v - l));
            row[x] = to_byte(alpha_factor * a) << 24 | to_byte(c[0]) << 16 | to_byte(c[1]) << 8 | to_byte(c[2]);
        }
    }
    destination->MarkBitsChanged();
}

}  // namespace kovra::game::gui
