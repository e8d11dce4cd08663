#pragma once
// One float value moving toward a target with an accelerated movement: it speeds up, keeps
// under a top speed and brakes so as to stop on the target. The mini-games' shift movements
// read only its value and whether it has finished.

#include <string>

namespace kovra::corvel {
class XmlAttributesReader;
}

namespace kovra::minigames {

struct MovementParams {
    float accel_abs = 0.0f;       // units per second squared
    float speed_max_abs = 0.0f;   // units per second
    float back_accel_abs = 0.0f;  // braking, units per second squared

    // key + "/@accel_abs", "/@speed_max_abs", "/@back_accel_abs"; each missing one reads as 0
    // and is reported as "Not exists value for: <key>".
    void read(const corvel::XmlAttributesReader& reader, const std::string& key);
};

class Movement {
public:
    // Starts anew; finished at once when from equals to.
    void start(float from, float to, const MovementParams& params);
    // Advances by dt seconds. The value never passes the target: reaching or passing it puts
    // the value on it and finishes. A movement that cannot move (no acceleration or top speed) finishes at
    // once rather than stay unfinished for ever.
    void update(float dt);

    [[nodiscard]] float value() const { return m_value; }
    [[nodiscard]] bool finished() const { return m_finished; }

private:
    float m_value = 0.0f;
    float m_target = 0.0f;
    float m_speed = 0.0f;  // magnitude, toward the target
    MovementParams m_params;
    bool m_finished = true;
};

}  // namespace kovra::minigames
