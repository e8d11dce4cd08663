#pragma once
// A purse at the cursor that empties itself while coins fly out of it one by one, each carrying its
// share of the prize; a prize that arrives while it lives refills it.

#include "gui/view/basic_renderer.h"

#include "corvel/controls/animation_spot.h"
#include "logic/actions/game_packet_client.h"

#include <memory>
#include <vector>

namespace kovra::game::gui {

class PurseRenderer : public BasicGameRenderer {
public:
    static constexpr const char* skin_path = "menu/game/PurseRenderer";

    PurseRenderer(DesktopContext* desktop, std::uint32_t amount);
    // Credits the amount no coin has taken yet.
    ~PurseRenderer() override;

    // The desktop makes purses only while the common skin enables them.
    [[nodiscard]] static bool is_enabled();

    [[nodiscard]] bool is_finished() const override { return m_fill == 0.0f; }
    void draw(Tulo::Graphics* g) override { m_spot.draw_if_visible(g); }
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    // Refills the purse: a fresh set of coins shares what is left plus n.
    void add_coins(std::uint32_t n);

    [[nodiscard]] float fill() const { return m_fill; }
    [[nodiscard]] std::uint32_t coins_left() const { return m_coins_left; }
    [[nodiscard]] std::uint32_t amount_left() const { return m_amount_left; }
    [[nodiscard]] const std::vector<float>& thresholds() const { return m_thresholds; }

private:
    void on_prize(logic::GameAction& action);
    void credit();

    logic::GamePacketClient m_client;
    corvel::AnimationSpot m_spot;
    std::shared_ptr<Tulo::Image> m_image;
    float m_fill = 0.0f;
    std::vector<float> m_thresholds;
    std::uint32_t m_coins_left = 0;
    std::uint32_t m_amount_left = 0;
    std::uint32_t m_prize_counter = 0;
};

// "coins_all" fill levels, threshold i drawn in [(i + 0.25) / n, (i + 0.75) / n].
[[nodiscard]] std::vector<float> purse_thresholds(std::uint32_t coins_all);

}  // namespace kovra::game::gui
