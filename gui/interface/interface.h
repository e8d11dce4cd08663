#pragma once
// The head-up display of a hidden-object level: the menu, campaign, restart, tip and
// window-close buttons, the clock, the score, the tip charge, the background (and the frame of
// the differences mode), the area flying coins aim at, and the panels it hands to the desktop
// once the game is prepared. The desktop builds one and keeps it for its whole life.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace kovra::corvel {
class ImageTextPushButton;
}  // namespace kovra::corvel

namespace kovra::game::gui {

class BasicGameRenderer;
class BonusTaskInterface;
class Ghost;
class GameTipButton;
class InterfaceDesktop;
class TaskListInterface;

class Interface {
public:
    using Corners = std::array<math::Point2<float>, 4>;

    // Reads the skin under "menu/game/interface"; the buttons become children of the desktop's
    // interface control. The desktop is not owned and outlives the interface.
    explicit Interface(InterfaceDesktop* desktop);
    virtual ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    void set_on_menu(std::function<void()> callback);
    void set_on_campaign(std::function<void()> callback);

    // Subscribes to the game actions of the registry, or, without one, of the registry the game
    // reaches once it runs (draw tries that until it succeeds). The play screen connects it
    // before the level starts, so that it hears the level's first task list. True once
    // subscribed.
    bool connect(logic::GamePacketSender* sender = nullptr);
    // Once a frame; dt in seconds. level_dt: the level's time since the last frame, which is
    // more than dt where frames were skipped; the clock keeps pace with it.
    void draw(Tulo::Graphics& g, float dt, float level_dt = 0.0f);
    // Once an update step of the play screen, dt in seconds: the ghost meter takes a ghost for
    // each foul the player has left and lets them drift. It runs with the steps rather than the
    // drawing (which a demo's replay does at other times), since the ghosts draw from the game's
    // one random sequence, which a replay must meet at the same steps.
    void update_ghost_meter(float dt);
    [[nodiscard]] bool draw_enabled() const;
    [[nodiscard]] bool is_shown() const;
    void hide_buttons();
    // A new image with the interface, its panels and its buttons painted in.
    [[nodiscard]] std::shared_ptr<Tulo::MemoryImage> capture();
    // The newest ghost of the ghost meter, taken out of it to be released over the field; null
    // (reported) when the meter holds none. The meter grows to the player's ghost count as it
    // is drawn.
    [[nodiscard]] std::shared_ptr<Ghost> take_ghost();
    [[nodiscard]] std::size_t ghosts_held() const;

    // The point lies on a pixel of the background with alpha above 0.
    [[nodiscard]] bool hit_test(math::Point2i point) const;
    [[nodiscard]] math::Rect2<int> background_rect() const;
    [[nodiscard]] math::Rect2<int> fouls_rect() const;
    [[nodiscard]] math::Rect2<int> task_list_rect() const;
    [[nodiscard]] math::Rect2<int> tip_button_rect() const;
    [[nodiscard]] math::Rect2<int> time_rect() const;
    [[nodiscard]] math::Rect2<int> score_rect() const;
    [[nodiscard]] math::Rect2<int> bonus_task_rect() const;
    [[nodiscard]] bool bonus_task_waiting() const;
    [[nodiscard]] const Corners& coins_area() const;
    [[nodiscard]] TaskListInterface* task_list_interface() const;
    [[nodiscard]] GameTipButton* tip_button() const;
    [[nodiscard]] int task_elements_count() const;
    [[nodiscard]] int task_element_alpha(int n) const;
    void reset_task_panels();

    [[nodiscard]] BonusTaskInterface* bonus_task() const;
    [[nodiscard]] float displayed_time() const;
    // The texts of the clock and the score as last drawn.
    [[nodiscard]] std::u16string time_text() const;
    [[nodiscard]] std::u16string score_text() const;
    [[nodiscard]] corvel::ImageTextPushButton* button(int index) const;
    enum ButtonIndex : int { menu_button = 0, campaign_button, restart_button, tip_button_index, close_button };

    // What the buttons and game actions run (public for the desktop's shortcuts and the tests).
    void on_menu_button();
    void on_campaign_button();
    void on_restart_button();
    void on_tip_button();
    void on_close_button();

private:
    void draw_ghost_meter(Tulo::Graphics& g);

    class Impl_;
    std::unique_ptr<Impl_> m;
};

}  // namespace kovra::game::gui
