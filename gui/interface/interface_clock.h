#pragma once
// The clock of the in-game interface: it shows the player's total play time, catching up with
// a jump at a limited pace and following a drop at once, as hours, minutes and seconds.

#include <string>

namespace kovra::game::gui {

class InterfaceClock {
public:
    // total: the play time in seconds; dt: the frame's seconds; speed_max: how many times real
    // time the shown value may run to catch up.
    void update(float total, float dt, float speed_max);
    [[nodiscard]] float displayed() const { return m_displayed; }
    [[nodiscard]] std::string text() const;

private:
    float m_displayed = -1.0f;  // nothing shown yet: the first update takes the total
};

// Whole seconds as "H:MM:SS": hours not wrapped, each field below 10 led by "0".
[[nodiscard]] std::string format_clock(float seconds);

// The skin's score text with "%value%" replaced by the score; a failed mission shows 0.
[[nodiscard]] std::u16string score_text(const std::u16string& skin_text, int score, bool mission_failed);

}  // namespace kovra::game::gui
