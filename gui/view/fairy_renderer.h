#pragma once
// The hint fairy: it enters at an edge of the screen, wanders over the free field and leaves when
// its time is up. A press within 70 pixels catches it: it flies into the tip button, fading on the
// way, and at its end adds a share of a charge to the tip meter.

#include "gui/view/basic_renderer.h"

#include "corvel/controls/animation_spot.h"
#include "gui/field/smooth_movement.h"
#include "gui/lib/image_cache.h"
#include "logic/actions/game_packet_client.h"
#include "corvel/corvel_fwd.h"

#include <memory>
#include <utility>

namespace kovra::game::gui {

class FairyRenderer : public BasicGameRenderer {
public:
    static constexpr const char* skin_path = "menu/game/fairy";
    static constexpr int catch_distance = 70;

    explicit FairyRenderer(DesktopContext* desktop);
    // A caught fairy charges the tip meter here, also when the level ends early.
    ~FairyRenderer() override;

    [[nodiscard]] bool is_finished() const override;
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    // The fairy's centre in screen pixels; valid while the renderer lives.
    [[nodiscard]] const math::Vector2<float>* position() const { return m_movement.position_ptr(); }
    // Cel width and height of the fairy image; (0, 0) without it.
    [[nodiscard]] std::pair<int, int> picture_size() const;
    [[nodiscard]] bool clicked() const { return m_clicked; }
    [[nodiscard]] float disappear_time() const { return m_disappear_time; }
    [[nodiscard]] const SmoothMovement& movement() const { return m_movement; }
    // The opacity at which a caught fairy is drawn now (255 while not caught).
    [[nodiscard]] int alpha() const;
    // The light drawn around the fairy; null when its picture did not load.
    [[nodiscard]] const std::shared_ptr<Tulo::Image>& fairy_light_image() const { return m_light; }

    // `on_click`, a press on the field: a catch takes the press from the game.
    void on_click(logic::GameAction& action);

private:
    [[nodiscard]] math::Vector2<float> tip_button_centre() const;
    [[nodiscard]] math::Vector2<float> picture_cel() const;

    logic::GamePacketClient m_client;
    lib::ImageCache m_images;
    std::shared_ptr<Tulo::Image> m_image;
    std::shared_ptr<corvel::AnimationData> m_frames;
    SmoothMovement m_movement;
    corvel::AnimationSpot m_picture;
    float m_disappear_time = 0.0f;
    std::shared_ptr<Tulo::Image> m_light;
    bool m_clicked = false;
};

}  // namespace kovra::game::gui
