#pragma once
// The transition at the end of a hidden-object level: a picture of the finished scene, the
// in-game interface sliding away to the left, then the picture shrinking into a box on a
// background (a map or a page) under a caption naming the level; at the end the owner is called
// back. What it needs of the play desktop comes through ScalingGameSource.

#include "gui/session/game_basic_screen.h"

#include "base/math/movement.h"
#include "corvel/controls/text_spot.h"
#include "framework/image/rect.h"
#include "gui/lib/image_cache.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kovra::game::gui {

// The play desktop's side: pictures of the scene and of the interface, and the level's id.
class ScalingGameSource {
public:
    virtual ~ScalingGameSource() = default;
    // The game world without the interface, at the desktop's size.
    [[nodiscard]] virtual std::shared_ptr<Tulo::MemoryImage> make_screenshot() = 0;
    // The in-game interface drawn into an image of its size; null without one.
    [[nodiscard]] virtual std::shared_ptr<Tulo::Image> interface_picture() = 0;
    [[nodiscard]] virtual std::string level_id() const = 0;
};

// One frame of the shrinking picture: its scale and the position of the scaled-about-centre
// drawing, for a picture of size (w, h), the box and the movement's value m in [0, 1]. Nothing
// for an empty box.
struct ScalingFrame {
    float scale = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
};
[[nodiscard]] std::optional<ScalingFrame> scaling_frame(int w, int h, const Tulo::Rect& box, float m);

class ScalingGameScreen : public BasicScreen {
public:
    static constexpr const char* skin_path = "menu/ScalingGameScreen";
    enum State { state_interface = 0, state_scaling = 1, state_complete = 2 };

    // The source is asked for its pictures now and not kept.
    ScalingGameScreen(ScreenSystem* system, ScalingGameSource& source, const std::function<void()>& end_callback);
    ~ScalingGameScreen() override;

    void start_scaling();
    void complete();
    // The common skin's "poping_type" at the screen's path is "poping_by_click".
    [[nodiscard]] static bool poping_by_click();

    void on_activated() override;
    void on_calculate() override;
    void on_back() override;
    void on_forward() override;
    void on_select_press() override;
    void on_screen_control_draw(Tulo::Graphics* g) override;

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const Tulo::Rect& box() const { return m_box; }
    [[nodiscard]] const ScalingFrame& frame() const { return m_frame; }
    [[nodiscard]] float interface_x() const { return m_interface_x; }
    [[nodiscard]] bool is_covered() const { return m_covered; }
    [[nodiscard]] const corvel::TextSpot& level_caption() const { return m_level_caption; }
    [[nodiscard]] const corvel::TextSpot& second_caption() const { return m_second_caption; }

private:
    [[nodiscard]] float tick_seconds() const;

    lib::ImageCache m_images;
    std::function<void()> m_end_callback;
    State m_state = state_interface;
    std::shared_ptr<Tulo::Image> m_background;
    corvel::TextSpot m_level_caption;
    corvel::TextSpot m_second_caption;
    std::shared_ptr<Tulo::MemoryImage> m_snapshot;
    Tulo::Rect m_box;
    lib::Movement m_scaling;
    ScalingFrame m_frame;
    std::shared_ptr<Tulo::Image> m_interface;
    float m_interface_x = 0.0f;
    float m_interface_y = 0.0f;
    lib::Movement m_interface_movement;
    bool m_covered = false;
};

}  // namespace kovra::game::gui
