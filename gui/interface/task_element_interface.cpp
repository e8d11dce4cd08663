/*
 * Runs one task list entry through its states, one update() per frame. Each update refreshes the
 * picture if needed, advances the state and then moves the entry toward its cell, so the movement
 * goes on in every state. When the panel reports the task done, an effect object is chosen and
 * takes over the drawing; once it finishes, so does the entry. Drawing also depends on m_speed: at
 * zero it uses whole pixels, otherwise fractional positions.
 */
#include "gui/interface/task_element_interface.h"

#include "base/config/config_value.h"
#include "base/properties/property_manager_registry.h"
#include "base/log/report.h"
#include "corvel/controls/text_spot_prop.h"
#include "corvel/look/corvel_property_holder.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/interface/disappearance_by_brush.h"
#include "gui/interface/disappearance_by_cross.h"
#include "gui/interface/skin_attributes_of.h"
#include "gui/lib/alpha_fades.h"
#include "gui/lib/drawing_functions.h"
#include "gui/lib/image_cache.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_visuals_cache.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<bool> task_element_debug_out("debug/@debug_out", false);

std::shared_ptr<Tulo::MemoryImage> task_element_transparent_cell(math::Dimensions2i size)
{
    // Negative sizes count as 0. The clearing matters because only the parts drawn later may be
    // visible in the effect.
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    image->SetSize(std::max(size.width(), 0), std::max(size.height(), 0));
    image->ClearToTransparent();
    return image;
}

}  // namespace

TaskElementInterface::TaskElementInterface(TaskListInterface& panel) : m_panel(panel)
{
    corvel::CorvelPropertyHolder holder("menu/textspotprop_path", true);
    (void)holder.get_value("value", m_panel.skin_key() + "/textspotprops/", nullptr);
}

TaskElementInterface::~TaskElementInterface() = default;

bool TaskElementInterface::text_spot_ready()
{
    // An empty key is the sign that the entry has no skin text; draw() then falls back to the
    // picture.
    const std::string key = m_panel.element_skin_text_key(m_task_index);
    if (key.empty())
        return false;
    // The spot is built once and keeps the task index, font, colour and width of that moment, so
    // the task index must be set before the first call.
    if (!m_text_spot) {
        const std::string spot_path =
            m_panel.skin_key() + "/textspotprops/element" + std::to_string(m_task_index);
        m_text_spot = std::make_shared<corvel::TextSpotProp>(nullptr, spot_path, key, corvel::lang_property_manager_id);
        corvel::TextSpot& spot = *m_text_spot->text_spot();
        spot.set_font(m_panel.elements_font());
        spot.set_color(m_panel.text_elements_color());
        spot.set_dimensions({m_panel.cell_width(), 50});
        spot.set_split_long_words(false);
        spot.set_alignment(1);
    }
    return true;
}

void TaskElementInterface::draw_by_text_spot(Tulo::Graphics& g, math::Point2<int> point)
{
    if (m_text_spot) {
        m_text_spot->text_spot()->set_position(point);
        m_text_spot->text_spot()->draw_if_visible(&g);
    }
    if (task_element_debug_out.value()) {
        corvel::Skin* skin = corvel::Skin::instance();
        if (Tulo::Font* font = skin ? skin->try_font("DebugFont") : nullptr) {
            g.SetFont(font);
            g.SetColor(Tulo::Color(255, 255, 255, 255));
            g.DrawString(u"TaskElementInterface::draw_by_text_spot", m_panel.current_position().x(),
                         m_panel.current_position().y());
        }
    }
}

void TaskElementInterface::refresh_visuals()
{
    // A done entry keeps its last picture, because the disappearance is built from it.
    if (m_panel.is_element_done(*this))
        return;
    const std::u16string title = m_panel.element_text(m_task_index);
    // The panel is asked for new images only when there is none yet or the title has changed, not
    // on every frame.
    if (m_images.image && title == m_cached_title)
        return;
    m_images = m_panel.element_images(m_task_index);
    m_text = title;
    m_cached_title = title;
}

void TaskElementInterface::update(float dt)
{
    refresh_visuals();
    switch (m_state) {
    case appearing:
        m_alpha = std::min(m_alpha + dt * m_panel.appear_alpha_speed(), 255.0f);
        // The exact comparison works because min() caps the value at 255: alpha 250 with speed 500
        // and dt 0.02 would be 260 and becomes 255.
        if (m_alpha == 255.0f)
            m_state = shown;
        // Checked after the fade step, so a task done during the fade-in starts leaving at once,
        // from the opacity reached so far.
        if (m_panel.is_element_done(*this))
            choose_disappearance();
        break;
    case shown:
        if (m_panel.is_element_done(*this))
            choose_disappearance();
        break;
    case disappearing:
        if (m_effect)
            m_effect->update(dt);
        // Without an effect the entry finishes on the first update after it started disappearing,
        // so it cannot get stuck in this state.
        if (!m_effect || m_effect->is_finished())
            m_state = finished;
        break;
    default:
        break;
    }
    slide(dt);
}

// The row follows the elements above in the column; an upward move glides with the joining
// acceleration, braking so that it ends exactly on the cell; a downward one jumps.
void TaskElementInterface::slide(float dt)
{
    // The row is asked for anew each frame, so the target moves as soon as the panel counts fewer
    // entries above this one.
    m_row = m_panel.row_of(*this);
    const float target = static_cast<float>(m_panel.cell_position({m_column, m_row}).y());
    const float y = m_position.y();
    if (y == target) {
        m_speed = 0.0f;
        return;
    }
    // Screen y grows downward, so a larger target means a lower cell. The jump also clears the
    // slide, leaving no speed for a later upward move.
    if (target > y) {
        m_position = {m_position.x(), target};
        m_speed = 0.0f;
        m_slide = {};
        return;
    }
    // Re-aimed every frame: the target moves up again when another element above leaves. The
    // speed carries over.
    m_slide.value = y;
    m_slide.target = target;
    // m_speed is positive upward while the slide works in y, which shrinks on the way up, so the
    // sign is turned here and back below. An m_speed of 120 goes in as -120; the accelerations are
    // negated for the same reason, but the maximum is passed as it is.
    m_slide.speed = -m_speed;
    m_slide.accel = -m_panel.joining_acceleration();
    m_slide.back_accel = -m_panel.joining_back_acceleration();
    m_slide.speed_max = m_panel.joining_speed_max();
    m_slide.finished = false;
    m_slide.update(dt);
    m_position = {m_position.x(), m_slide.value};
    // Zero at the end of the glide is what switches draw() back to whole pixels and to the text
    // spot.
    m_speed = m_slide.finished ? 0.0f : -m_slide.speed;
}

std::shared_ptr<ElementDisappearance> TaskElementInterface::make_brush_disappearance() const
{
    DisappearanceByBrushParams params;
    // A null result means this skin does not set up the brush, and choose_disappearance() goes on
    // to the cross.
    if (!params.read(m_panel.skin_key() + "/DisappearanceByBrushParams"))
        return nullptr;
    const math::Dimensions2i cell = m_panel.element_size(*this);
    // Needs a picture; choose_disappearance() calls this only after checking for one.
    Tulo::Image& picture = *m_images.image;
    // The layers are as large as the cell, not the picture, so the picture is centred inside: a
    // cell 120 wide and a picture 80 wide give left 20.
    const int left = (cell.width() - picture.GetWidth()) / 2;
    const int top = (cell.height() - picture.GetHeight()) / 2;
    auto image = task_element_transparent_cell(cell);
    {
        Tulo::Graphics g(image.get());
        g.DrawImage(&picture, left, top);
    }
    std::shared_ptr<Tulo::MemoryImage> caption;
    if (m_images.second_image) {
        caption = task_element_transparent_cell(cell);
        Tulo::Graphics g(caption.get());
        // The second image's offset counts from the picture's corner, so left and top are added to
        // keep both layers aligned.
        g.DrawImage(m_images.second_image.get(), left + m_images.second_offset.x(), top + m_images.second_offset.y());
    }
    const BrushReplayMaker& make = m_panel.hooks().make_brush_replay;
    DesktopContext* desktop = m_panel.desktop();
    return std::make_shared<DisappearanceByBrush>(image, caption, params, make ? make() : nullptr,
                                                  corvel::sound_levels(desktop ? desktop->app_host() : nullptr));
}

std::shared_ptr<ElementDisappearance> TaskElementInterface::make_cross_disappearance() const
{
    corvel::Skin* common = corvel::Skin::second_instance();
    DisappearanceByCrossParams params;
    if (!common || !params.read(*common, m_panel.skin_key() + "/DisappearanceByCrossParams"))
        return nullptr;
    DisappearanceByCross::Images lines = m_images.lines;
    // When the panel gave no separate lines, the whole picture counts as a single line to cross
    // out.
    if (lines.empty())
        lines.push_back(m_images.image);
    std::shared_ptr<Tulo::Image> cross, instrument;
    // Without a desktop both images stay null and the effect is still created.
    if (DesktopContext* desktop = m_panel.desktop()) {
        lib::ImageCache& images = desktop->obj_visuals_cache().images();
        cross = lib::get_image(images, "data/gui/images/task_element_cross");
        instrument = lib::get_image(images, "data/gui/images/task_element_cross_instrument");
    }
    return std::make_shared<DisappearanceByCross>(m_panel.element_size(*this), std::move(lines), cross, instrument,
                                                  params);
}

// Tries the fade, the brush and the cross in that order and takes the first whose parameters can
// be read, so a skin with several sets gets the earliest. With no picture, or no readable set, the
// effect stays empty and the entry leaves without an animation.
void TaskElementInterface::choose_disappearance()
{
    std::shared_ptr<ElementDisappearance> effect;
    if (m_images.image) {
        DisappearanceByAlphaParams alpha_params;
        corvel::Skin* common = corvel::Skin::second_instance();
        // The fade takes over at m_alpha, so an entry still fading in does not jump to full
        // opacity.
        if (common && alpha_params.read(SkinAttributesOf(*common), m_panel.skin_key() + "/DisappearanceByAlphaParams"))
            effect = std::make_shared<DisappearanceByAlpha>(m_panel.element_snapshot(*this), m_alpha, alpha_params);
        if (!effect)
            effect = make_brush_disappearance();
        if (!effect)
            effect = make_cross_disappearance();
    }
    start_disappearing(std::move(effect));
}

void TaskElementInterface::start_disappearing(std::shared_ptr<ElementDisappearance> effect)
{
    m_state = disappearing;
    m_effect = std::move(effect);
    // Sent after the state and the effect are set, so a listener that looks at the entry finds it
    // already disappearing. The hint image uses this message to drop its picture.
    auto action = logic::GameAction::with<logic::GameActionId::interface_value_2>(
        std::make_shared<logic::GameActionData_Value<int>>(m_task_index));
    m_panel.send(action);
}

void TaskElementInterface::draw(Tulo::Graphics& g)
{
    if (!m_images.image) {
        report_expectation("image");
        return;
    }
    const math::Dimensions2i cell = m_panel.element_size(*this);
    Tulo::Image& picture = *m_images.image;
    const math::Point2<float> c{m_position.x() + static_cast<float>(cell.width() - picture.GetWidth()) * 0.5f,
                                m_position.y() + static_cast<float>(cell.height() - picture.GetHeight()) * 0.5f};
    // Truncated for the resting case: position 10, cell width 101 and picture width 60 give 30.5
    // in c and 30 here. While sliding, c keeps the fraction so the motion stays smooth.
    const math::Point2<int> ci{static_cast<int>(c.x()), static_cast<int>(c.y())};
    const math::Point2<int> top_left{static_cast<int>(m_position.x()), static_cast<int>(m_position.y())};
    switch (m_state) {
    case appearing:
        if (m_speed == 0.0f)
            lib::blit_image_alpha(g, picture, ci, static_cast<int>(m_alpha));
        else
            lib::blit_image_alpha_f(g, picture, c, static_cast<int>(m_alpha));
        break;
    case shown:
        // The order of the conditions matters: the text spot is created only once the entry is
        // shown and at rest. It is drawn from the cell's corner, since its own width is the
        // cell's, while the picture is centred.
        if (m_speed == 0.0f && text_spot_ready())
            draw_by_text_spot(g, top_left);
        else if (m_speed == 0.0f)
            g.DrawImage(&picture, ci.x(), ci.y());
        else
            g.DrawImageFloat(&picture, c.x(), c.y());
        break;
    case disappearing:
        if (!m_effect)
            break;
        // The two calls pick different overloads, whole-pixel at rest and fractional while
        // sliding.
        if (m_speed == 0.0f)
            m_effect->draw(g, top_left);
        else
            m_effect->draw(g, m_position);
        break;
    default:
        break;
    }
}

void TaskElementInterface::draw_instrument(Tulo::Graphics& g)
{
    // No effect exists before the entry starts disappearing, so nothing is drawn until then. The
    // flag tells the effect whether the entry is at rest.
    if (m_effect)
        m_effect->draw_instrument(g, m_position, m_speed == 0.0f);
}

}  // namespace kovra::game::gui
