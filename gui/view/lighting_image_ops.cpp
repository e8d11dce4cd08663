/*
 * Builds up the lighting by working on the pixels of memory images. apply_darkening draws step by
 * step: the darkening picture first, then its inverse when the intensity is below 1. The two
 * lay_darkening_over functions hand a base and that inverse to the lighting image in a single
 * call, at once or for when it is read. Both ways take the inverse's alpha from one helper, which
 * darkening_effect also uses to tell whether two intensities differ in result. Where a function
 * here writes through a raw pixel pointer, it calls MarkBitsChanged afterwards.
 */
#include "gui/view/lighting_image_ops.h"

#include "base/config/config_value.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "framework/image/draw_mode.h"
#include "framework/image/memory_image.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui {

namespace {

// Compared with an integer mean of 0 to 255: at 0 every overlapped pixel is cleared, above 255
// none is.
const corvel::ConfigValueReadOnly<int> software_lighting_color_threshold("Lighting/@software_lighting_color_threshold",
                                                                         30);


Tulo::Rect whole(const Tulo::Image& image)
{
    return {0, 0, image.GetWidth(), image.GetHeight()};
}

// The grey the darkening is laid with, and the alpha of its inverse below intensity 1.
int darkening_grey(float intensity)
{
    // The division is reached only from 1 on, so it never meets zero and stays within 0 to 255:
    // intensity 2 gives 127 (127.5 truncated), 300 gives 0. NaN would fail the comparison and
    // reach the cast, so callers turn it away first.
    return intensity < 1.0f ? 255 : static_cast<int>(255.0f / intensity);
}

// Truncates: 0.5 gives 127, and 0.999 already gives 0. From intensity 1 on the clamp holds it at
// 0.
int inverse_alpha(float intensity)
{
    // Below 0 the intensity would ask for more than an opaque inverse.
    return std::clamp(static_cast<int>((1.0f - std::max(intensity, 0.0f)) * 255.0f), 0, 255);
}

}  // namespace

// The results lie in separate ranges, so unlike cases cannot compare equal: -1, then 0 to 255,
// then 256 to 511. Intensity 2 gives 127 and 0.5 gives 256 + 127 = 383; 0.501 gives 383 too, as
// its alpha truncates to the same 127.
int darkening_effect(float intensity)
{
    if (intensity == 0.0f || std::isnan(intensity))
        return -1;  // laid not at all
    // At and above 1 a grey alone (0-255); below it the inverse's alpha, the grey being white.
    return intensity < 1.0f ? 256 + inverse_alpha(intensity) : darkening_grey(intensity);
}

Tulo::Rect clip_rect(math::Point2<int>& position, math::Point2<int> size, const Tulo::Image& destination)
{
    // Kept apart because position is overwritten below, while the part is measured from the
    // unclipped place.
    const int x = position.x(), y = position.y();
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The outer max keeps the size from going negative. At x -10 with width 50 in a destination
    // 100 wide, the part starts at 10 and is 40 wide; at x 120 it is 120 - 120 = 0 wide.
    const Tulo::Rect part{x0 - x, y0 - y, std::max(std::min(destination.GetWidth(), x + size.x()), x0) - x0,
                          std::max(std::min(destination.GetHeight(), y + size.y()), y0) - y0};
    position = {x0, y0};
    return part;
}

void copy_area(Tulo::MemoryImage& destination, Tulo::MemoryImage& source, Tulo::Rect area)
{
    // copy_n checks no bounds, so the area is cut to the image first.
    area = Tulo::Intersect(area, whole(destination));
    if (area.width <= 0 || area.height <= 0 || source.GetWidth() != destination.GetWidth() ||
        source.GetHeight() != destination.GetHeight())
        return;
    const std::uint32_t* from = source.GetBits();
    std::uint32_t* to = destination.GetBits();
    const std::size_t pitch = static_cast<std::size_t>(destination.GetWidth());
    for (int y = area.y; y < area.y + area.height; ++y) {
        // One index serves both buffers, which is why the sizes must match: width 100, x 10, y 3
        // gives 310.
        const std::size_t at = static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(area.x);
        std::copy_n(from + at, area.width, to + at);
    }
    destination.MarkBitsChanged();
}

// The order matters: the inverse is added after the picture is laid, so this call's picture does
// not cover or scale it. For a first laying at intensity 0.5, a channel of 100 is laid as 100,
// then 155 x 127 / 255 = 77 is added, giving about 177, halfway to white.
void apply_darkening(Tulo::MemoryImage& lighting, Tulo::MemoryImage& darkening, Tulo::MemoryImage* darkening_invert,
                     float intensity, bool first, bool hardware, std::optional<Tulo::Rect> area)
{
    const ProfileScope scope("apply_darkening()");
    // Tested before anything else, so even a first laying leaves the lighting with what it held.
    if (intensity == 0.0f || std::isnan(intensity))
        return;
    if (lighting.GetWidth() != darkening.GetWidth() || lighting.GetHeight() != darkening.GetHeight()) {
        report_expectation("image_size(lighting) == image_size(darkening)");
        return;
    }
    const int grey = darkening_grey(intensity);
    const Tulo::Color colour(grey, grey, grey, 255);
    // Each pixel is laid from the same pixel of the darkening alone, so an area is laid by itself.
    const Tulo::Rect part = area ? Tulo::Intersect(*area, whole(darkening)) : whole(darkening);
    if (part.width <= 0 || part.height <= 0)
        return;
    if (first) {
        // At exactly 1 the grey is 255 and no inverse follows, so the pixels can be taken over
        // without blending.
        if (!hardware && intensity == 1.0f) {
            if (area) {
                copy_area(lighting, darkening, part);
            } else {
                (void)lighting.GetBits();
                lighting.AssignBits(darkening.GetBits(), darkening.GetWidth(), darkening.GetHeight(), true);
            }
        } else {
            // Laid over what the image held, the picture is blended with it: over a clear image (a
            // new one) a step darker in every channel than over an opaque one, and tinted a step
            // off by what lay below. Only an untinted opaque picture over an opaque image is
            // copied as it is; anything else is laid over opaque black, so that a first build
            // and a rebuild agree.
            if (grey != 255 || !lighting.IsKnownOpaque() || !darkening.IsKnownOpaque())
                lighting.FillRect(part, Tulo::Color(0, 0, 0, 255), Tulo::DrawMode::normal);
            lighting.Blit(&darkening, part.x, part.y, part, colour, Tulo::DrawMode::normal);
        }
    } else {
        lighting.Blit(&darkening, part.x, part.y, part, colour, Tulo::DrawMode::multiply);
    }
    if (intensity < 1.0f) {
        // Needed only below intensity 1, so null is fine from 1 on. If it is missing here, the
        // picture already laid stays and only the addition is left out.
        if (darkening_invert == nullptr) {
            report_expectation("(&darkening_invert) != 0");
            return;
        }
        const int alpha = inverse_alpha(intensity);
        // Cut to the inverse's own size, which is not compared with the lighting's.
        const Tulo::Rect inverse = area ? Tulo::Intersect(*area, whole(*darkening_invert)) : whole(*darkening_invert);
        lighting.Blit(darkening_invert, inverse.x, inverse.y, inverse, Tulo::Color(255, 255, 255, alpha),
                      Tulo::DrawMode::additive);
    }
}

namespace {

bool same_size(const Tulo::MemoryImage& a, const Tulo::MemoryImage& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

// Matches the tests in apply_darkening. A negative intensity counts as below 1 and gets the full
// alpha of 255.
bool lays_inverse(float intensity)
{
    return intensity != 0.0f && !std::isnan(intensity) && intensity < 1.0f;
}

// The inverse is added weighed by its alpha below intensity 1, and not at all from 1 on.
Tulo::Color inverse_colour(float intensity)
{
    // The 255 goes along with a null inverse in both callers.
    return {255, 255, 255, lays_inverse(intensity) ? inverse_alpha(intensity) : 255};
}

}  // namespace

// The sizes are compared first, so false leaves the lighting untouched. No grey is applied:
// intensities 1 and 2 make the same call. Unlike in apply_darkening, intensity 0 still lays the
// base.
bool lay_darkening_over(Tulo::MemoryImage& lighting, Tulo::MemoryImage& base, Tulo::MemoryImage& darkening_invert,
                        float intensity, Tulo::Rect area)
{
    const ProfileScope scope("lay_darkening_over()");
    if (!same_size(base, lighting) || !same_size(darkening_invert, lighting))
        return false;
    lighting.AddOver(base, lays_inverse(intensity) ? &darkening_invert : nullptr, area, inverse_colour(intensity));
    return true;
}

bool lay_darkening_over_when_read(Tulo::MemoryImage& lighting, const std::shared_ptr<Tulo::MemoryImage>& base,
                                  const std::shared_ptr<Tulo::MemoryImage>& darkening_invert, float intensity)
{
    // The null tests must come first, as same_size is given the dereferenced pointers.
    if (!base || !darkening_invert || !same_size(*base, lighting) || !same_size(*darkening_invert, lighting))
        return false;
    lighting.AddOverWhenRead(base, lays_inverse(intensity) ? darkening_invert : nullptr, inverse_colour(intensity));
    return true;
}

std::shared_ptr<Tulo::MemoryImage> make_inverted_image(Tulo::MemoryImage& source,
                                                       std::shared_ptr<Tulo::MemoryImage> into)
{
    if (!into)
        into = std::make_shared<Tulo::MemoryImage>();
    const int width = source.GetWidth(), height = source.GetHeight();
    into->SetSize(width, height);
    // Negative sizes count as 0; cast directly they would wrap to a huge count.
    const std::size_t count = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    // Both pointers are fetched after SetSize, so the one written through belongs to the resized
    // image.
    const std::uint32_t* from = source.GetBits();
    std::uint32_t* to = into->GetBits();
    // 0x80102030 becomes 0xFFEFDFCF.
    for (std::size_t i = 0; i < count; ++i)
        to[i] = 0xFF000000u | (~from[i] & 0x00FFFFFFu);
    into->MarkBitsChanged();
    return into;
}

void apply_torch_to_alpha(Tulo::MemoryImage& destination, Tulo::MemoryImage& light, math::Point2<int> position)
{
    const ProfileScope scope("apply_torch_to_alpha");
    const int px = position.x(), py = position.y();
    const int x_first = std::max(0, px);
    // The outer max makes every empty overlap end with first equal to last, which the test below
    // catches: a light at 120 over a destination 100 wide gives 120 and 120.
    const int x_last = std::max(x_first, std::min(destination.GetCelWidth(), px + light.GetCelWidth()));
    const int y_first = std::max(0, py);
    const int y_last = std::max(y_first, std::min(destination.GetCelHeight(), py + light.GetCelHeight()));
    if (x_first == x_last || y_first == y_last)
        return;
    std::uint32_t* to = destination.GetBits();
    const std::uint32_t* from = light.GetBits();
    // Rows are stepped by the whole width, while the bounds above come from the cel size.
    const std::size_t to_width = static_cast<std::size_t>(destination.GetWidth());
    const std::size_t from_width = static_cast<std::size_t>(light.GetWidth());
    const int threshold = software_lighting_color_threshold.value();
    for (int x = x_first; x < x_last; ++x) {
        for (int y = y_first; y < y_last; ++y) {
            const std::uint32_t p = from[static_cast<std::size_t>(y - py) * from_width + static_cast<std::size_t>(x - px)];
            // (200, 50, 20) has mean 90 and clears the alpha at a threshold of 30; (40, 30, 19)
            // sums to 89, truncates to 29 and leaves it.
            const int mean = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
            if (mean >= threshold)
                to[static_cast<std::size_t>(y) * to_width + static_cast<std::size_t>(x)] &= 0x00FFFFFFu;
        }
    }
    destination.MarkBitsChanged();
}

}  // namespace kovra::game::gui
