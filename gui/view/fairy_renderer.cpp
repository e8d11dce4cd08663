/*
 * Moves, draws and catches one fairy whose flight is kept in m_movement. The constructor places it
 * just out of sight and sets the area it may roam; update() advances flight and animation and then
 * copies the flight's position to the picture. The m_clicked flag set by on_click() switches
 * draw() to its fading path and makes the destructor pay the tip charge. A flight target comes
 * from two places, the expired time in update() and the catch in on_click(), and the renderer is
 * finished once the movement is.
 */
#include "gui/view/fairy_renderer.h"

#include "base/config/config_value.h"
#include "corvel/skins/animation_data.h"
#include "corvel/skins/skin.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "gui/field/skin_numbers.h"
#include "gui/lib/drawing_functions.h"
#include "gui/view/desktop_context.h"
#include "gui/view/effect_renderer.h"
#include "gui/view/object_images.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/game/game.h"
#include "logic/game/game_context.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<float> fairy_disappear_interval_min("fairy/@disappear_interval_min", 20.0f);
const corvel::ConfigValueReadOnly<float> fairy_disappear_interval_max("fairy/@disappear_interval_max", 30.0f);
const corvel::ConfigValueReadOnly<float> fairy_tip_progress_inc("fairy/@tip_progress_inc", 0.25f);

constexpr const char* fairy_image_path = "data/gui/images/fairy_hint";
constexpr const char* fairy_light_path = "data/gui/images/fairy_hint_light";

float fairy_skin_float(const char* name)
{
    return required_skin_float(corvel::Skin::second_instance(), FairyRenderer::skin_path, name);
}

// Without a desktop or a game the time counts as 0, so callers need no null checks of their own.
float play_time_of(const DesktopContext* desktop)
{
    const logic::Game* game = desktop ? desktop->game() : nullptr;
    return game ? game->play_time() : 0.0f;
}

// Where a fairy of the cel's size, centred there, is just out of sight.
math::Vector2<float> outside_screen(math::Vector2<float> cel)
{
    const math::Point2<float> p = lib::random_border_point({cel.x(), cel.y()});
    return {p.x(), p.y()};
}

// The image's source part tinted white with the alpha, in the draw mode.
void draw_faded(Tulo::Graphics& g, Tulo::Image* image, float x, float y, const Tulo::Rect& src, int alpha, Tulo::DrawMode mode)
{
    const Tulo::DrawMode saved_mode = g.GetDrawMode();
    g.SetDrawMode(mode);
    lib::draw_image_alpha_f(g, *image, {x, y}, alpha, src);
    g.SetDrawMode(saved_mode);
}

Tulo::Rect cel_zero(const Tulo::Image& image)
{
    return Tulo::Rect{0, 0, image.GetCelWidth(), image.GetCelHeight()};
}

}  // namespace


FairyRenderer::FairyRenderer(DesktopContext* desktop)
    : BasicGameRenderer(desktop, 0), m_movement(desktop ? desktop->tick_seconds() : 0.01f)
{
    // An absolute moment on the game's play time, not a countdown: with the default bounds, a
    // fairy made at 100 with a random fraction of 0.5 leaves at 125.
    m_disappear_time =
        play_time_of(desktop) + lerp(fairy_disappear_interval_min.value(), fairy_disappear_interval_max.value(),
                                     random_fraction());
    m_plane_index = -20000;

    m_image = lib::get_image(m_images, fairy_image_path);
    // Without its numbers the fairy could never arrive anywhere: it is left out (each missing one
    // is reported below).
    if (!skin_values_exist(corvel::Skin::second_instance(), skin_path,
                           {"speed_average", "num_points", "speed_after_click", "animation_num_rows", "animation_time"}))
        m_image.reset();
    // The frames must exist before picture_cel() is read below; without an image they stay null
    // and the size is (0, 0).
    if (m_image)
        m_frames = std::make_shared<corvel::AnimationRegularData>(
            *m_image, required_skin_int(corvel::Skin::second_instance(), skin_path, "animation_num_rows"));
    const math::Vector2<float> cel = picture_cel();
    m_movement.set_position(outside_screen(cel));

    const math::Rect2<int> field = desktop ? desktop->field_rect() : math::Rect2<int>{};
    // The movement steers the fairy's centre, so the field shrinks by half a cel on each side to
    // keep the whole picture inside: a cel 64 wide in a field from 100 to 700 gives centres from
    // 132 to 668.
    const int half_w = static_cast<int>(cel.x()) / 2;
    const int half_h = static_cast<int>(cel.y()) / 2;
    m_movement.set_area(static_cast<float>(field.left() + half_w), static_cast<float>(field.top() + half_h),
                        static_cast<float>(field.right() - half_w), static_cast<float>(field.bottom() - half_h));
    // A negative point count is raised to 0 first, as the cast to unsigned would turn it into a
    // huge number.
    m_movement.set_speed_and_points(fairy_skin_float("speed_average"),
                                    static_cast<unsigned>(std::max(0, static_cast<int>(fairy_skin_float("num_points")))));

    // When the image was left out the picture gets none, and is_finished() then reports true at
    // once.
    if (m_image) {
        m_picture.set_animation(m_image.get(), m_frames);
        m_picture.set_loop(true);
        m_picture.set_play_time(fairy_skin_float("animation_time"));
        m_picture.play();
    }
    m_light = lib::get_image(m_images, fairy_light_path);

    if (logic::Game* game = desktop ? desktop->game() : nullptr) {
        logic::connect_to_registry(*game, m_client);
        if (m_client.sender())
            m_client.subscribe(logic::GameActionId::on_click, [this](logic::GameAction& action) { on_click(action); });
    }
}

FairyRenderer::~FairyRenderer()
{
    // The handler captures this, so it is disconnected before anything else in the destructor.
    m_client.disconnect_all();
    if (!m_clicked)
        return;
    if (logic::Game* game = m_desktop ? m_desktop->game() : nullptr)
        game->add_tip_charge(fairy_tip_progress_inc.value());
}

math::Vector2<float> FairyRenderer::picture_cel() const
{
    if (!m_frames)
        return {0.0f, 0.0f};
    return {static_cast<float>(m_frames->frame_size().width()), static_cast<float>(m_frames->frame_size().height())};
}

std::pair<int, int> FairyRenderer::picture_size() const
{
    const math::Vector2<float> cel = picture_cel();
    return {static_cast<int>(cel.x()), static_cast<int>(cel.y())};
}

bool FairyRenderer::is_finished() const
{
    return m_movement.is_finished() || !m_picture.image();
}

math::Vector2<float> FairyRenderer::tip_button_centre() const
{
    const math::Rect2<int> r = m_desktop ? m_desktop->tip_button_rect() : math::Rect2<int>{};
    return {static_cast<float>((r.left() + r.right()) / 2), static_cast<float>((r.top() + r.bottom()) / 2)};
}

void FairyRenderer::on_click(logic::GameAction& action)
{
    const auto press = action.data<logic::GameActionId::on_click>();
    const math::Point2<int> mouse = m_desktop ? m_desktop->mouse_position() : math::Point2<int>{};
    const math::Vector2<float> at = m_movement.position();
    const std::int32_t dx = mouse.x() - static_cast<std::int32_t>(at.x());
    const std::int32_t dy = mouse.y() - static_cast<std::int32_t>(at.y());
    // The root is cut to a whole number before the comparison: an offset of (42, 56) gives exactly
    // 70 and misses, while (42, 55) gives 69.2, cut to 69, and catches.
    const auto distance = static_cast<std::int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (distance >= catch_distance) {
        if (m_desktop)
            m_desktop->play_sound("data//sound//game//fairy_miss");
        return;
    }
    m_clicked = true;
    m_movement.set_speed(fairy_skin_float("speed_after_click"));
    m_movement.fly_to(tip_button_centre());
    // Only a catch clears proceed; a miss has returned above and leaves the press as it came.
    if (press)
        press->proceed = false;
    if (m_desktop)
        m_desktop->play_sound("data//sound//game//fairy_kill");
}

void FairyRenderer::update(float dt)
{
    const math::Vector2<float> cel = picture_cel();
    // The has_target() test keeps a fairy already on its way out from drawing a new border point
    // each frame, and one caught late from being turned away from the tip button.
    if (m_disappear_time <= play_time_of(m_desktop) && !m_movement.has_target() && m_picture.image())
        m_movement.fly_to(outside_screen(cel));
    m_movement.update(dt);
    m_picture.advance(dt);
    const math::Vector2<float> at = m_movement.position();
    // The movement holds the centre, the picture its top left corner; the half is cut to whole
    // pixels, as for the roaming area: 65 gives 32.
    m_picture.set_subpixel_position({at.x() - static_cast<float>(static_cast<int>(cel.x()) / 2),
                                     at.y() - static_cast<float>(static_cast<int>(cel.y()) / 2)});
}

int FairyRenderer::alpha() const
{
    if (!m_clicked)
        return 255;
    const math::Vector2<float> d = tip_button_centre() - m_movement.position();
    // Capped at 100 pixels, so the fade only starts that close to the button: 100 or farther gives
    // 255, 40 gives 102, and the centre itself 0.
    const float distance = std::min(d.length(), 100.0f);
    return static_cast<int>(distance * 255.0f / 100.0f);
}

void FairyRenderer::draw(Tulo::Graphics* g)
{
    if (!g)
        return;
    const math::Vector2<float> at = m_movement.position();
    const int a = alpha();
    // A caught fairy still 100 pixels or more away is opaque and takes the ordinary path below.
    if (m_clicked && a != 255) {
        if (m_light)
            draw_faded(*g, m_light.get(), at.x() - static_cast<float>(m_light->GetCelWidth() / 2),
                       at.y() - static_cast<float>(m_light->GetCelHeight() / 2), cel_zero(*m_light), a,
                       Tulo::DrawMode::additive);
        if (m_picture.image()) {
            const math::Point2<float> p = m_picture.subpixel_position();
            draw_faded(*g, m_picture.image(), p.x(), p.y(), m_picture.source_rect(), a, Tulo::DrawMode::normal);
        }
        return;
    }
    if (m_light) {
        const Tulo::DrawMode saved_mode = g->GetDrawMode();
        g->SetDrawMode(Tulo::DrawMode::additive);
        g->DrawImageFloat(m_light.get(), at.x() - static_cast<float>(m_light->GetCelWidth() / 2),
                          at.y() - static_cast<float>(m_light->GetCelHeight() / 2));
        g->SetDrawMode(saved_mode);
    }
    m_picture.draw_if_visible(g);
}

}  // namespace kovra::game::gui
