/*
 * Draws one level's button as a fading picture with an optional animation on top, and filters
 * mouse events by the state of the fade. The constructor loads two pictures and up to four
 * animations, any of which may be missing. After that, availability sets the direction of the
 * fade, update_alpha moves it, and the drawing and the event handlers read the result. The
 * animation of the current visual state also decides which points belong to the button.
 */
#include "gui/interface/level_button.h"

#include "base/config/config_value.h"
#include "base/log/report.h"
#include "corvel/a3d/animation_render.h"
#include "corvel/a3d/load_animation.h"
#include "corvel/skins/skin.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<bool> level_button_draw_control_rect("debug/@draw_control_rect", false);
const corvel::ConfigValueReadOnly<bool> level_button_debug_out("debug/@debug_out", false);

// Gives null when the file can't be loaded, so a state without an animation keeps an empty slot.
std::shared_ptr<corvel::a3d::AnimationRender> level_button_animation(const std::string& path)
{
    auto animation = corvel::a3d::load_animation(path);
    if (!animation)
        return nullptr;
    auto render = std::make_shared<corvel::a3d::AnimationRender>();
    render->set_animation(std::move(animation));
    return render;
}

void level_button_outline(Tulo::Graphics* g, const corvel::Control& c, Tulo::Color color)
{
    g->SetColor(color);
    g->DrawRect(c.global_position().x(), c.global_position().y(), c.dimensions().width(), c.dimensions().height());
}

}  // namespace

LevelButton::LevelButton(corvel::Control* parent, const std::string& skin_path, std::string level_key,
                         std::string level_id)
    : BasicButton(parent, skin_path), m_level_key(std::move(level_key)), m_level_id(std::move(level_id))
{
    corvel::Skin* skin = corvel::Skin::instance();
    std::string image;
    if (!skin || !skin->try_string_value(skin_path, "image", image))
        report_expectation("skin().value_exist(skin_path, \"image\")");
    const std::string p = "data/Gui/Buttons/Levels/" + image;
    if (skin) {
        m_picture = skin->get_image(p + "-normal");
        m_hover_picture = skin->get_image(p + "-normal-active");
    }
    // The order must match the visual state numbers, because current_animation uses the state
    // directly as the index into the array filled here.
    const char* suffixes[] = {"-normal.a3d", "-active.a3d", "-selected.a3d", "-disabled.a3d"};
    for (std::size_t i = 0; i < m_animations.size(); ++i)
        m_animations[i] = level_button_animation(p + suffixes[i]);
    // A picture or an animation is enough for a state; a report is made only when both are absent,
    // and construction goes on either way.
    if (!m_picture && !m_animations[state_normal])
        report_expectation(("Could not find image and animation: " + p + "-normal").c_str());
    if (!m_hover_picture && !m_animations[state_active])
        report_expectation(("Could not find image and animation: " + p + "-normal-active").c_str());
    set_sound("data/gui/sound/level_button_%state%.ogg");
}

LevelButton::~LevelButton() = default;

void LevelButton::set_available(bool available)
{
    if (available == m_available)
        return;
    m_available = available;
    mark_dirty();
}

// The clamps matter beyond the range: they make the fade end on exactly 255, which on_selected and
// on_activated compare for equality. At dt 0.25 each call adds 63.75, so four calls lead from 0 to
// 255.
void LevelButton::update_alpha(float dt)
{
    m_alpha = m_available ? std::min(m_alpha + 255.0f * dt, 255.0f) : std::max(m_alpha - 255.0f * dt, 0.0f);
}

// The range check keeps a state outside the four slots from indexing past the array; such a state
// counts as having no animation.
corvel::a3d::AnimationRender* LevelButton::current_animation() const
{
    const int state = visual_state();
    return state >= 0 && state < 4 ? m_animations[static_cast<std::size_t>(state)].get() : nullptr;
}

void LevelButton::update(float seconds)
{
    BasicButton::update(seconds);
    if (corvel::a3d::AnimationRender* animation = current_animation())
        animation->advance(seconds);
}

// With an animation, the shape is its visible pixels: the point is made relative to the button and
// the pixel's top eight bits, its alpha, must not be 0. For a button at (100, 50), the point (110,
// 55) tests pixel (10, 5). Without one, the base class decides.
bool LevelButton::contains(const math::Point2i& point) const
{
    corvel::a3d::AnimationRender* animation = current_animation();
    if (!animation)
        return BasicButton::contains(point);
    const math::Point2i at = global_position();
    return (animation->get_pixel({point.x() - at.x(), point.y() - at.y()}) >> 24) > 0;
}

void LevelButton::draw_button(Tulo::Graphics* g)
{
    if (!g)
        return;
    if (level_button_draw_control_rect.value())
        level_button_outline(g, *this, Tulo::Color(255, 255, 255, 255));
    Tulo::Image* picture = is_hovered() ? m_hover_picture.get() : m_picture.get();
    corvel::a3d::AnimationRender* animation = current_animation();
    // The alpha is cut to a whole number, so below 1 the picture is skipped.
    if (static_cast<int>(m_alpha) != 0 && picture && g->GetDestination()) {
        // The control takes the size of the picture being drawn, so its dimensions can change with
        // hovering.
        set_dimensions({picture->GetCelWidth(), picture->GetCelHeight()});
        const math::Point2i at = global_position();
        // Straight into the destination: cut to the clip rectangle and to the image itself.
        Tulo::Rect placed = Tulo::Intersect({at.x(), at.y(), picture->GetCelWidth(), picture->GetCelHeight()}, g->GetClipRect());
        placed = Tulo::Intersect(placed, {0, 0, g->GetDestination()->GetWidth(), g->GetDestination()->GetHeight()});
        // The source rectangle starts as far into the picture as the cut removed. A picture 60
        // wide at x -10, clipped at 0, is placed at 0 with width 50 and read from column 10.
        if (placed.width > 0 && placed.height > 0)
            g->GetDestination()->Blit(picture, placed.x, placed.y,
                                {placed.x - at.x(), placed.y - at.y(), placed.width, placed.height},
                                Tulo::Color(255, 255, 255, static_cast<int>(m_alpha)), Tulo::DrawMode::normal);
        if (animation)
            animation->render(g, 0.0f, 0.0f);
        return;
    }
    if (level_button_debug_out.value() && m_available) {
        set_dimensions({50, 50});
        level_button_outline(g, *this, is_hovered() ? Tulo::Color(255, 0, 0, 255) : Tulo::Color(0, 255, 0, 255));
    }
    // Reached when the picture is missing or faded out; the animation is drawn here whatever the
    // alpha is.
    if (animation)
        animation->render(g, 0.0f, 0.0f);
}

void LevelButton::on_selected()
{
    if (m_available && m_alpha == 255.0f)
        BasicButton::on_selected();
}

// The redraw is requested even when the press is ignored.
void LevelButton::on_activated()
{
    if (m_available && m_alpha == 255.0f)
        BasicButton::on_activated();
    mark_dirty();
}

// Unlike selection, this doesn't wait for the full alpha.
void LevelButton::on_deselected()
{
    if (m_available)
        BasicButton::on_deselected();
}

void LevelButton::on_deactivated()
{
    if (m_available)
        BasicButton::on_deactivated();
    mark_dirty();
}

}  // namespace kovra::game::gui
