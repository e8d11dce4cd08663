/*
 * Turns the alphas of a source area into a halo image in one of three ways, chosen by
 * create_contour. The plain builder measures distances from pixels that are either visible or not,
 * the smooth one weighs distance by opacity, and the one-wave one spreads a falling alpha at a
 * cost that does not grow with the width squared. Each clamps the width, takes its geometry from
 * Frame and fills a fresh ArgbImage. The two smooth builders first copy the true alphas into a
 * table the size of the area, whose positions lie one width left of and above those in the output.
 */
#include "core/skin/contour.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "core/skin/skin_attributes.h"
#include "core/skin/visible_pixel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace kovra::game::core {

namespace {

// A negative width becomes 0, which the builders turn into an image of the area's size without a
// halo.
int clamp_width(int width)
{
    return std::clamp(width, 0, kMaxContourWidth);
}

// Any position may be asked for: an image without pixels and points outside it give 0, so an area
// may reach past the source.
std::uint32_t alpha_of(const PixelImage& image, int x, int y)
{
    const std::uint32_t* bits = image.argb_bits();
    if (!bits || x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 0;
    return bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) + static_cast<std::size_t>(x)] >>
           24;
}

// Checks nothing: the caller must have made sure that the image has pixels and that the point lies
// inside it.
std::uint32_t pixel_of(const PixelImage& image, int x, int y)
{
    const std::uint32_t* bits = image.argb_bits();
    return bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) + static_cast<std::size_t>(x)];
}

// pixel_alpha_orig without its profiling scope, for the builders' loops over every pixel.
float true_alpha(const PixelImage& image, int x, int y, float image_alpha_k)
{
    const auto alpha = static_cast<float>(alpha_of(image, x, y));
    if (image_alpha_k == 0.0f)
        return alpha;
    // A factor of -1 or below would divide by zero or turn the alpha negative.
    if (!KOVRA_EXPECT(image_alpha_k + 1 > 0))
        return alpha;
    // With a factor of -0.5 a stored alpha of 100 stands for 200; with -0.75 it would be 400 and
    // is held at 255.
    return std::min(alpha / (image_alpha_k + 1.0f), 255.0f);
}

int true_alpha_i(const PixelImage& image, int x, int y, float k)
{
    // Adding 0.5 before the cast rounds to nearest, which works because the alpha is never
    // negative here.
    return std::min(static_cast<int>(true_alpha(image, x, y, k) + 0.5f), 255);
}

// Alphas outside 0..255 (skin values may be anything) are held at the nearest end.
std::uint32_t argb(int alpha, lib::Rgb color)
{
    // The colour parts are masked, not clamped, so a part of 256 comes out as 0; the mask keeps it
    // from spilling into the neighbouring byte.
    return (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24) | ((static_cast<std::uint32_t>(color.red) & 0xFF) << 16) |
           ((static_cast<std::uint32_t>(color.green) & 0xFF) << 8) | (static_cast<std::uint32_t>(color.blue) & 0xFF);
}

// The geometry every builder shares: the area (empty when inverted), the width, and the output
// image around it.
struct Frame {
    // An area of 10 x 6 with width 3 gives an output of 16 x 12. The width must already be
    // clamped, since it is used here as it comes.
    Frame(math::Rect2<int> rect, int w)
        : left(rect.left()), top(rect.top()), area_width(std::max(rect.width(), 0)),
          area_height(std::max(rect.height(), 0)), width(w), out_width(area_width + 2 * w),
          out_height(area_height + 2 * w)
    {
    }

    [[nodiscard]] std::size_t out_size() const
    {
        return static_cast<std::size_t>(out_width) * static_cast<std::size_t>(out_height);
    }
    [[nodiscard]] std::size_t out_index(int ox, int oy) const
    {
        return static_cast<std::size_t>(oy) * static_cast<std::size_t>(out_width) + static_cast<std::size_t>(ox);
    }
    [[nodiscard]] bool in_output(int ox, int oy) const { return ox >= 0 && oy >= 0 && ox < out_width && oy < out_height; }
    [[nodiscard]] bool in_area(int fx, int fy) const { return fx >= 0 && fy >= 0 && fx < area_width && fy < area_height; }
    // Column by column, unlike out_index, which goes row by row as ArgbImage does; an index from
    // one must not be used with the other's tables.
    [[nodiscard]] std::size_t area_index(int fx, int fy) const
    {
        return static_cast<std::size_t>(fx) * static_cast<std::size_t>(area_height) + static_cast<std::size_t>(fy);
    }
    [[nodiscard]] std::shared_ptr<ArgbImage> make_image() const
    {
        auto image = std::make_shared<ArgbImage>(out_width, out_height);
        image->set_has_alpha(true);
        return image;
    }

    // Members are initialised in this order, and the output sizes are computed from the area
    // sizes, so they must stay behind them.
    int left, top, area_width, area_height, width, out_width, out_height;
};

// True alphas of every area position, x outer and y inner.
template <class Alpha, class Read>
std::vector<Alpha> frame_alphas(const Frame& frame, Read read)
{
    const ProfileScope scope("frame_alphas");
    std::vector<Alpha> alphas(static_cast<std::size_t>(frame.area_width) * static_cast<std::size_t>(frame.area_height));
    // The reader is given source coordinates while the table counts from the area's corner; the
    // loops run in the order of area_index, so memory is filled straight through.
    for (int fx = 0; fx < frame.area_width; ++fx)
        for (int fy = 0; fy < frame.area_height; ++fy)
            alphas[frame.area_index(fx, fy)] = read(frame.left + fx, frame.top + fy);
    return alphas;
}

// Only straight steps: a diagonal neighbour is two steps away, which smooth_contour_max_waves has
// to allow for.
constexpr int kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

}  // namespace

// Without the common skin the record stays untouched. Otherwise every field is assigned, and the
// fallbacks are constants, not the values the record held before. The width is not limited here;
// the builders do that.
void read_contour_params(ContourParams& params, const std::string& skin_path)
{
    const SkinAttributes* skin = common_skin_attributes();
    if (!KOVRA_EXPECT(skin))
        return;
    params.color = lib::str_to_rgb(skin->string_value(skin_path, "color"));
    params.width = static_cast<int>(skin->float_value(skin_path, "width", 3.0f));
    params.alpha_0 = static_cast<int>(skin->float_value(skin_path, "alpha_0", 255.0f));
    params.alpha_1 = static_cast<int>(skin->float_value(skin_path, "alpha_1", 255.0f));
    params.smooth = skin->bool_value(skin_path, "smooth");
}

float pixel_alpha_orig(const PixelImage& image, int x, int y, float image_alpha_k)
{
    const ProfileScope scope("pixel_alpha_orig()");
    return true_alpha(image, x, y, image_alpha_k);
}

int pixel_alpha_orig_i(const PixelImage& image, int x, int y, float image_alpha_k)
{
    const ProfileScope scope("pixel_alpha_orig_i()");
    return true_alpha_i(image, x, y, image_alpha_k);
}

// A point at distance w takes the most straight steps when it lies diagonally: w / sqrt(2) along
// each axis, 2w / sqrt(2) together. The cast rounds down, so one is added: width 3 gives 4.24,
// then 4, then 5 waves.
int smooth_contour_max_waves(int width)
{
    return static_cast<int>(2.0 * width / std::sqrt(2.0)) + 1;
}

// Chosen so that a wave starting at 255 is used up after about width steps: width 3 gives 85,
// hence 170, 85 and 0. Width 0 has its own answer to avoid dividing by zero.
int one_wave_contour_step(int width)
{
    return width > 0 ? 255 / width : 255;
}

bool uses_one_wave_contour(math::Rect2<int> area, int width)
{
    // 64-bit: a large area times the width squared overflows 32 bits and would pick the
    // builder whose work grows with the width squared.
    const auto w = static_cast<std::uint64_t>(clamp_width(width));
    // Sides of an inverted area are raised to 0 before the cast, as a negative number would turn
    // into a huge unsigned one.
    const auto area_size = static_cast<std::uint64_t>(std::max(area.width(), 0)) *
                           static_cast<std::uint64_t>(std::max(area.height(), 0));
    // At width 3 an area of 300 x 300 gives 810000 and keeps the smooth builder, while 400 x 300
    // gives 1080000 and takes the one-wave builder.
    return area_size * w * w > kSmoothContourLimit;
}

std::shared_ptr<ArgbImage> create_contour(const PixelImage& source, math::Rect2<int> area, float image_alpha_k,
                                          lib::Rgb color, int width, int alpha_0, int alpha_1, bool smooth)
{
    const ProfileScope scope("create_contour()");
    // Only this path needs the visibility threshold, since the smooth builders work with partial
    // alphas. It is also taken whatever the size of the area.
    if (!smooth)
        return create_contour_plain(source, area, image_alpha_k, color, width, alpha_0, alpha_1,
                                    visible_pixel_alpha());
    const ProfileScope smooth_scope("create_contour::smooth");
    if (uses_one_wave_contour(area, width))
        return create_contour_smooth_one_wave(&source, area, image_alpha_k, color, width, alpha_0, alpha_1);
    return create_contour_smooth(source, area, image_alpha_k, color, width, alpha_0, alpha_1);
}

std::shared_ptr<ArgbImage> create_contour(const PixelImage& source, math::Rect2<int> area, float image_alpha_k,
                                          const ContourParams& params)
{
    return create_contour(source, area, image_alpha_k, params.color, params.width, params.alpha_0, params.alpha_1,
                          params.smooth);
}

// Each visible pixel of the area offers its squared distance to the invisible pixels around it,
// and the smallest offer wins; the distances are then turned into alphas. At width 0 a pixel meets
// only itself, nothing is offered, and the later division by the width is never reached.
std::shared_ptr<ArgbImage> create_contour_plain(const PixelImage& source, math::Rect2<int> area, float image_alpha_k,
                                                lib::Rgb color, int width, int alpha_0, int alpha_1, int visible_alpha)
{
    const Frame frame(area, clamp_width(width));
    auto contour = frame.make_image();
    const int w = frame.width;
    // Tested against the whole source, not the area: where the area cuts through an object, the
    // visible pixels beyond the cut get no halo.
    const auto visible = [&](int x, int y) {
        return source.argb_bits() && x >= 0 && y >= 0 && x < source.width() && y < source.height() &&
               is_visible_pixel(pixel_of(source, x, y), image_alpha_k, visible_alpha);
    };

    // Marks pixels no one has reached. The output is at least 2w wide and high, so this is larger
    // than any stored distance, which is at most w * w.
    const std::int64_t far = static_cast<std::int64_t>(frame.out_width) * frame.out_width +
                             static_cast<std::int64_t>(frame.out_height) * frame.out_height;
    std::vector<std::int64_t> dist(frame.out_size(), far);
    for (int x = frame.left; x < frame.left + frame.area_width; ++x)
        for (int y = frame.top; y < frame.top + frame.area_height; ++y) {
            if (!visible(x, y))
                continue;
            for (int nx = x - w; nx <= x + w; ++nx)
                for (int ny = y - w; ny <= y + w; ++ny) {
                    if (visible(nx, ny))
                        continue;
                    const std::int64_t d2 = static_cast<std::int64_t>(nx - x) * (nx - x) + (ny - y) * (ny - y);
                    const std::size_t i = frame.out_index(nx - frame.left + w, ny - frame.top + w);
                    // Rounds off the square window: at width 3 the offset (2, 2) gives 8 and
                    // counts, while (3, 1) gives 10 against a limit of 9 and does not.
                    if (d2 <= w * w && d2 < dist[i])
                        dist[i] = d2;
                }
        }

    // alpha_1 may be the larger one when the halo grows stronger outwards, and std::clamp needs
    // its bounds in order.
    const int lo = std::min(alpha_0, alpha_1);
    const int hi = std::max(alpha_0, alpha_1);
    std::vector<std::uint32_t>& bits = contour->bits();
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (dist[i] == far)
            continue;
        KOVRA_EXPECT(dist[i] <= w * w);  // "dist2 <= sqr(width)"
        // Linear from alpha_0 at distance 0 to alpha_1 at distance w. With width 4, alpha_0 200
        // and alpha_1 0, a squared distance of 4 gives 2 / 4 * -200 + 200 = 100.
        const float a = std::sqrt(static_cast<float>(dist[i])) / static_cast<float>(w) *
                            static_cast<float>(alpha_1 - alpha_0) +
                        static_cast<float>(alpha_0);
        bits[i] = argb(std::clamp(static_cast<int>(a), lo, hi), color);
    }
    contour->mark_bits_changed();
    return contour;
}

// Works in three passes: waves pick the pixels that may take the halo, a window search finds the
// nearest object pixel for each, weighed by opacity, and the last pass turns distance into alpha.
// The first pass only spares the costly search for pixels too far away.
std::shared_ptr<ArgbImage> create_contour_smooth(const PixelImage& source, math::Rect2<int> area,
                                                 float image_alpha_k, lib::Rgb color, int width, int alpha_0,
                                                 int alpha_1)
{
    const ProfileScope scope("create_contour_smooth()");
    const Frame frame(area, clamp_width(width));
    auto contour = frame.make_image();
    const int w = frame.width;
    const std::vector<float> alphas =
        frame_alphas<float>(frame, [&](int x, int y) { return true_alpha(source, x, y, image_alpha_k); });
    // The frame alpha under an output pixel; 0 outside the area.
    const auto alpha_at = [&](int ox, int oy) {
        const int fx = ox - w;
        const int fy = oy - w;
        return frame.in_area(fx, fy) ? alphas[frame.area_index(fx, fy)] : 0.0f;
    };

    // Breadth-first waves from the object's pixels: the points they reach that are not fully
    // opaque object pixels are where the halo may lie.
    std::vector<bool> contour_point(frame.out_size(), false);
    {
        const ProfileScope points_scope("is_contour_point");
        std::vector<bool> visited(frame.out_size(), false);
        std::vector<std::pair<int, int>> queue;
        // All object pixels, however faint, form the first wave together, so a pixel's wave number
        // is its step count from the nearest of them.
        for (int ox = 0; ox < frame.out_width; ++ox)
            for (int oy = 0; oy < frame.out_height; ++oy)
                if (alpha_at(ox, oy) > 0) {
                    queue.emplace_back(ox, oy);
                    visited[frame.out_index(ox, oy)] = true;
                }
        const int max_waves = smooth_contour_max_waves(w);
        int wave = 0;
        std::size_t wave_end = queue.size();
        for (std::size_t at = 0; at < queue.size(); ++at) {
            // The queue held exactly one whole wave when wave_end was set, so reaching that index
            // means the next wave begins.
            if (at == wave_end) {
                ++wave;
                wave_end = queue.size();
                if (wave > max_waves)
                    break;
            }
            // A copy, because the queue grows below and may move its elements; for the same reason
            // the loop goes by index.
            const auto [ox, oy] = queue[at];
            if (alpha_at(ox, oy) < 255)
                contour_point[frame.out_index(ox, oy)] = true;
            for (const auto& step : kNeighbours) {
                const int nx = ox + step[0];
                const int ny = oy + step[1];
                if (!frame.in_output(nx, ny) || visited[frame.out_index(nx, ny)])
                    continue;
                // Marked when queued, not when taken out, so that no pixel enters the queue twice.
                visited[frame.out_index(nx, ny)] = true;
                queue.emplace_back(nx, ny);
            }
        }
    }

    const float far = static_cast<float>(frame.out_width) * static_cast<float>(frame.out_width) +
                      static_cast<float>(frame.out_height) * static_cast<float>(frame.out_height);
    std::vector<float> min_dist2(frame.out_size(), far);
    std::vector<float> weight(frame.out_size(), 0.0f);
    {
        const ProfileScope dist_scope("dist_weight");
        const auto ww = static_cast<float>(w * w);
        for (int ox = 0; ox < frame.out_width; ++ox)
            for (int oy = 0; oy < frame.out_height; ++oy) {
                const std::size_t p = frame.out_index(ox, oy);
                const float a = alpha_at(ox, oy);
                if (!contour_point[p] || a >= 255)
                    continue;
                // The share of the pixel the object leaves uncovered: 255 outside the object, less
                // under its translucent edge.
                weight[p] = 255 - a;
                for (int nx = ox - w; nx <= ox + w; ++nx)
                    for (int ny = oy - w; ny <= oy + w; ++ny) {
                        // The window may reach beyond the output; alpha_at answers 0 there.
                        const float a2 = alpha_at(nx, ny);
                        if (a2 <= 0)
                            continue;
                        const int d2 = (nx - ox) * (nx - ox) + (ny - oy) * (ny - oy);
                        // A translucent pixel is no neighbour of its own, so one standing alone
                        // gets no halo on itself.
                        if (d2 == 0)
                            continue;
                        const float opacity = a2 / 255.0f;
                        // The distance is divided by the opacity, here in squares. A neighbour of
                        // alpha 51 has opacity 0.2, so at distance 1 it counts as 5 away: 25
                        // exceeds the 9 allowed at width 3, and it casts no halo.
                        const float f = static_cast<float>(d2) / (opacity * opacity);
                        if (f <= ww && f < min_dist2[p])
                            min_dist2[p] = f;
                    }
            }
    }

    {
        const ProfileScope fill_scope("create_contour::заполняем contour, используя min_dist2");
        const int lo = std::min(alpha_0, alpha_1);
        const int hi = std::max(alpha_0, alpha_1);
        std::vector<std::uint32_t>& bits = contour->bits();
        for (std::size_t i = 0; i < bits.size(); ++i) {
            if (min_dist2[i] == far)
                continue;
            KOVRA_EXPECT(min_dist2[i] <= static_cast<float>(w * w));  // "dist_weight_2 <= sqr(width)"
            // The nearest possible distance, 1, maps to 0 and the width maps to 1; width 1 has no
            // such span and would divide by zero. With width 3, alpha_0 255 and alpha_1 0, a
            // squared distance of 4 gives t = 0.5 and an alpha of 127.
            const float t = w > 1 ? (std::sqrt(min_dist2[i]) - 1.0f) / static_cast<float>(w - 1) : 0.0f;
            const float a = std::clamp(static_cast<float>(alpha_1 - alpha_0) * t + static_cast<float>(alpha_0),
                                       static_cast<float>(lo), static_cast<float>(hi));
            bits[i] = argb(static_cast<int>(weight[i] / 255.0f * a), color);
        }
    }
    contour->mark_bits_changed();
    return contour;
}

std::shared_ptr<ArgbImage> create_contour_smooth_one_wave(const PixelImage* source, math::Rect2<int> area,
                                                          float image_alpha_k, lib::Rgb color, int width,
                                                          int alpha_0, int alpha_1)
{
    const ProfileScope scope("create_contour_smooth_one_wave()");
    const Frame frame(area, clamp_width(width));
    std::shared_ptr<ArgbImage> contour;
    {
        const ProfileScope image_scope("contour->create_image");
        contour = frame.make_image();
    }
    const PixelImage* image_actual = source;
    // Comes after the image is made, so the caller gets a transparent image of the full size even
    // without a source, and before the alphas are read, which needs one.
    if (!KOVRA_EXPECT(image_actual) || frame.width == 0)
        return contour;
    const int w = frame.width;
    const std::vector<int> alphas =
        frame_alphas<int>(frame, [&](int x, int y) { return true_alpha_i(*source, x, y, image_alpha_k); });
    const auto area_alpha = [&](int fx, int fy) { return alphas[frame.area_index(fx, fy)]; };

    // Below anything the wave can write: it spreads only from alphas of at least 1 with a step of
    // at most 255, so -254 is the lowest.
    constexpr int kUnreached = -255;
    const int step = one_wave_contour_step(w);
    std::vector<int> wave_alpha(frame.out_size(), kUnreached);
    std::vector<bool> object_pixel(frame.out_size(), false);
    // Ordered by alpha; equal alphas keep their order of insertion (a multimap inserts at the
    // upper end of equal keys), and the wave takes the last entry.
    std::multimap<int, std::pair<int, int>> front;
    {
        const ProfileScope front_scope("front init");
        for (int fx = 0; fx < frame.area_width; ++fx)
            for (int fy = 0; fy < frame.area_height; ++fy) {
                const int a = area_alpha(fx, fy);
                if (a <= 0)
                    continue;
                const std::size_t i = frame.out_index(fx + w, fy + w);
                // Set for inner pixels as well, though only edge pixels enter the front, so the
                // wave cannot lower the object's own alpha.
                wave_alpha[i] = a;
                object_pixel[i] = true;
                bool edge = false;
                for (const auto& s : kNeighbours) {
                    const int nx = fx + s[0];
                    const int ny = fy + s[1];
                    // A pixel whose neighbours are all at least as opaque has nothing to pass on,
                    // as its alpha less the step could raise none of them.
                    if (!frame.in_area(nx, ny) || area_alpha(nx, ny) < a)
                        edge = true;
                }
                if (edge)
                    front.emplace(a, std::make_pair(fx + w, fy + w));
            }
    }
    {
        const ProfileScope wave_scope("wave");
        std::vector<bool> expanded(frame.out_size(), false);
        while (!front.empty()) {
            // Taking the highest alpha first means a pixel has its final value when it is first
            // taken out. Entries left over from lower values come later and are dropped by the
            // expanded check.
            const auto last = std::prev(front.end());
            const int alpha = last->first;
            // Copied before the entry is erased, as the iterator is no longer valid afterwards.
            const auto [ox, oy] = last->second;
            front.erase(last);
            const std::size_t i = frame.out_index(ox, oy);
            if (expanded[i])
                continue;
            expanded[i] = true;
            // The pixel keeps the value it was reached with and is still filled below; it just
            // passes nothing on.
            if (alpha <= 0)
                continue;
            for (const auto& s : kNeighbours) {
                const int nx = ox + s[0];
                const int ny = oy + s[1];
                if (!frame.in_output(nx, ny))
                    continue;
                const int na = alpha - step;
                int& reached = wave_alpha[frame.out_index(nx, ny)];
                // Holds for object pixels too: with step 85, a pixel of alpha 10 beside one of 255
                // is raised to 170.
                if (reached < na) {
                    reached = na;
                    front.emplace(na, std::make_pair(nx, ny));
                }
            }
        }
    }
    {
        const ProfileScope fill_scope("заполняем contour, используя wave_alpha");
        const int lo = std::min(alpha_0, alpha_1);
        const int hi = std::max(alpha_0, alpha_1);
        std::vector<std::uint32_t>& bits = contour->bits();
        for (int ox = 0; ox < frame.out_width; ++ox)
            for (int oy = 0; oy < frame.out_height; ++oy) {
                const std::size_t i = frame.out_index(ox, oy);
                if (wave_alpha[i] == kUnreached)
                    continue;
                // Outside the object the step is given back, so the first halo pixel has the alpha
                // of the edge it came from. At width 3 an opaque edge leaves 170, 85 and 0, which
                // become 255, 170 and 85; with alphas 200 and 50 the result is 200, 170 and 85.
                int v = std::clamp(wave_alpha[i] + (object_pixel[i] ? 0 : step), lo, hi);
                if (frame.in_area(ox - w, oy - w))
                    v = (255 - area_alpha(ox - w, oy - w)) * v / 255;
                bits[i] = argb(v, color);
            }
    }
    contour->mark_bits_changed();
    return contour;
}

}  // namespace kovra::game::core
