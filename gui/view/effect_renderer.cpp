/*
 * Plays groups of stars, each with a start time measured on its group's own clock. The base update
 * advances that clock and drops finished stars, and draw gathers the running ones into one batch.
 * The derived renderers call the base update first, then shift the stars by however far their
 * object or level position has moved on the screen, or rescale them. Some also run a callback when
 * destroyed, and an explosion holds back level completion.
 */
#include "gui/view/effect_renderer.h"

#include "base/log/report.h"
#include "core/game_lib_strings.h"
#include "corvel/skins/skin.h"
#include "gui/lib/image_cache.h"
#include "gui/lib/spot_state.h"
#include "gui/view/desktop_context.h"
#include "gui/view/level_positions.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/obj_visuals_cache.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/game/game.h"
#include "platform/random.h"

#include <cmath>
#include <numbers>

namespace kovra::game::gui {

namespace {
constexpr float effect_two_pi = 2.0f * std::numbers::pi_v<float>;
}  // namespace

float random_fraction()
{
    // The result stays within 0 to 1, both ends possible, as long as rand() stays within 0 to
    // 32767.
    return static_cast<float>(platform::rand()) / 32767.0f;
}

void hold_level_completion(DesktopContext* desktop, logic::GamePacketClient& client, std::function<bool()> busy)
{
    logic::Game* game = desktop ? desktop->game() : nullptr;
    if (!game)
        return;
    logic::connect_to_registry(*game, client);
    // The handler only ever writes false, so several holders can object independently and none
    // overrules another. It calls busy at each query, so whatever busy captures must outlive the
    // subscription.
    client.subscribe(logic::GameActionId::may_complete_mission, [busy = std::move(busy)](logic::GameAction& action) {
        if (auto answer = action.data<logic::GameActionId::may_complete_mission>(); answer && busy())
            answer->value = false;
    });
}

EffectRenderer& EffectRenderer::operator=(const EffectRenderer& other)
{
    // The batch is left out because draw refills it from the stars.
    m_stars = other.m_stars;
    m_clock = other.m_clock;
    return *this;
}

void EffectRenderer::update(float dt)
{
    m_clock += dt;
    for (auto it = m_stars.begin(); it != m_stars.end();) {
        // A star that starts within a frame still gets the whole dt: with start time 0.05 and the
        // clock going from 0.04 to 0.06, it advances by 0.02.
        if (it->start_time <= m_clock) {
            it->star->update(dt);
            if (it->star->is_finished()) {
                // erase already returns the next entry, so the increment below must be skipped.
                it = m_stars.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void EffectRenderer::draw(Tulo::Graphics* g)
{
    if (!g)
        return;
    m_batch.clear();
    m_batch.reserve(m_stars.size());
    for (const StarEntry& entry : m_stars) {
        if (entry.start_time > m_clock || !entry.star->drawable_now())
            continue;
        ImagesFromOneTextureDrawer::Item item;
        images_drawer::init_item(item, images_drawer::spot_state(entry.star->spot()));
        m_batch.add_item(item);
    }
    m_batch.draw(*g);
}

void EffectRenderer::move_by(math::Point2<float> delta)
{
    // Waiting stars move too, so one that starts later appears in the shifted place.
    for (const StarEntry& entry : m_stars)
        entry.star->move_by(delta);
}

void EffectRenderer::set_scale(float scale)
{
    for (const StarEntry& entry : m_stars)
        entry.star->set_scale(scale);
}

namespace {

math::Point2<float> screen_position_of(const std::weak_ptr<ObjRenderer>& renderer)
{
    // An expired renderer gives the origin, so a caller that tracks movement has to check for
    // expiry itself.
    const auto locked = renderer.lock();
    return locked ? locked->drawer().drawn_position() : math::Point2<float>{};
}

}  // namespace

// The starting point is read from the member because the parameter has been moved from by then;
// m_obj_renderer must therefore be declared before m_last_point.
EffectTipRenderer::EffectTipRenderer(DesktopContext* desktop, StarList stars, std::weak_ptr<ObjRenderer> obj_renderer,
                                     std::int32_t level)
    : EffectRendererSimple(desktop, std::move(stars), level),
      m_obj_renderer(std::move(obj_renderer)),
      m_last_point(screen_position_of(m_obj_renderer))
{
}

bool EffectTipRenderer::is_finished() const
{
    // Losing the followed object ends the effect even with stars left.
    return m_obj_renderer.expired() || m_stars.empty();
}

void EffectTipRenderer::update(float dt)
{
    EffectRenderer::update(dt);
    // Without this return the position would read as the origin and the stars would jump by the
    // whole distance to it.
    if (m_obj_renderer.expired())
        return;
    const math::Point2<float> now = screen_position_of(m_obj_renderer);
    move_by({now.x() - m_last_point.x(), now.y() - m_last_point.y()});
    m_last_point = now;
}

void EffectTipRenderer::draw(Tulo::Graphics* g)
{
    if (obj_drawer::acceleration_3d()) {
        EffectRenderer::draw(g);
        return;
    }
    // Without 3D acceleration each spot draws itself, outside the batch, and draw_if_visible
    // decides whether it shows.
    for (const StarEntry& entry : m_stars)
        const_cast<corvel::AnimationSpot&>(entry.star->spot()).draw_if_visible(g);
}

OpenObjRenderer::OpenObjRenderer(DesktopContext* desktop, StarList stars, math::Point2<float> screen_point,
                                 const logic::Position& position, std::function<void()> finished, std::int32_t level)
    : EffectRendererSimple(desktop, std::move(stars), level),
      m_position(position),
      m_last_point(screen_point),
      m_finished(std::move(finished))
{
    // Keeps the gap between the given point and the converted position. If they are (120, 80) and
    // (100, 70), the offset is (20, 10); when the position later converts to (90, 70), update
    // moves the stars by (-10, 0).
    const math::Point2<float> p = screen_point_of_position();
    m_offset = {screen_point.x() - p.x(), screen_point.y() - p.y()};
}

OpenObjRenderer::~OpenObjRenderer()
{
    // Runs however the renderer came to be removed. The test is needed because calling an empty
    // std::function throws.
    if (m_finished)
        m_finished();
}

math::Point2<float> OpenObjRenderer::screen_point_of_position() const
{
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    // Without a game the position's own point stands in for the screen point.
    return game ? absolute_position(*game, m_position) : m_position.point();
}

void OpenObjRenderer::update(float dt)
{
    EffectRenderer::update(dt);
    const math::Point2<float> p = screen_point_of_position();
    const math::Point2<float> now{p.x() + m_offset.x(), p.y() + m_offset.y()};
    move_by({now.x() - m_last_point.x(), now.y() - m_last_point.y()});
    m_last_point = now;
}

ExplosionRenderer::ExplosionRenderer(DesktopContext* desktop, math::Point2<float> centre, const std::string& skin_path,
                                     std::int32_t level, std::function<void()> finished)
    : EffectRendererSimple(desktop, {}, level), m_finished(std::move(finished))
{
    corvel::Skin* skin = corvel::Skin::second_instance();
    // Without a skin there are no stars, but the hold on level completion below is still set up.
    if (skin) {
        std::string star_fname;
        (void)skin->try_string_value(skin_path, "star_fname", star_fname);
        const int rows = skin->int_value(skin_path, "num_rows", 0);
        const float play_time = skin->float_value(skin_path, "play_time", 0.0f);
        const int stars_num = skin->int_value(skin_path, "stars_num", 0);
        std::string speed_text, accel_text;
        (void)skin->try_string_value(skin_path, "star_speed_interval", speed_text);
        (void)skin->try_string_value(skin_path, "star_accel_interval", accel_text);
        const auto speed = lib::str_to_vector2f(speed_text);
        const auto accel = lib::str_to_vector2f(accel_text);
        m_scaling_speed = skin->float_value(skin_path, "scaling_speed", 0.0f);
        m_scaling_accel = skin->float_value(skin_path, "scaling_accel", 0.0f);
        const std::shared_ptr<Tulo::Image> image =
            desktop && !star_fname.empty() ? lib::get_image(desktop->obj_visuals_cache().images(), star_fname) : nullptr;
        // Both checks are made before the loop, so a bad row count doesn't hide a missing picture.
        const bool rows_ok = KOVRA_EXPECT(rows > 0);
        const bool image_ok = KOVRA_EXPECT(image);
        // Without a picture or its rows no star can be sized: the burst is empty and ends at once.
        for (int i = 0; rows_ok && image_ok && i < stars_num; ++i) {
            // Velocity and acceleration share this direction, so a star flies along a straight
            // line through the centre.
            const float a = random_fraction() * effect_two_pi;
            const math::Point2<float> d{std::cos(a), std::sin(a)};
            // The pair's x and y are the two ends of the interval: 100 and 200 with a fraction of
            // 0.25 give 125.
            const float s = lerp(speed.x(), speed.y(), random_fraction());
            const float acc = lerp(accel.x(), accel.y(), random_fraction());
            StarParams star;
            star.image = image;
            star.rows = rows;
            star.position = centre;
            star.velocity = {d.x() * s, d.y() * s};
            star.acceleration = {d.x() * acc, d.y() * acc};
            star.rotation = random_fraction() * effect_two_pi;
            star.t1 = star.play_time = play_time;
            add(0.0f, std::make_shared<SpotRenderer>(star));
        }
    }
    // The answer is constantly true, so the hold lasts as long as the subscription, not until the
    // last star ends.
    hold_level_completion(desktop, m_client, [] { return true; });
}

ExplosionRenderer::~ExplosionRenderer()
{
    if (m_finished)
        m_finished();
}

void ExplosionRenderer::update(float dt)
{
    EffectRenderer::update(dt);
    // Speed changes before scale uses it: speed 2, acceleration -4 and dt 0.1 give speed 1.6 and
    // add 0.16 to the scale.
    m_scaling_speed += m_scaling_accel * dt;
    m_scale += m_scaling_speed * dt;
    // Stars never shrink below their normal size. The speed isn't reset here, so a negative one
    // goes on holding the scale at 1.
    if (m_scale < 1.0f)
        m_scale = 1.0f;
    set_scale(m_scale);
}

}  // namespace kovra::game::gui
