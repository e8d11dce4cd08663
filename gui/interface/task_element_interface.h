#pragma once
// One entry of the task list panel: it fades in, stays, glides up when entries above it in its
// column leave, and once its task is done plays the disappearance the panel's skin chooses (a
// fade of its snapshot, a brush, or a cross through its lines), then finishes and the panel
// erases it.

#include "base/math/point2.h"
#include "gui/interface/task_list_interface.h"
#include "base/math/movement.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {

class ElementDisappearance;

class TaskElementInterface {
public:
    enum State { appearing = 0, shown = 1, disappearing = 2, finished = 3 };

    // Tells the layout editor where the entries' title spots live ("menu/textspotprop_path").
    explicit TaskElementInterface(TaskListInterface& panel);
    ~TaskElementInterface();
    TaskElementInterface(const TaskElementInterface&) = delete;
    TaskElementInterface& operator=(const TaskElementInterface&) = delete;

    // Once a frame: refreshes the visuals, advances the state, slides toward the element's cell.
    void update(float dt);
    void draw(Tulo::Graphics& g);
    // The effect's tool image, in the panel's last pass.
    void draw_instrument(Tulo::Graphics& g);
    // State 2 with the effect (which may be empty); action `interface_value_2` tells the task index.
    void start_disappearing(std::shared_ptr<ElementDisappearance> effect);
    // The title through its editable text spot at the point; nothing before the spot exists.
    void draw_by_text_spot(Tulo::Graphics& g, math::Point2<int> point);
    // The title's text spot, made on first use; false for an element without a skin text.
    [[nodiscard]] bool text_spot_ready();
    [[nodiscard]] const std::shared_ptr<corvel::TextSpotProp>& text_spot() const { return m_text_spot; }

    [[nodiscard]] math::Point2<float> position() const { return m_position; }
    void set_position(math::Point2<float> position) { m_position = position; }
    [[nodiscard]] int column() const { return m_column; }
    [[nodiscard]] int row() const { return m_row; }
    void set_cell(int column, int row)
    {
        m_column = column;
        m_row = row;
    }
    [[nodiscard]] int task_index() const { return m_task_index; }
    void set_task_index(int index) { m_task_index = index; }
    [[nodiscard]] int state() const { return m_state; }
    [[nodiscard]] float alpha() const { return m_alpha; }
    void set_alpha(float alpha) { m_alpha = alpha; }
    // Pixels per second of the upward slide; 0 at rest.
    [[nodiscard]] float speed() const { return m_speed; }
    [[nodiscard]] const std::u16string& text() const { return m_text; }
    void set_text(std::u16string text) { m_text = std::move(text); }
    [[nodiscard]] const std::shared_ptr<Tulo::Image>& image() const { return m_images.image; }
    void set_images(const ElementImages& images) { m_images = images; }
    [[nodiscard]] const std::shared_ptr<ElementDisappearance>& effect() const { return m_effect; }

private:
    void refresh_visuals();
    void choose_disappearance();
    void slide(float dt);
    [[nodiscard]] std::shared_ptr<ElementDisappearance> make_brush_disappearance() const;
    [[nodiscard]] std::shared_ptr<ElementDisappearance> make_cross_disappearance() const;

    TaskListInterface& m_panel;
    int m_column = 0;
    int m_row = 0;
    int m_state = appearing;
    ElementImages m_images;
    std::u16string m_text;
    std::u16string m_cached_title;
    int m_task_index = 0;
    math::Point2<float> m_position;
    float m_alpha = 0.0f;
    float m_speed = 0.0f;
    lib::Movement m_slide;
    std::shared_ptr<ElementDisappearance> m_effect;
    std::shared_ptr<corvel::TextSpotProp> m_text_spot;
};

}  // namespace kovra::game::gui
