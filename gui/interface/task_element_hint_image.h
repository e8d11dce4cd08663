#pragma once
// The picture, with an outline, of the object whose task list entry lies under the mouse, shown
// in a fixed rectangle of the panel: pointing at an entry fades its picture in; moving to another
// entry fades the old picture out first; pointing at nothing or at a done entry fades it out.
// Disabled for the level when the common skin gives it no position.

#include "base/math/rect2.h"
#include "core/skin/contour.h"
#include "gui/lib/alpha_fades.h"
#include "logic/actions/game_packet_client.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

class TaskListInterface;

class TaskElementHintImage {
public:
    // skin_path: the panel's skin key followed by "/element_hint_image" (common skin).
    TaskElementHintImage(TaskListInterface& panel, const std::string& skin_path);

    void update(float dt);
    void draw(Tulo::Graphics& g);
    void reset();
    // Action `interface_value_2`: the entry of that task index started leaving.
    void on_element_disappearing(int task_index);

    [[nodiscard]] math::Rect2<int> rect() const { return m_rect; }
    [[nodiscard]] int current_index() const { return m_current_index; }
    [[nodiscard]] const std::shared_ptr<Tulo::Image>& current_image() const { return m_current_image; }
    [[nodiscard]] const std::shared_ptr<Tulo::Image>& outgoing_image() const { return m_outgoing_image; }
    [[nodiscard]] const std::shared_ptr<AppearanceByAlpha>& fade_in() const { return m_fade_in; }
    [[nodiscard]] const std::shared_ptr<DisappearanceByAlpha>& fade_out() const { return m_fade_out; }
    [[nodiscard]] bool enabled() const { return m_rect.width() > 0 && m_rect.height() > 0; }
    // Connects to the game's bus for action `interface_value_2` once there is one; the panel calls it.
    void connect();

private:
    void show(int index);
    [[nodiscard]] std::shared_ptr<Tulo::Image> element_picture(int index) const;
    [[nodiscard]] math::Point2<int> picture_point(const Tulo::Image& image) const;

    TaskListInterface& m_panel;
    logic::GamePacketClient m_client;
    math::Rect2<int> m_rect;
    core::ContourParams m_contour_params;
    AppearanceByAlphaParams m_appearance_params;
    DisappearanceByAlphaParams m_disappearance_params;
    std::shared_ptr<Tulo::Image> m_outgoing_image;
    std::shared_ptr<Tulo::Image> m_current_image;
    int m_current_index = -1;
    std::shared_ptr<DisappearanceByAlpha> m_fade_out;
    std::shared_ptr<AppearanceByAlpha> m_fade_in;
};

}  // namespace kovra::game::gui
