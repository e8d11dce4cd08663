/*
 * Simulates a rain and draws it. The constructor turns the mask into a table of weighted landing
 * points and the animation keys into an intensity curve, then starts the first rainy spell. Each
 * update runs the spell timer, moves the darkening, spawns the drops that are due and advances the
 * existing ones from falling to splashing until their splash has played; draw only reads that
 * state. The darkening takes part only between create_darkening and remove_darkening, while the
 * rain itself runs without it.
 */
#include "gui/view/rain_drawer.h"

#include "base/config/config_value.h"
#include "base/log/report.h"
#include "base/text/str_dup.h"
#include "corvel/controls/animation_spot.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/lib/spot_state.h"
#include "gui/view/curve_value.h"
#include "gui/view/darkening.h"
#include "gui/view/effect_renderer.h"
#include "gui/view/obj_drawer_support.h"
#include "platform/random.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<bool> debug_out("debug/@debug_out", false);

// The range of the two-draw random number: 32767 * 32768.
constexpr std::uint64_t rand_32_max = 32767ull * 32768ull;
constexpr float half_pi = std::numbers::pi_v<float> / 2.0f;

// An interval is stored as a point, x() its start and y() its end: (2, 6) with r = 0.25 gives 3.
float lerp(math::Point2f interval, float r)
{
    return interval.x() + (interval.y() - interval.x()) * r;
}

}  // namespace

RainDrawer::Drop::Drop() : splash(std::make_unique<corvel::AnimationSpot>()) {}
// Defined here, where AnimationSpot is a complete type, because the unique_ptr needs that to
// delete the splash.
RainDrawer::Drop::~Drop() = default;

RainDrawer::RainDrawer(std::shared_ptr<Tulo::Image> landing_mask, math::Point2<float> origin,
                       const logic::RainData& data)
    : m_landing_mask(std::move(landing_mask)), m_origin(origin), m_data(data)
{
    build_landing_points();
    build_darkening_curve();
    // Needs m_data, and draws the first random number unless the raining interval is (0, 0).
    set_raining(true);
}

RainDrawer::~RainDrawer() = default;

const char* RainDrawer::darkening_state_name(DarkeningState state)
{
    static const char* const names[] = {"darking_not_exists", "darking_increasing", "darking_animation",
                                        "darking_decreasing"};
    return state >= 0 && state <= 3 ? names[state] : "";
}

void RainDrawer::build_landing_points()
{
    // Without a mask nothing can land: no landing points, so no drop is ever spawned.
    if (!m_landing_mask)
        report_expectation("landing_mask");
    // The cast gives null for a missing mask as well as for an image of another class, and both
    // leave the table empty.
    auto* pixels = dynamic_cast<Tulo::MemoryImage*>(m_landing_mask.get());
    if (pixels) {
        const int width = pixels->GetWidth(), height = pixels->GetHeight();
        // Widened to 64 bits because the product can pass the range of int: 3000 by 3000 pixels
        // give 2295000000. A mask of 2048 by 2048 is still below the limit. Larger ones are
        // reported but used all the same.
        if (static_cast<std::int64_t>(width) * height * 255 >= static_cast<std::int64_t>(rand_32_max))
            report_expectation("landing_mask->GetWidth() * landing_mask->GetHeight() * 255 < rand_32_max()");
        const std::uint32_t* bits = pixels->GetBits();
        const int ox = static_cast<int>(m_origin.x()), oy = static_cast<int>(m_origin.y());
        std::uint64_t total = 0;
        // The order of this walk decides which random number picks which pixel, so changing it
        // changes the rain that a seed replays.
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                const std::uint32_t alpha = bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                 static_cast<std::size_t>(x)] >> 24;
                if (alpha == 0)
                    continue;
                // Each key is the end, itself excluded, of the pixel's share of the weight. Alphas
                // 255, 0 and 100 give the keys 255 and 355, so the numbers 0 to 254 pick the first
                // pixel and 255 to 354 the third.
                total += alpha;
                m_landing_points[total] = {x + ox, y + oy};
            }
        }
    }
    if (m_landing_points.empty())
        report_expectation("!m_landing_points.empty()");
}

void RainDrawer::build_darkening_curve()
{
    m_darkening_curve.clear();
    const auto& keys = m_data.darkening_animation_data.keys;
    if (keys.size() > 1) {
        float time_min = keys.front().time, time_max = keys.front().time;
        for (const auto& key : keys) {
            // Of two keys with the same time the later one in the list wins.
            m_darkening_curve[key.time] = key.value;
            time_min = std::min(time_min, key.time);
            time_max = std::max(time_max, key.time);
        }
        // Playback wraps its time into [0, period), which lines up with the keys only if the first
        // lies at 0. A curve that breaks this is reported and kept.
        if (!(time_min == 0.0f && time_max > time_min))
            report_expectation("time_min == 0 && time_max > time_min");
        m_curve_start = time_min;
        m_curve_end = time_max;
    }
    // Fewer than two keys end up here and get a constant full intensity.
    if (m_darkening_curve.empty()) {
        m_curve_start = 0.0f;
        m_curve_end = 1.0f;
        m_darkening_curve = {{0.0f, 1.0f}, {1.0f, 1.0f}};
    }
}

void RainDrawer::set_raining(bool on)
{
    m_raining = on;
    if (on) {
        const math::Point2f interval = m_data.raining_time_interval;
        // The interval (0, 0) means rain without end: subtracting dt from infinity leaves
        // infinity, so update never switches to a dry spell.
        m_time_left = interval.x() == 0.0f && interval.y() == 0.0f ? std::numeric_limits<float>::infinity()
                                                                   : lerp(interval, random_fraction());
    } else {
        // Here (0, 0) has no special meaning: the dry spell ends at the next update.
        m_time_left = lerp(m_data.between_rainings_time_interval, random_fraction());
    }
}

void RainDrawer::create_darkening()
{
    if (!m_data.darkening_image_path.empty()) {
        m_darkening = std::make_shared<lighting::Darkening>(m_data.darkening_image_path);
        m_darkening->set_intensity(0.0f);
    }
}

void RainDrawer::remove_darkening()
{
    m_darkening.reset();
    m_darkening_state = darking_not_exists;
}

void RainDrawer::control_darkening(float dt)
{
    if (!m_darkening)
        return;
    // Rain that returns during the fade-out goes straight back to fading in, from whatever
    // intensity is left.
    if (m_raining && (m_darkening_state == darking_not_exists || m_darkening_state == darking_decreasing))
        m_darkening_state = darking_increasing;
    else if (!m_raining && (m_darkening_state == darking_increasing || m_darkening_state == darking_animation))
        m_darkening_state = darking_decreasing;

    const float step = m_data.darkening_increasing_decreasing_speed * dt;
    const float intensity = m_darkening->intensity();
    switch (m_darkening_state) {
    case darking_increasing: {
        const float target = curve_value(m_darkening_curve, m_curve_start);
        // Within one step of the target the value snaps to it, so it cannot overshoot and swing to
        // and fro. With speed 0.5 and dt 0.1 a step is 0.05.
        if (std::fabs(intensity - target) <= step) {
            m_darkening->set_intensity(target);
            m_darkening_state = darking_animation;
            m_animation_time = 0.0f;
        } else {
            m_darkening->set_intensity(intensity + (target > intensity ? step : -step));
        }
        break;
    }
    case darking_animation: {
        m_animation_time += dt;
        // The curve repeats: with a period of 4, an animation time of 9 reads the curve at 1.
        const float period = m_curve_end - m_curve_start;
        // A curve reported as badly formed may have no length: hold its start value.
        const float t = period > 0.0f ? std::fmod(m_animation_time, period) : m_curve_start;
        m_darkening->set_intensity(m_darkening_curve.empty() ? 1.0f : curve_value(m_darkening_curve, t));
        break;
    }
    case darking_decreasing:
        if (std::fabs(intensity) <= step) {
            m_darkening->set_intensity(0.0f);
            m_darkening_state = darking_not_exists;
        } else {
            // Curve values may be negative, so the fade approaches zero from either side.
            m_darkening->set_intensity(intensity + (intensity < 0.0f ? step : -step));
        }
        break;
    case darking_not_exists:
        break;
    }
}

void RainDrawer::update(float dt)
{
    m_time_left -= dt;
    // At most one switch per update; the time overrun is dropped and the new spell gets its full
    // length.
    if (m_time_left <= 0.0f)
        set_raining(!m_raining);

    // Runs after the switch, so the darkening reacts to a new spell in the same frame, and also in
    // dry spells, when it has to fade out.
    control_darkening(dt);

    if (m_raining) {
        if (m_landing_points.empty()) {
            // Reported once here, not on every frame of a rain that can never fall.
            if (!m_reported_no_landing_points) {
                report_expectation("!m_landing_points.empty()");
                m_reported_no_landing_points = true;
            }
        } else {
            // The fraction carries over between frames. At 30 drops per second and dt 0.016 the
            // sum goes 0.48, 0.96, 1.44: the third frame spawns one drop and keeps 0.44.
            m_spawn_accumulator += m_data.num_per_sec * dt;
            const int n = static_cast<int>(m_spawn_accumulator);
            for (int i = 0; i < n; ++i)
                spawn_drop();
            m_spawn_accumulator -= std::floor(m_spawn_accumulator);
        }
    }

    // Outside the raining check, so drops in the air still land after the rain stops. Drops
    // spawned above already move in this update.
    for (auto it = m_drops.begin(); it != m_drops.end();) {
        Drop& drop = **it;
        if (drop.state == 0) {
            drop.speed += m_data.acceleration * dt;
            drop.travelled += drop.speed * dt;
            if (drop.travelled >= drop.path_length) {
                drop.state = 1;
                drop.splash->play();
            }
        } else {
            drop.splash->update(dt);
            if (!drop.splash->is_playing()) {
                it = m_drops.erase(it);
                continue;
            }
        }
        ++it;
    }
}

math::Point2<int> RainDrawer::random_landing_point() const
{
    // The table must not be empty, since rbegin() would then have nothing to point at; update
    // checks this before it spawns.
    const std::uint64_t total = m_landing_points.rbegin()->first;
    std::uint64_t r = static_cast<std::uint64_t>(platform::rand()) * 32767u + static_cast<std::uint64_t>(platform::rand());
    if (total >= rand_32_max) {
        // The two draws reach only the first 2^30 of the weight: a mask that large draws two more
        // numbers, so every pixel stays reachable in proportion to its alpha.
        r = ((r << 15) | static_cast<std::uint64_t>(platform::rand())) << 15 | static_cast<std::uint64_t>(platform::rand());
    }
    // The remainder is below the last key, so upper_bound always finds an entry.
    return m_landing_points.upper_bound(r % total)->second;
}

void RainDrawer::spawn_drop()
{
    auto drop = std::make_shared<Drop>();
    const math::Point2<int> landing = random_landing_point();
    drop->angle = lerp(m_data.angle_interval, random_fraction());
    drop->direction = {std::cos(drop->angle), std::sin(drop->angle)};
    // Drawn before the angle check, so a discarded drop uses up as many random numbers as a kept
    // one.
    drop->speed = lerp(m_data.speed_interval, random_fraction());
    if (!(drop->direction.y() > 0.0f)) {
        // Horizontal or upward rain never lands (an endless or negative path): no such drop.
        if (!m_reported_bad_angle) {
            report_expectation("sin(angle) > 0");
            m_reported_bad_angle = true;
        }
        return;
    }
    Tulo::Image* drop_image = image(m_data.drop_image_path);
    const float drop_height = drop_image ? static_cast<float>(drop_image->GetHeight()) : 0.0f;
    // The way along the slant from y = 0 down to the landing point. For landing y 300 and
    // direction (0.6, 0.8) it is 375; with a picture 25 high the start lies 400 back, at y = -20.
    // The picture's lower end thus begins at y = 0 and touches the landing point when travelled
    // reaches path_length.
    drop->path_length = static_cast<float>(landing.y()) / drop->direction.y();
    const float length = drop->path_length + drop_height;
    drop->start = {static_cast<float>(landing.x()) - length * drop->direction.x(),
                   static_cast<float>(landing.y()) - length * drop->direction.y()};
    drop->splash->set_animation(image(m_data.drop_landing_image_path));
    drop->splash->set_play_time(m_data.drop_landing_animation_time);
    // Shifted by the animation's centre, so that this centre lies on the landing point.
    drop->splash->set_position({landing.x() - m_data.drop_landing_animation_center.x(),
                                landing.y() - m_data.drop_landing_animation_center.y()});
    m_drops.push_back(std::move(drop));
}

Tulo::Image* RainDrawer::image(const std::string& path)
{
    // A missing picture is reported on each call and returned as null; for the falling drop the
    // callers then use a size of zero.
    const std::shared_ptr<Tulo::Image> loaded = lib::get_image(m_images, objects_images_folder() + "/" + path);
    if (!loaded)
        report_expectation("image");
    return loaded.get();
}

void RainDrawer::draw(Tulo::Graphics& g)
{
    m_images_drawer.clear();
    m_images_drawer.reserve(m_drops.size());
    for (const auto& drop : m_drops) {
        ImagesFromOneTextureDrawer::Item item;
        if (drop->state == 0) {
            Tulo::Image* picture = image(m_data.drop_image_path);
            const float w = picture ? static_cast<float>(picture->GetWidth()) : 0.0f;
            const float h = picture ? static_cast<float>(picture->GetHeight()) : 0.0f;
            const math::Point2<float> p{drop->start.x() + drop->travelled * drop->direction.x(),
                                        drop->start.y() + drop->travelled * drop->direction.y()};
            item.texture = picture;
            item.x1 = w;
            item.y1 = h;
            item.position = {p.x() - w / 2, p.y()};
            item.pivot = {w / 2, 0.0f};
            // The drop's angle is half pi when it falls straight down, which must leave the
            // picture unturned.
            item.angle = drop->angle - half_pi;
        } else {
            images_drawer::init_item(item, images_drawer::spot_state(*drop->splash));
        }
        m_images_drawer.add_item(item);
    }
    m_images_drawer.draw(g);
    if (debug_out.value())
        draw_debug(g);
}

void RainDrawer::draw_debug(Tulo::Graphics& g) const
{
    corvel::Skin* skin = corvel::Skin::instance();
    Tulo::Font* font = skin ? skin->try_font("DebugFont") : nullptr;
    if (!font)
        return;
    // Widens char by char, which is right for the plain ASCII texts used here.
    const auto text = [](const std::string& s) { return std::u16string(s.begin(), s.end()); };
    g.SetFont(font);
    g.SetColor(Tulo::Color(250, 250, 250));
    g.DrawString(text(std::string("Darkening exists: ") + (m_darkening ? "true" : "false")), 0, 100);
    if (m_darkening) {
        g.DrawString(text(std::string("Darkening state: ") + darkening_state_name(m_darkening_state)), 0, 120);
        g.DrawString(text("Darkening intensity: " + std::to_string(m_darkening->intensity())), 0, 140);
    }
}

}  // namespace kovra::game::gui
