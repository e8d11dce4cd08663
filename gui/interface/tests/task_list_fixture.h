/*
 * Sets up what a task list panel needs and records what it sends. The constructor makes the skins,
 * publishes the common attributes and subscribes to the two actions on the game's bus. A test then
 * installs a list, which puts it into the running game, makes the panel with the fixture's hooks
 * or its own, and moves time on with updates. Presses end up in one vector and the indices of
 * leaving tasks in another, in the order they were sent.
 */
#pragma once
// A task list panel over a started game for the tests: its own skins (a 2 x 3 grid of 100 x 20
// cells 5 apart at (10, 20)), texts laid out as boxes 4 pixels wide per character and 10 high,
// task lists whose elements the test can cross off, and the actions `interface_value_1` and `interface_value_2` recorded.

#include "gui/interface/task_element_interface.h"
#include "gui/interface/task_list_interface.h"
#include "gui/interface/skin_attributes_of.h"
#include "gui/view/tests/effects_desktop.h"

#include "core/skin/skin_attributes.h"
#include "corvel/testing/skin_fixture.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/testing/test_images.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/game/game.h"
#include "logic/tasks/tasks_list_differences.h"
#include "logic/tasks/tasks_list_groups.h"
#include "logic/tasks/tasks_list_images.h"
#include "logic/tasks/tasks_list_pairs.h"
#include "logic/tasks/tasks_list_titles.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::testing {

// A list kind whose elements the test crosses off as a taken object would.
template <class List>
class Takeable final : public List {
public:
    using List::List;
    // The explicit this-> is needed because the base is a template parameter, so the name can only
    // be looked up once the base is known.
    void take(std::uint32_t index) { (void)this->cross_off(index); }
};

// One line of boxes, 4 pixels per character, 10 high.
class BoxLine final : public lib::LaidOutText {
public:
    BoxLine(const std::u16string& text, const lib::TextLook& look) : m_text(text), m_color(look.color) {}
    // "Cup" measures 12 by 10. An empty text has no lines and no width but keeps the height of 10.
    math::Dimensions2<int> extent() const override { return {static_cast<int>(m_text.size()) * 4, 10}; }
    int lines_count() const override { return m_text.empty() ? 0 : 1; }
    std::u16string line_text(int i) const override { return i == 0 ? m_text : u""; }
    math::Point2<int> line_offset(int) const override { return {}; }
    void draw(Tulo::Graphics& g) const override
    {
        g.SetColor(m_color);
        // Each box is 3 wide in a step of 4, which leaves a one-pixel gap between characters.
        for (std::size_t c = 0; c < m_text.size(); ++c)
            g.FillRect(static_cast<int>(c) * 4, 0, 3, 10);
    }

private:
    std::u16string m_text;
    Tulo::Color m_color;
};

inline const std::string task_list_key = "menu/game/interface/tasks_list";

class TaskListFixture {
public:
    // The arguments are pasted into the skin text: common_extra as further elements of the common
    // task list, ly_type as the way row heights are chosen ("const" or "fit"), and image_ly as the
    // row height for picture lists.
    explicit TaskListFixture(const std::string& common_extra = "", const std::string& ly_type = "const",
                             const std::string& image_ly = "30")
    {
        // The width of 200 over two columns gives cells 100 wide. Text rows start at y 20, 45 and
        // 70. At 510 alpha per second an element appears fully in half a second.
        skins.make_skin("<menu><game><interface><tasks_list position=\"10;20\" dimensions=\"200;100\" rows_num=\"3\" "
                        "cols_num=\"2\" element_ly_type=\"" + ly_type + "\" element_text_ly=\"20\" "
                        "element_image_ly=\"" + image_ly + "\" elements_interval_y=\"5\" appear_alpha_speed=\"510\" "
                        "title_color=\"255;255;255\" text_elements_color=\"255;255;0\">"
                        "<joining acceleration=\"400\" speed_max=\"200\" back_acceleration=\"400\"/>"
                        "</tasks_list></interface></game></menu>",
                        "<menu><objs><t_cup>Cup</t_cup><t_two>Two words</t_two></objs></menu>");
        skins.make_common_skin("<menu><game><interface><tasks_list>"
                               "<contour_params color=\"0;0;0\" width=\"2\" alpha0=\"255\" alpha1=\"0\"/>"
                               "<on_change_task_list><DisappearanceByAlphaParams alpha_dst=\"0\" alpha_speed=\"510\"/>"
                               "</on_change_task_list>" + common_extra +
                               "</tasks_list></interface></game></menu>");
        // The attributes are read from the skin made just above, so this must follow it. Only a
        // raw pointer is published; the fixture keeps the ownership.
        common = std::make_unique<SkinAttributesOf>(*corvel::Skin::second_instance());
        core::set_common_skin_attributes(common.get());
        // The handlers write to this fixture's vectors through the captured pointer, so the
        // fixture must stay at one address while the bus can call them.
        desktop.started.bus.subscribe(logic::GameActionId::interface_value_1, [this](logic::GameAction& action) {
            if (auto data = action.data<logic::GameActionId::interface_value_1>())
                pressed.push_back(data->value);
        });
        desktop.started.bus.subscribe(logic::GameActionId::interface_value_2, [this](logic::GameAction& action) {
            if (auto data = action.data<logic::GameActionId::interface_value_2>())
                leaving.push_back(data->value);
        });
    }
    // Withdraws the published pointer before the members, and with them the attributes it points
    // to, are destroyed.
    ~TaskListFixture() { core::set_common_skin_attributes(nullptr); }

    // Returns a new set on each call, so a test can replace a single hook and pass the result to a
    // panel of its own.
    TaskListHooks hooks()
    {
        TaskListHooks h;
        h.layout_text = [](const std::u16string& text, const lib::TextLook& look) {
            return std::make_shared<BoxLine>(text, look);
        };
        // The picture is 40 by 30 whatever box is asked for, and the second image is left unset.
        h.build_object_picture = [](const logic::TasksListImages::ImageItem&, logic::ImageType, math::Dimensions2i,
                                    const core::ContourParams&) {
            ElementImages record;
            record.image = kovra::testing::solid_image(40, 30, 0xFF00FF00u);
            return record;
        };
        return h;
    }
    TaskListInterface& make_panel()
    {
        panel = std::make_unique<TaskListInterface>(&desktop, task_list_key, hooks());
        return *panel;
    }
    template <class List>
    std::shared_ptr<List> install(std::shared_ptr<List> list)
    {
        // Asks for as many tasks on display as the list holds. The panel may have fewer cells:
        // seven titles meet a grid of six.
        list->set_output_group_0_required_size(list->size());
        desktop.started.game.set_tasks_list(list);
        return list;
    }
    static std::shared_ptr<Takeable<logic::TasksListTitles>> titles(int n)
    {
        auto list = std::make_shared<Takeable<logic::TasksListTitles>>();
        // The keys t0, t1 and so on have no text in the skin, so such an element shows its full
        // key, as in "menu/objs/t0".
        for (int i = 0; i < n; ++i)
            list->add_title("t" + std::to_string(i));
        return list;
    }
    // Updates the panel until no element moves or fades, at most the given number of steps.
    void settle(float dt = 0.02f, int steps = 500)
    {
        // The full number of steps is run, so the time that passes is dt * steps: 10 s by default,
        // and 0.5 s for (0.25, 2), just enough for an element to appear.
        for (int i = 0; i < steps; ++i)
            panel->update(dt);
    }
    [[nodiscard]] std::vector<std::shared_ptr<TaskElementInterface>> elements() const
    {
        // Copies the shared pointers, so a test can hold an element and look at it after later
        // updates.
        return {panel->elements().begin(), panel->elements().end()};
    }

    corvel::testing::SkinFixture skins;
    std::unique_ptr<SkinAttributesOf> common;
    EffectsDesktop desktop;
    // Declared after the desktop, so it is destroyed before the desktop whose address it was
    // given.
    std::unique_ptr<TaskListInterface> panel;
    std::vector<int> pressed;
    std::vector<int> leaving;
};

}  // namespace kovra::game::gui::testing
