#pragma once
// Plays one movement: builds a position, an angle and an alpha curve from a MovementData
// (each starting and ending with zero velocity), keeps a clock and holds the values last
// evaluated. A curve without keys drives nothing: its value keeps its previous content.

#include "base/math/vector2.h"
#include "logic/geometry/movement_data.h"
#include "logic/geometry/time_span.h"
#include "base/base_fwd.h"

#include <memory>

namespace kovra::game::logic {

class InterpolatorsManager {
public:
    InterpolatorsManager();
    ~InterpolatorsManager();
    InterpolatorsManager(const InterpolatorsManager& other);
    InterpolatorsManager& operator=(const InterpolatorsManager& other);

    // Replaces the movement, starts the clock at 0 and evaluates.
    void set_movement(const MovementData& movement);
    // Advances the clock by dt seconds; evaluates while the clock has not passed the span's end.
    void update(float dt);
    // Sets the clock to 0 and evaluates; the span stays.
    void restart();
    // The span is empty or the clock has passed its end.
    [[nodiscard]] bool is_finished() const;

    [[nodiscard]] float time() const;
    [[nodiscard]] math::Vector2f position() const;
    [[nodiscard]] float angle() const;
    [[nodiscard]] float alpha() const;
    [[nodiscard]] const MovementData& movement() const;
    [[nodiscard]] bool positions_empty() const;
    [[nodiscard]] bool angles_empty() const;
    [[nodiscard]] bool alphas_empty() const;

    // u8 version 0, the movement, position x and y, angle, alpha, the span, the time.
    void write(io::OStream& out) const;
    // Restores what was written and rebuilds the curves without evaluating.
    void read(io::IStream& in);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kovra::game::logic
