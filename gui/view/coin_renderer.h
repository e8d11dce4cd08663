#pragma once
// A coin that flies from the cursor to the interface's coins area on a bent path, speeding up and
// shedding stars; on arrival its amount is credited, a pop-up text and a burst show where it landed.

#include "gui/view/basic_renderer.h"
#include "gui/view/effect_renderer.h"

#include "corvel/controls/animation_spot.h"
#include "logic/actions/game_packet_client.h"
#include "logic/geometry/interpolators_manager.h"

#include <memory>
#include <set>

namespace kovra::game::gui {

class TextRenderer;

class CoinRenderer : public BasicGameRenderer {
public:
    static constexpr const char* skin_path = "menu/game/CoinRenderer";

    CoinRenderer(DesktopContext* desktop, std::int32_t count);
    // Credits what it still carries; an arrived coin also shows its pop-up and burst.
    ~CoinRenderer() override;

    [[nodiscard]] bool is_finished() const override;
    void draw(Tulo::Graphics* g) override;
    // The stars lie under the coin.
    void draw_under(Tulo::Graphics* g) override { m_stars.draw(g); }
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    [[nodiscard]] std::int32_t count() const { return m_count; }
    [[nodiscard]] const logic::InterpolatorsManager& path() const { return m_path; }
    [[nodiscard]] const EffectRenderer& stars() const { return m_stars; }

private:
    void credit();
    void emit_star();

    logic::GamePacketClient m_client;
    logic::InterpolatorsManager m_path;
    corvel::AnimationSpot m_picture;
    std::shared_ptr<Tulo::Image> m_image;
    math::Point2<float> m_half_cel;
    std::int32_t m_count = 0;
    float m_initial_speed = 0.0f;
    float m_speed = 0.0f;
    float m_acceleration = 0.0f;
    EffectRenderer m_stars;
    std::multiset<float> m_star_times;
};

// The text "+value!" (or the skin's "menu/game/pop_up_score" with %score%) floating up at point;
// null for a value of 0, which earns nothing to show.
[[nodiscard]] std::shared_ptr<TextRenderer> make_pop_up_score(DesktopContext* desktop, std::int32_t value,
                                                              math::Point2<float> point);

}  // namespace kovra::game::gui
