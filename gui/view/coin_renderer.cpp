/*
 * Flies a coin from the mouse to a random point in the coins area and pays its value into the
 * campaign score. The constructor lays out a bent path of three timed keys and draws random
 * moments for stars; each update moves the coin along the path and releases the stars that are
 * due. The value is paid when the coin is destroyed, or earlier if the score changes during the
 * flight, and m_count set to 0 marks it as paid. A coin that completed its path also leaves a
 * score text, an explosion and a sound.
 */
#include "gui/view/coin_renderer.h"

#include "base/log/report.h"
#include "core/campaign/campaign_progress_data.h"
#include "core/game_lib_strings.h"
#include "corvel/skins/animation_data.h"
#include "corvel/skins/skin.h"
#include "framework/image/image.h"
#include "gui/lib/image_cache.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/star_builders.h"
#include "gui/view/text_renderer.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/game/game.h"

#include <cmath>
#include <numbers>

namespace kovra::game::gui {

namespace {

constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;
constexpr std::uint32_t score_event_coin = 4;

float common_float(const std::string& path, const std::string& name)
{
    corvel::Skin* skin = corvel::Skin::second_instance();
    return skin ? skin->float_value(path, name, 0.0f) : 0.0f;
}

int common_int(const std::string& path, const std::string& name, int fallback)
{
    corvel::Skin* skin = corvel::Skin::second_instance();
    return skin ? skin->int_value(path, name, fallback) : fallback;
}

// An empty path gives null without asking the cache; emit_star relies on this when the skin names
// no star image.
std::shared_ptr<Tulo::Image> load_image(DesktopContext* desktop, const std::string& path)
{
    return desktop && !path.empty() ? lib::get_image(desktop->obj_visuals_cache().images(), path) : nullptr;
}

float length(math::Vector2f v)
{
    return std::hypot(v.x(), v.y());
}

}  // namespace

CoinRenderer::CoinRenderer(DesktopContext* desktop, std::int32_t count)
    : BasicGameRenderer(desktop, 610000000), m_count(count)
{
    // Negative, so the coin is above the in-game interface, and far below the default of -1, so it
    // sorts after renderers left at that value and covers them.
    m_plane_index = -20000;
    m_image = load_image(desktop, "data/gui/images/coin");
    KOVRA_EXPECT(m_image);
    corvel::Skin* skin = corvel::Skin::second_instance();
    const bool rows_given = skin && skin->value_exist(std::string(skin_path) + "/@coin_num_rows");
    if (!rows_given)
        report_expectation("common_skin().value_exist(skin_path, \"coin_num_rows\")");
    const int rows = common_int(skin_path, "coin_num_rows", 1);

    // For a random fraction from 0 to 1 the factor runs from 0.75 to 1.25: a skin speed of 400
    // gives 300 to 500. The starting speed is kept apart from m_speed because the key times are
    // worked out from it.
    m_initial_speed = common_float(skin_path, "speed") * (random_fraction() * 0.5f + 0.75f);
    m_speed = m_initial_speed;
    m_acceleration = common_float(skin_path, "acceleration") * (random_fraction() * 0.5f + 0.75f);

    const math::Point2<float> s = desktop ? desktop->mouse_position_f() : math::Point2<float>{};
    const math::Rect2<float> area = desktop ? desktop->coins_area() : math::Rect2<float>{};
    const float ex = area.left() + random_fraction() * (area.right() - area.left());
    const float ey = area.top() + random_fraction() * (area.bottom() - area.top());
    const math::Vector2f start{s.x(), s.y()}, end{ex, ey};
    const math::Vector2f d{end.x() - start.x(), end.y() - start.y()};
    // The middle key lies r2 of the way along the line and is pushed sideways by r1 of its length,
    // using (d.y, -d.x) as the perpendicular. From (0, 0) to (100, 0) with r2 = 0.5 and r1 = 0.2
    // it is (50, -20), so coins fly in differing arcs.
    const float r1 = random_fraction() * 0.5f - 0.25f;
    const float r2 = lerp(0.4f, 0.6f, random_fraction());
    const math::Vector2f mid{start.x() + r2 * d.x() + r1 * d.y(), start.y() + r2 * d.y() - r1 * d.x()};
    // A speed of 0 would make the key times infinite; such a coin arrives at once.
    const float speed = m_initial_speed > 0.0f ? m_initial_speed : 1.0f;
    // Key times are straight distances divided by the starting speed. In the example above both
    // legs are about 53.9 long, so at speed 100 the keys fall at 0, 0.54 and 1.08 seconds.
    const float t1 = length({mid.x() - start.x(), mid.y() - start.y()}) / speed;
    const float t2 = t1 + length({end.x() - mid.x(), end.y() - mid.y()}) / speed;
    logic::MovementData movement;
    movement.positions = {{0.0f, start}, {t1, mid}, {t2, end}};
    m_path.set_movement(movement);

    if (m_image) {
        auto frames = std::make_shared<corvel::AnimationRegularData>(*m_image, rows);
        m_picture.set_animation(m_image.get(), frames);
        // The path describes the coin's centre while the picture is placed by its corner, so
        // update subtracts half a frame.
        m_half_cel = {static_cast<float>(frames->frame_size().width()) * 0.5f,
                      static_cast<float>(frames->frame_size().height()) * 0.5f};
        m_picture.set_loop(true);
        m_picture.set_play_time(common_float(skin_path, "animation_time"));
        m_picture.play();
    }

    const float total = t2;
    // The count is cut to a whole number: 1.08 seconds at 10 stars per second gives 10 stars, and
    // a very short flight may give none.
    const int n = static_cast<int>(total * common_float(std::string(skin_path) + "/stars", "stars_per_sec"));
    for (int i = 0; i < n; ++i)
        m_star_times.insert(m_stars.clock() + random_fraction() * total);

    hold_level_completion(desktop, m_client, [] { return true; });
    // If the score changes in flight, the coin pays at once. credit reads m_count, so it must run
    // before the zeroing, and the zero keeps the destructor from paying again. The handler
    // captures this, so the subscription must not outlive the coin.
    if (m_client.sender())
        m_client.subscribe(logic::GameActionId::score_changed, [this](logic::GameAction&) {
            credit();
            m_count = 0;
        });
    if (desktop)
        desktop->play_sound("data/sound/game/Purse/coin_start");
}

// Pays whatever is still unpaid, even when the coin is removed in mid-flight, so the value is not
// lost; the text, explosion and sound need a completed path. This uses the desktop from a
// destructor, which works because the desktop outlives its renderers.
CoinRenderer::~CoinRenderer()
{
    if (m_count == 0)
        return;
    credit();
    if (m_path.positions_empty() || !m_path.is_finished() || !m_desktop)
        return;
    // The landing point is the path's last key; the curve's own value may stop a rounding short.
    const math::Vector2f last = m_path.movement().positions.back().value;
    const math::Vector2f p = m_path.position();
    // Cut to whole pixels, so a landing point of (512.7, 40.2) puts the text at (512, 40).
    const math::Point2<float> at{static_cast<float>(static_cast<int>(last.x())),
                                 static_cast<float>(static_cast<int>(last.y()))};
    if (auto text = make_pop_up_score(m_desktop, m_count, at)) {
        text->set_ignore_effects_query(false);
        m_desktop->add_renderer(text);
    }
    m_desktop->add_renderer(create_explosion(m_desktop, {p.x(), p.y()}, std::string(skin_path) + "/explosion"));
    m_desktop->play_sound("data/sound/game/Purse/coin_finish");
}

void CoinRenderer::credit()
{
    if (logic::CampaignProgressData* progress = m_desktop ? m_desktop->campaign_progress() : nullptr)
        progress->inc_score(m_count, score_event_coin);
}

// A coin without a picture is finished at once, and its destructor still pays the value.
bool CoinRenderer::is_finished() const
{
    return m_path.is_finished() || !m_image;
}

void CoinRenderer::draw(Tulo::Graphics* g)
{
    m_picture.draw_if_visible(g);
}

void CoinRenderer::update(float dt)
{
    m_speed += m_acceleration * dt;
    m_picture.update(dt);
    // The keys assume the starting speed, so path time is stretched by the current speed over it:
    // with 300 at the start, 450 now and a dt of 0.02 the path advances by 0.03.
    m_path.update(m_initial_speed > 0.0f ? m_speed * dt / m_initial_speed : dt);
    if (!m_path.positions_empty()) {
        const math::Vector2f p = m_path.position();
        m_picture.set_subpixel_position({p.x() - m_half_cel.x(), p.y() - m_half_cel.y()});
    }
    m_stars.update(dt);
    // Takes due times from the front, so m_star_times must be in ascending order. A long frame can
    // release several stars, all from the coin's new position.
    while (!m_star_times.empty() && *m_star_times.begin() <= m_stars.clock()) {
        m_star_times.erase(m_star_times.begin());
        emit_star();
    }
}

void CoinRenderer::emit_star()
{
    const std::string path = std::string(skin_path) + "/stars";
    corvel::Skin* skin = corvel::Skin::second_instance();
    std::string fname;
    if (skin)
        (void)skin->try_string_value(path, "fname", fname);
    StarParams star;
    star.image = load_image(m_desktop, fname);
    star.rows = common_int(path, "num_rows", 1);
    // Velocity and acceleration share one random direction, so a star flies straight: at angle 0,
    // speed 50 and accel -20 give (50, 0) and (-20, 0), which slows it.
    const float a = random_fraction() * two_pi;
    const math::Point2<float> d{std::cos(a), std::sin(a)};
    const float speed = common_float(path, "speed_abs"), accel = common_float(path, "accel");
    const math::Vector2f p = m_path.position();
    star.position = {p.x(), p.y()};
    star.velocity = {d.x() * speed, d.y() * speed};
    star.acceleration = {d.x() * accel, d.y() * accel};
    star.rotation = random_fraction() * two_pi;
    star.t1 = star.play_time = common_float(path, "play_time");
    m_stars.add(m_stars.clock(), std::make_shared<SpotRenderer>(star));
}

// The wording comes from one skin and the font and colour from the common one. Without a skin
// text, 25 becomes "+25!"; without a colour the text is white, and a missing font is passed on as
// null.
std::shared_ptr<TextRenderer> make_pop_up_score(DesktopContext* desktop, std::int32_t value, math::Point2<float> point)
{
    if (value == 0)
        return nullptr;  // "+0!" tells the player nothing
    corvel::Skin* skin = corvel::Skin::instance();
    std::u16string text;
    const std::u16string number = [&] {
        const std::string digits = std::to_string(value);
        // Widening char by char is enough because to_string gives plain ASCII for an integer.
        return std::u16string(digits.begin(), digits.end());
    }();
    if (skin && skin->element_exists("menu/game/pop_up_score"))
        text = skin->text_with_params("menu/game/pop_up_score", {{u"%score%", number}});
    else
        text = u"+" + number + u"!";
    corvel::Skin* common = corvel::Skin::second_instance();
    Tulo::Font* font = common ? common->try_font("pop_up_score") : nullptr;
    Tulo::Color colour(255, 255, 255);
    if (common) {
        if (!common->value_exist("menu/game/text_colors/pop_up_score/@color"))
            report_expectation("common_skin().value_exist(\"menu/game/text_colors/pop_up_score\", \"color\")");
        else
            colour = common->color("menu/game/text_colors/pop_up_score");
    }
    return std::make_shared<TextRenderer>(desktop, std::vector<std::u16string>{text}, point, font, colour);
}

}  // namespace kovra::game::gui
