/*
 * Turns each change of the task list entry under the mouse into a pair of fades. update() compares
 * that entry with m_current_index and calls show(), which moves the old picture into a fade-out
 * and prepares the new one with a fade-in. Both update() and draw() serve the fade-out first and
 * reach the fade-in only once it is gone. A bus message about a leaving entry takes the same route
 * through show(-1).
 */
#include "gui/interface/task_element_hint_image.h"

#include "base/log/report.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "gui/interface/skin_attributes_of.h"
#include "gui/interface/task_element_interface.h"
#include "gui/interface/task_list_interface.h"
#include "gui/view/desktop_context.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/game/game.h"
#include "logic/tasks/task_element_queries.h"

namespace kovra::game::gui {

TaskElementHintImage::TaskElementHintImage(TaskListInterface& panel, const std::string& skin_path) : m_panel(panel)
{
    corvel::Skin* common = corvel::Skin::second_instance();
    // Returning here leaves m_rect empty, which makes enabled() false, so connect() and update()
    // do nothing from then on.
    if (!common || !common->attribute_exist(skin_path, "position"))
        return;
    const math::Point2i position = common->position(skin_path);
    const math::Dimensions2i size = common->dimensions(skin_path);
    m_rect = math::Rect2<int>(position, size);
    core::read_contour_params(m_contour_params, skin_path + "/element_contour_params");
    const SkinAttributesOf skin(*common);
    const bool loaded0 = m_appearance_params.read(skin, skin_path + "/element_appearance_params");
    const bool loaded1 = m_disappearance_params.read(skin, skin_path + "/element_disappearance_params");
    // A failed read is only reported; the rectangle is already set, so the hint stays enabled with
    // whatever the parameters then hold.
    if (!loaded0 || !loaded1)
        report_expectation("loaded0 && loaded1");
}

void TaskElementHintImage::connect()
{
    logic::Game* game = m_panel.game();
    // The sender check makes repeated calls harmless: once connected, a second call cannot
    // subscribe the handler twice.
    if (!enabled() || !game || m_client.sender())
        return;
    logic::connect_to_registry(*game, m_client);
    if (m_client.sender())
        m_client.subscribe(logic::GameActionId::interface_value_2, [this](logic::GameAction& action) {
            const auto data = action.data<logic::GameActionId::interface_value_2>();
            if (!data) {
                report_expectation("data");
                return;
            }
            on_element_disappearing(data->value);
        });
}

void TaskElementHintImage::on_element_disappearing(int task_index)
{
    // A leaving entry other than the one shown must not disturb the current picture.
    if (task_index == m_current_index)
        show(-1);
}

void TaskElementHintImage::update(float dt)
{
    if (!enabled())
        return;
    DesktopContext* desktop = m_panel.desktop();
    if (desktop) {
        const auto element = m_panel.element_at(desktop->mouse_position_f());
        // Runs every frame while no entry is under the mouse. The first call clears the picture
        // and the fade-in, so later calls find nothing to fade out.
        if (!element)
            show(-1);
        else if (element->task_index() != m_current_index)
            show(m_panel.is_element_done(*element) ? -1 : element->task_index());
    }
    if (m_fade_out) {
        m_fade_out->update(dt);
        if (m_fade_out->is_finished())
            m_fade_out.reset();
        // The fade-in is not advanced while the old picture is still leaving, so it starts from
        // its beginning afterwards.
        return;
    }
    if (m_fade_in) {
        m_fade_in->update(dt);
        if (m_fade_in->is_finished())
            m_fade_in.reset();
    }
}

void TaskElementHintImage::show(int index)
{
    m_current_index = index;
    // A fade-out already running is kept. Moving from entry 2 to 5 and on to 7 while 2 still fades
    // leaves 2 as the outgoing picture, drops 5 undrawn and lets 7 fade in next.
    if (!m_fade_out) {
        if (m_fade_in) {
            m_outgoing_image = m_current_image;
            // Starts from the opacity the fade-in has reached, so a picture interrupted at 100
            // fades from 100 and does not flash to 255.
            m_fade_out = std::make_shared<DisappearanceByAlpha>(m_outgoing_image, m_fade_in->alpha(),
                                                                m_disappearance_params);
        } else if (m_current_image) {
            m_outgoing_image = m_current_image;
            m_fade_out = std::make_shared<DisappearanceByAlpha>(m_outgoing_image, 255.0f, m_disappearance_params);
        }
    }
    if (index < 0) {
        m_current_index = -1;
        m_current_image.reset();
        m_fade_in.reset();
        return;
    }
    // The index stays set even if no picture comes back, so update() does not ask again while the
    // mouse rests on the same entry.
    m_current_image = element_picture(index);
    if (m_current_image)
        m_fade_in = std::make_shared<AppearanceByAlpha>(m_current_image, 0.0f, m_appearance_params);
    else
        m_fade_in.reset();  // a fade-in of the previous picture would have nothing to place it by
}

std::shared_ptr<Tulo::Image> TaskElementHintImage::element_picture(int index) const
{
    const auto list = m_panel.elements_task_list().lock();
    if (!list) {
        report_expectation("!m_task_list_interface.elements_task_list().expired()");
        return nullptr;
    }
    logic::Game* game = m_panel.game();
    if (!game)
        return nullptr;
    const BasicStrDup<char> presentation =
        logic::presentation_for_task_element(*game, *list, static_cast<std::uint32_t>(index));
    if (presentation.empty()) {
        report_expectation("!presentation_id.empty()");
        return nullptr;
    }
    const auto& make = m_panel.hooks().make_obj_picture;
    return make ? make(presentation, m_rect.size(), m_contour_params) : nullptr;
}

math::Point2<int> TaskElementHintImage::picture_point(const Tulo::Image& image) const
{
    // Centres the picture in the rectangle: left 10, width 100 and a picture 60 wide give x = 10 +
    // 40 / 2 = 30. A picture 120 wide gives 0 and overhangs both sides by 10.
    return {m_rect.left() + (m_rect.width() - image.GetWidth()) / 2,
            m_rect.top() + (m_rect.height() - image.GetHeight()) / 2};
}

void TaskElementHintImage::draw(Tulo::Graphics& g)
{
    if (m_fade_out) {
        if (m_outgoing_image)
            m_fade_out->draw(g, picture_point(*m_outgoing_image));
    } else if (m_fade_in) {
        if (m_current_image)
            m_fade_in->draw(g, picture_point(*m_current_image));
    } else if (m_current_image) {
        const math::Point2<int> at = picture_point(*m_current_image);
        g.DrawImage(m_current_image.get(), at.x(), at.y());
    }
}

void TaskElementHintImage::reset()
{
    m_outgoing_image.reset();
    m_current_image.reset();
    m_fade_out.reset();
    m_fade_in.reset();
    // With no current entry, the one under the mouse counts as new at the next update() and fades
    // in again. The bus subscription is left in place.
    m_current_index = -1;
}

}  // namespace kovra::game::gui
