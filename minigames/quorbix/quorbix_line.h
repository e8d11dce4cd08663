#pragma once
// A row or column of elements on the move: the one the player holds and lets go, or a column
// of elements falling into the holes below them. It carries its elements until it lands.

#include "minigames/quorbix/motion.h"
#include "minigames/quorbix/quorbix_rules.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <vector>

namespace kovra::quorbix {

class Quorbix;
class QuorbixElement;

class QuorbixLine {
public:
    QuorbixLine(Quorbix& owner, bool players) : players_line(players), m_owner(owner) {}

    // Starts the accelerated move that puts element 0 on cell `shift` along the line.
    void move_to(int shift);
    // Moves on by dt; true when the line stands on its target. False while not moving.
    bool update_move(float dt);
    // The pixel of element i's top-left corner, along the line from the offset.
    [[nodiscard]] math::Point2<float> position_of(unsigned i) const;
    // The pixel coordinate along the line that element 0 has at the target.
    [[nodiscard]] float target_coordinate() const;
    void draw(Tulo::Graphics* g);

    [[nodiscard]] Cell direction() const { return direction_of(orientation); }
    [[nodiscard]] Cell perpendicular() const { return perpendicular_of(orientation); }

    int orientation = 0;
    bool players_line;
    float offset = 0.0f;
    int index = 0;
    std::vector<std::shared_ptr<QuorbixElement>> elements;
    bool moving = false;
    int target = 0;
    Motion motion;

private:
    Quorbix& m_owner;
};

}  // namespace kovra::quorbix
