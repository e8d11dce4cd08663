/*
 * Turns pictures into star effects: visible regions are traced into outlines, points are spread
 * along them at even spacing, and each point becomes a star stored with its start delay. Outline
 * points are relative to the traced area, so the create_ functions add the screen position
 * themselves, then set motion and life and pass the finished list to an effect renderer. Tracing
 * and scattering keep no state between calls. A star picture that cannot be found leaves its stars
 * out, while the effect itself is still made.
 */
#include "gui/view/star_builders.h"

#include "base/config/config_value.h"
#include "base/log/log.h"
#include "base/log/report.h"
#include "corvel/skins/skin.h"
#include "framework/image/memory_image.h"
#include "gui/lib/image_cache.h"
#include "gui/view/desktop_context.h"
#include "gui/view/effect_renderer.h"
#include "gui/view/obj_disappearance_renderer.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/presentation.h"
#include "gui/view/warped_cache.h"
#include "logic/geometry/position_drawing_params.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kovra::game::gui {

namespace {

constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;

// As used below, intervals are pixels along the outline, and dispersions are fractions either side
// of 1, so 0.1 means a factor from 0.9 to 1.1. The inside rate is stars per pixel of the cel.
const corvel::ConfigValueReadOnly<float> take_stars_interval("effect_take_obj/@stars_interval", 1.0f);
const corvel::ConfigValueReadOnly<float> take_star_life_time("effect_take_obj/@star_life_time", 1.0f);
const corvel::ConfigValueReadOnly<unsigned> take_stars_num_max("effect_take_obj/@stars_num_max", 200);
const corvel::ConfigValueReadOnly<float> open_stars_interval("effect_open_obj/@stars_interval", 1.0f);
const corvel::ConfigValueReadOnly<unsigned> open_stars_num_max("effect_open_obj/@stars_num_max", 200);
const corvel::ConfigValueReadOnly<float> open_contour_time("effect_open_obj/@stars_contour_time_creation", 0.0f);
const corvel::ConfigValueReadOnly<float> open_life("effect_open_obj/@star_life_time", 1.0f);
const corvel::ConfigValueReadOnly<float> open_life_dispersion("effect_open_obj/@star_life_time_dispersion", 0.1f);
const corvel::ConfigValueReadOnly<float> open_scale_dispersion("effect_open_obj/@star_scale_dispersion", 0.1f);
const corvel::ConfigValueReadOnly<float> open_speed("effect_open_obj/@star_speed", 50.0f);
const corvel::ConfigValueReadOnly<float> open_speed_dispersion("effect_open_obj/@speed_dispersion", 0.4f);
const corvel::ConfigValueReadOnly<float> open_friction("effect_open_obj/@friction", 0.0f);
const corvel::ConfigValueReadOnly<float> open_gravitation("effect_open_obj/@gravitation", 0.0f);
const corvel::ConfigValueReadOnly<float> inside_rate("effect_open_obj/@stars_inside_rate", 0.01f);
const corvel::ConfigValueReadOnly<float> inside_time("effect_open_obj/@stars_inside_time_creation", 0.0f);
const corvel::ConfigValueReadOnly<float> inside_life("effect_open_obj/@star_inside_life_time", 1.0f);
const corvel::ConfigValueReadOnly<float> inside_life_dispersion("effect_open_obj/@star_inside_life_time_dispersion", 0.1f);
const corvel::ConfigValueReadOnly<float> inside_scale_dispersion("effect_open_obj/@star_inside_scale_dispersion", 0.1f);
const corvel::ConfigValueReadOnly<float> tip_stars_interval("effect_tip/@stars_interval", 1.0f);
const corvel::ConfigValueReadOnly<float> tip_star_life_time("effect_tip/@star_life_time", 1.0f);
const corvel::ConfigValueReadOnly<unsigned> tip_stars_num_max("effect_tip/@stars_num_max", 200);

// Clockwise with y down, starting west.
constexpr int dx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Consecutive entries must stay neighbours on the ring around a pixel: the border walk steps
// through them with (back + i) % 8.
constexpr int dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// The inverse of the two tables: (0, -1) gives 2, north. Anything that is not a single step gives
// 0, but the border walk passes only single steps.
int direction_of(int x, int y)
{
    for (int i = 0; i < 8; ++i)
        if (dx[i] == x && dy[i] == y)
            return i;
    return 0;
}

// A star picture of the main skin by key; the skin owns it and outlives the effects. A picture the
// data lacks is named in the error log and the effect goes without those stars: a hint or a take
// must not end the game.
std::shared_ptr<Tulo::Image> skin_star(const char* key)
{
    corvel::Skin* skin = corvel::Skin::instance();
    Tulo::Image* image = skin ? skin->try_image(key) : nullptr;
    if (skin && !image)
        error_log << "Image resource not found: " << key << " (its stars are not shown)" << std::endl;
    // This form of shared_ptr holds the pointer with no owner: it never deletes the picture, yet
    // still tests true when there is one.
    return std::shared_ptr<Tulo::Image>(std::shared_ptr<Tulo::Image>{}, image);
}

// Whether stars of that picture are made: none when the skin lacks it (without any skin, as in a
// test of the timing alone, they are made without a picture).
bool stars_wanted(const std::shared_ptr<Tulo::Image>& star) { return star || !corvel::Skin::instance(); }

// Scales the skin's base by the object's alpha adjustment: a base of 100 with -0.5 gives 50. The
// cap of 255 means no pixel passes, since the tracer asks for strictly more; without a skin the
// result is 0 and every pixel that is not fully transparent counts.
int visible_alpha_threshold(float alpha_adjustment)
{
    corvel::Skin* skin = corvel::Skin::instance();
    const int base = skin ? skin->int_value("menu/game", "visible_pixel_alpha", 0) : 0;
    return static_cast<int>(std::min(255.0f, (1.0f + alpha_adjustment) * static_cast<float>(base)));
}

}  // namespace

// Scans in raster order; each visible pixel not yet labelled starts a region, which is first
// flooded to label it and then walked around its border. Points are relative to the corner of the
// area after clipping. Holes get no line of their own.
std::vector<Polyline> trace_outline(Tulo::MemoryImage& image, math::Rect2<int> area, int min_alpha)
{
    std::vector<Polyline> lines;
    const int iw = image.GetWidth();
    // The area is clipped to the picture, so that the pixel reads below stay within its bits; an
    // area wholly outside gives no lines.
    const int left = std::max(0, area.left()), top = std::max(0, area.top());
    const int right = std::min(iw, area.right()), bottom = std::min(image.GetHeight(), area.bottom());
    const std::uint32_t* bits = image.GetBits();
    if (!bits || right <= left || bottom <= top)
        return lines;
    const int w = right - left, h = bottom - top;
    // Pixels beyond the area count as empty, so a shape cut by the edge is outlined along the
    // edge. Alpha is the top byte of a pixel.
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               static_cast<int>(bits[static_cast<std::size_t>(top + y) * iw + left + x] >> 24) > min_alpha;
    };
    // Regions already traced, so each 8-connected region gets one polyline.
    std::vector<char> labelled(static_cast<std::size_t>(w) * h, 0);
    // An explicit stack instead of recursion, whose depth would grow with the size of the region.
    std::vector<math::Point2<int>> stack;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (labelled[static_cast<std::size_t>(y0) * w + x0] || !inside(x0, y0))
                continue;
            stack.push_back({x0, y0});
            labelled[static_cast<std::size_t>(y0) * w + x0] = 1;
            while (!stack.empty()) {
                const auto p = stack.back();
                stack.pop_back();
                // The flood uses the same eight directions as the walk. With four, a region joined
                // only by a corner would be left unlabelled and outlined again.
                for (int i = 0; i < 8; ++i) {
                    const int nx = p.x() + dx[i], ny = p.y() + dy[i];
                    if (inside(nx, ny) && !labelled[static_cast<std::size_t>(ny) * w + nx]) {
                        // Labelled when pushed, not when popped, so a pixel enters the stack only
                        // once.
                        labelled[static_cast<std::size_t>(ny) * w + nx] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            // The first pixel in raster order has nothing to its west: start there.
            Polyline line{{x0, y0}};
            math::Point2<int> p{x0, y0};
            // back is the direction from p to the empty cell the search starts from; 0 is west,
            // which is empty for the first pixel.
            int back = 0;
            // Bounds the walk so that it ends even if the start is not met again; a 10 by 10 area
            // allows 408 steps.
            const std::size_t limit = 4 * static_cast<std::size_t>(w) * h + 8;
            for (std::size_t step = 0; step < limit; ++step) {
                bool moved = false;
                // Looks clockwise from just after back and takes the first visible neighbour; the
                // eighth try is back itself.
                for (int i = 1; i <= 8; ++i) {
                    const int k = (back + i) % 8;
                    const int nx = p.x() + dx[k], ny = p.y() + dy[k];
                    if (!inside(nx, ny))
                        continue;
                    // The cell tried just before the hit becomes the new back, seen from the new
                    // pixel. Moving east from (5, 5), the cell before was (6, 4); from (6, 5) that
                    // is (0, -1), so back becomes 2. Computing this after p is moved would give
                    // the wrong direction.
                    const int pk = (back + i - 1) % 8;
                    back = direction_of(p.x() + dx[pk] - nx, p.y() + dy[pk] - ny);
                    p = {nx, ny};
                    moved = true;
                    break;
                }
                if (!moved)
                    break;  // a lone pixel
                // Added before the test for the start, so a closed line holds its first pixel at
                // both ends and its length includes the closing step. Two pixels side by side give
                // three points and a length of 2.
                line.push_back(p);
                if (p.x() == x0 && p.y() == y0)
                    break;
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// A straight step counts 1 and a diagonal one about 1.41. A lone pixel has length 0 and therefore
// gets no star from scatter_along_outline.
float polyline_length(const Polyline& line)
{
    float total = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i)
        total += std::hypot(static_cast<float>(line[i].x() - line[i - 1].x()),
                            static_cast<float>(line[i].y() - line[i - 1].y()));
    return total;
}

// Uses up d segment by segment, then interpolates: on (0, 0), (3, 0), (3, 4) a d of 5 spends 3 on
// the first and lands at (3, 2). Past the end it gives the last point. Segments without length are
// skipped to avoid dividing by zero.
math::Point2<float> polyline_point_at(const Polyline& line, float d)
{
    if (line.empty())
        return {};
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float ax = static_cast<float>(line[i - 1].x()), ay = static_cast<float>(line[i - 1].y());
        const float sx = static_cast<float>(line[i].x()) - ax, sy = static_cast<float>(line[i].y()) - ay;
        const float len = std::hypot(sx, sy);
        if (d <= len && len > 0.0f)
            return {ax + sx * d / len, ay + sy * d / len};
        d -= len;
    }
    return {static_cast<float>(line.back().x()), static_cast<float>(line.back().y())};
}

void scatter_along_outline(const std::vector<Polyline>& outline, float interval, float max_stars,
                           const std::function<void(math::Point2<float>, float, float)>& make)
{
    float total = 0.0f;
    for (const Polyline& line : outline)
        total += polyline_length(line);
    // The interval is the least spacing, widened when it would make too many stars: 600 pixels
    // with a maximum of 200 give 3, even if the interval is 1; an interval of 5 stands and gives
    // 120 stars. Every line with a length has a star at its start, so several lines can pass the
    // maximum by less than one each.
    float spacing = total / max_stars;
    if (!(spacing >= interval))
        spacing = interval;  // also a maximum of 0 (infinite or NaN spacing)
    // A spacing of 0 would never advance along the line. A maximum of 0 on a real outline leaves
    // the spacing infinite, and no stars are made.
    if (!(spacing > 0.0f) || !std::isfinite(spacing))
        return;
    for (const Polyline& line : outline) {
        const float length = polyline_length(line);
        for (int i = 0; length > 0.0f; ++i) {
            // Multiplied rather than summed, so rounding does not build up. The end is excluded
            // because on a closed line it is the start again.
            const float d = static_cast<float>(i) * spacing;
            if (!(d < length))
                break;
            make(polyline_point_at(line, d), d, length);
        }
    }
}

// Gives null when the object's renderer or presentation is gone or the picture has no readable
// pixels; a missing star picture instead gives an effect with an empty list.
std::shared_ptr<EffectTipRenderer> create_tip_stars(DesktopContext* desktop, const std::shared_ptr<Tulo::Image>& image,
                                                    const logic::PositionDrawingParams& params,
                                                    const std::weak_ptr<ObjRenderer>& obj_renderer)
{
    // Holding the lock keeps the renderer, and with it the drawer used below, alive until the
    // stars are built.
    const auto renderer = obj_renderer.lock();
    if (!KOVRA_EXPECT(!obj_renderer.expired()))
        return nullptr;
    obj_drawer::Presentation* presentation = renderer->drawer().presentation_last();
    if (!KOVRA_EXPECT(renderer->drawer().presentation_last()))
        return nullptr;
    auto picture = std::dynamic_pointer_cast<Tulo::MemoryImage>(image);
    if (!picture)
        return nullptr;
    const obj_drawer::FrameRecord frame = presentation->current_frame_record();
    const math::Point2<float> s = renderer->drawer().drawn_position();
    // The point the stars move away from, the middle of the frame: with s at 100, an offset of 10
    // and a width of 60, its x is 140.
    const math::Point2<float> c{s.x() + static_cast<float>(frame.offset.x()) + static_cast<float>(frame.rect.width()) * 0.5f,
                                s.y() + static_cast<float>(frame.offset.y()) + static_cast<float>(frame.rect.height()) * 0.5f};
    const std::shared_ptr<Tulo::Image> star_image = skin_star("effect_tip_star");
    const float life = tip_star_life_time.value();
    StarList stars;
    if (!stars_wanted(star_image))
        return std::make_shared<EffectTipRenderer>(desktop, std::move(stars), obj_renderer, 510000000);
    const auto outline = trace_outline(*picture, frame.rect, visible_alpha_threshold(params.alpha));
    scatter_along_outline(outline, tip_stars_interval.value(), static_cast<float>(tip_stars_num_max.value()),
                          [&](math::Point2<float> q, float, float) {
                              StarParams star;
                              star.image = star_image;
                              star.position = {q.x() + s.x(), q.y() + s.y()};
                              star.rotation = random_fraction() * two_pi;
                              // 1.75 times as far from the centre at the end of its life.
                              star.velocity = {0.75f * (star.position.x() - c.x()) / life,
                                               0.75f * (star.position.y() - c.y()) / life};
                              star.t1 = star.play_time = life;
                              stars.push_back({0.0f, std::make_shared<SpotRenderer>(star)});
                          });
    return std::make_shared<EffectTipRenderer>(desktop, std::move(stars), obj_renderer, 510000000);
}

// The stars stand still on the outline, with only a random rotation. Null comes back only for a
// missing presentation; a picture that cannot be traced gives the effect without stars.
std::shared_ptr<TakeObjEffectContourAndAlpha> create_take_obj_stars(ObjRenderer& obj_renderer, DesktopContext* desktop,
                                                                   const std::shared_ptr<Tulo::Image>& image,
                                                                   math::Point2<float> screen_point,
                                                                   const logic::Position& position)
{
    obj_drawer::Presentation* presentation = obj_renderer.drawer().presentation_last();
    if (!KOVRA_EXPECT(obj_renderer.drawer().presentation_last()))
        return nullptr;
    auto picture = std::dynamic_pointer_cast<Tulo::MemoryImage>(image);
    StarList stars;
    const auto star_image = picture ? skin_star("effect_take_obj") : nullptr;
    // The picture is tested again because stars_wanted is also true when there is no skin, and
    // tracing needs the picture.
    if (picture && stars_wanted(star_image)) {
        const float life = take_star_life_time.value();
        const auto outline = trace_outline(*picture, presentation->current_frame_record().rect,
                                           visible_alpha_threshold(position.drawing_params(0).alpha));
        scatter_along_outline(outline, take_stars_interval.value(), static_cast<float>(take_stars_num_max.value()),
                              [&](math::Point2<float> q, float, float) {
                                  StarParams star;
                                  star.image = star_image;
                                  star.position = {q.x() + screen_point.x(), q.y() + screen_point.y()};
                                  star.rotation = random_fraction() * two_pi;
                                  star.t1 = star.play_time = life;
                                  stars.push_back({0.0f, std::make_shared<SpotRenderer>(star)});
                              });
    }
    return std::make_shared<TakeObjEffectContourAndAlpha>(desktop, obj_renderer.drawer(), EffectRenderer(std::move(stars)),
                                                          position, 520000000);
}

// Area times stars per pixel, cut to a whole number: a 9 by 10 cel at 0.01 gets none.
int inner_stars_count(int cel_width, int cel_height, float rate)
{
    // In double: the float rate just below 0.01 must give 49 for 5000 pixels, not a rounded 50.
    return static_cast<int>(static_cast<double>(cel_width) * cel_height * static_cast<double>(rate));
}

// Builds two independent groups: moving stars from the outline, which need a picture with readable
// pixels, and still stars inside, which need only the cel size. The renderer is made even when
// both are empty, so that the finished callback is always handed on.
std::shared_ptr<OpenObjRenderer> create_open_obj_stars(DesktopContext* desktop, const std::shared_ptr<Tulo::Image>& image,
                                                      math::Point2<float> screen_point, const logic::Position& position,
                                                      std::function<void()> finished)
{
    StarList stars;
    auto picture = std::dynamic_pointer_cast<Tulo::MemoryImage>(image);
    const auto moving = picture ? skin_star("effect_open_obj__star_moving") : nullptr;
    if (picture && stars_wanted(moving)) {
        const float s = open_speed.value(), k = open_speed_dispersion.value();
        const float m = open_life_dispersion.value(), n = open_scale_dispersion.value();
        const auto outline = trace_outline(*picture, {0, 0, picture->GetWidth(), picture->GetHeight()},
                                           visible_alpha_threshold(position.drawing_params(0).alpha));
        scatter_along_outline(outline, open_stars_interval.value(), static_cast<float>(open_stars_num_max.value()),
                              [&](math::Point2<float> q, float d, float length) {
                                  // The ends of every polyline start first, its middle last.
                                  const float e = d < length / 2.0f ? d : length - d;
                                  // With a length of 100 and a contour time of 2, stars at 25 and
                                  // 75 both wait 1 and the one at 50 waits 2.
                                  const float delay = e / (length / 2.0f) * open_contour_time.value();
                                  StarParams star;
                                  star.image = moving;
                                  star.rotation = random_fraction() * two_pi;
                                  // An angle from -pi to 0 has a sine of at most 0, and with y
                                  // down this sends the stars into the upper half.
                                  const float a = random_fraction() * -3.1415927410125732f;
                                  // A speed of 50 with a dispersion of 0.4 gives 30 to 70; life
                                  // and scale are spread in the same way.
                                  const float speed = lerp(s * (1.0f - k), s * (1.0f + k), random_fraction());
                                  const float life = open_life.value() * lerp(1.0f - m, 1.0f + m, random_fraction());
                                  const float scale = lerp(1.0f - n, 1.0f + n, random_fraction());
                                  const math::Point2<float> dir{std::cos(a), std::sin(a)};
                                  star.position = {q.x() + screen_point.x(), q.y() + screen_point.y()};
                                  star.velocity = {dir.x() * speed, dir.y() * speed};
                                  // Friction is a constant pull against the starting direction,
                                  // not one that follows the speed: 50 pixels per second against
                                  // 25 is used up after 2 seconds. Gravitation is added to y
                                  // alone, and a positive value pulls down.
                                  star.acceleration = {-dir.x() * open_friction.value(),
                                                       -dir.y() * open_friction.value() + open_gravitation.value()};
                                  star.t1 = star.play_time = life;
                                  auto spot = std::make_shared<SpotRenderer>(star);
                                  spot->set_scale(scale);
                                  stars.push_back({delay + 0.01f, spot});
                              });
    }
    const auto inside = image ? skin_star("effect_open_obj__star_inside") : nullptr;
    if (image && stars_wanted(inside)) {
        const int cw = image->GetCelWidth(), ch = image->GetCelHeight();
        const int count = inner_stars_count(cw, ch, inside_rate.value());
        const float m = inside_life_dispersion.value(), n = inside_scale_dispersion.value();
        for (int i = 0; i < count; ++i) {
            // Start times are spread at random over the creation time; when that is 0, all inner
            // stars start together.
            const float start = random_fraction() * inside_time.value();
            const float y = random_fraction() * static_cast<float>(ch);
            const float x = random_fraction() * static_cast<float>(cw);
            StarParams star;
            star.image = inside;
            star.rotation = random_fraction() * two_pi;
            const float life = inside_life.value() * lerp(1.0f - m, 1.0f + m, random_fraction());
            const float scale = lerp(1.0f - n, 1.0f + n, random_fraction());
            // Placed anywhere in the cel's rectangle without looking at alpha, so a star may also
            // fall on a transparent spot.
            star.position = {screen_point.x() + x, screen_point.y() + y};
            star.t1 = star.play_time = life;
            auto spot = std::make_shared<SpotRenderer>(star);
            spot->set_scale(scale);
            stars.push_back({start, spot});
        }
    }
    return std::make_shared<OpenObjRenderer>(desktop, std::move(stars), screen_point, position, std::move(finished),
                                             530000000);
}

// Serves any effect whose settings lie under skin_path, read anew on each call. Bad settings or a
// missing picture are reported and give an effect without stars, so the caller's own animation can
// go on.
std::shared_ptr<EffectRendererSimple> create_outline_stars(DesktopContext* desktop, const std::shared_ptr<Tulo::Image>& image,
                                                           math::Rect2<int> frame, math::Point2<int> shift,
                                                           const logic::PositionDrawingParams& params,
                                                           math::Point2<float> point, const std::string& skin_path)
{
    corvel::Skin* skin = corvel::Skin::second_instance();
    std::string star_path;
    // The result is dropped because the check for an empty path below covers a missing value.
    if (skin)
        (void)skin->try_string_value(skin_path, "star_image_path", star_path);
    const int rows = skin ? skin->int_value(skin_path, "star_image_rows_num", 1) : 1;
    const float interval = skin ? skin->float_value(skin_path, "stars_interval_desired", 1.0f) : 1.0f;
    const float max = skin ? skin->float_value(skin_path, "stars_num_max", 100.0f) : 100.0f;
    const float life = skin ? skin->float_value(skin_path, "star_life_time", 1.0f) : 1.0f;
    StarList stars;
    auto picture = std::dynamic_pointer_cast<Tulo::MemoryImage>(image);
    // A positive interval and a maximum of at least 1 keep the spacing in scatter_along_outline
    // positive and finite. A life of 0 is accepted.
    const bool valid = KOVRA_EXPECT(!star_path.empty() && interval > 0 && max >= 1 && life >= 0);
    // The picture comes from the desktop's image cache, so without a desktop there are no stars,
    // and that case is reported too.
    const std::shared_ptr<Tulo::Image> star_image =
        valid && desktop ? lib::get_image(desktop->obj_visuals_cache().images(), star_path) : nullptr;
    if (valid && !star_image)
        report_expectation(("Не загрузилась картинка звездочки по пути star_image_path = " + star_path).c_str());
    if (star_image && picture) {
        const auto outline = trace_outline(*picture, frame, visible_alpha_threshold(params.alpha));
        scatter_along_outline(outline, interval, max, [&](math::Point2<float> q, float, float) {
            StarParams star;
            star.image = star_image;
            star.rows = rows;
            // Three parts add up: the outline point within the frame, the screen point and the
            // whole-pixel shift. With 5, 100 and -2 the x is 103.
            star.position = {q.x() + point.x() + static_cast<float>(shift.x()),
                             q.y() + point.y() + static_cast<float>(shift.y())};
            star.rotation = random_fraction() * two_pi;
            star.t1 = star.play_time = life;
            stars.push_back({0.0f, std::make_shared<SpotRenderer>(star)});
        });
    }
    return std::make_shared<EffectRendererSimple>(desktop, std::move(stars), 500000000);
}

std::shared_ptr<ExplosionRenderer> create_explosion(DesktopContext* desktop, math::Point2<float> centre,
                                                    const std::string& skin_path)
{
    // The same level as the outline stars and below the tip, take and open effects; on one plane,
    // the stable sort keeps renderers of equal level in the order they were added.
    return std::make_shared<ExplosionRenderer>(desktop, centre, skin_path, 500000000);
}

}  // namespace kovra::game::gui
