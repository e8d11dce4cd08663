#pragma once
// A few lines of text that float upwards and fade out over three seconds: score pop-ups and the
// desktop's short notices.

#include "gui/view/basic_renderer.h"

#include "base/math/point2.h"
#include "framework/image/color.h"
#include "logic/actions/game_packet_client.h"
#include "framework/framework_fwd.h"

#include <string>
#include <vector>

namespace kovra::game::gui {

class TextRenderer : public BasicGameRenderer {
public:
    static constexpr float life_time = 3.0f;
    static constexpr float alpha_speed = -85.0f;           // per second: 0 at the end of the life
    static constexpr math::Point2<float> drift{0.0f, -15.0f};  // per second, upwards

    // x centres every line; y is the baseline position of the last line. The font is not owned.
    TextRenderer(DesktopContext* desktop, std::vector<std::u16string> lines, math::Point2<float> position,
                 Tulo::Font* font, const Tulo::Color& colour);

    // While false the text counts as a running effect: the level waits for it to fade.
    void set_ignore_effects_query(bool ignore) { m_ignore_effects_query = ignore; }

    [[nodiscard]] bool is_finished() const override { return m_life <= 0.0f; }
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    [[nodiscard]] math::Point2<float> position() const { return m_position; }
    [[nodiscard]] float alpha() const { return m_alpha; }
    [[nodiscard]] const std::vector<std::u16string>& lines() const { return m_lines; }

private:
    logic::GamePacketClient m_client;
    bool m_ignore_effects_query = true;
    std::vector<std::u16string> m_lines;
    math::Point2<float> m_position;
    float m_life = life_time;
    Tulo::Color m_colour;
    Tulo::Font* m_font = nullptr;
    float m_alpha = 255.0f;
};

}  // namespace kovra::game::gui
