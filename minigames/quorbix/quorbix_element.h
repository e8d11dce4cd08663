#pragma once
// One coloured element of the quorbix board with its five animated states: it rests, flashes
// now and then, lights up while it belongs to the candidate, shows the hint layer and plays its
// disappearance once. It lies on a board cell or is carried by a line.

#include "minigames/quorbix/quorbix_rules.h"
#include "minigames/quorbix/quorbix_settings.h"

#include "corvel/controls/animation_spot.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <array>
#include <memory>

namespace kovra::quorbix {

class Quorbix;
class QuorbixLine;

class QuorbixElement {
public:
    // Lying on the board at cell.
    QuorbixElement(Quorbix& owner, unsigned kind, Cell cell);
    // Carried by line at index.
    QuorbixElement(Quorbix& owner, unsigned kind, QuorbixLine* line, unsigned index);
    QuorbixElement(const QuorbixElement&) = delete;
    QuorbixElement& operator=(const QuorbixElement&) = delete;

    void place_on_board(Cell cell);
    void place_on_line(QuorbixLine* line, unsigned index);
    void set_active(bool active) { m_active = active; }
    void set_hint(bool hint) { m_hint = hint; }
    [[nodiscard]] bool is_active() const { return m_active; }
    // Restarts the state's animation; normal1 and active play their sounds.
    void set_state(QuorbixElementState state);
    [[nodiscard]] QuorbixElementState state() const { return m_state; }

    void update(float dt);
    void draw(Tulo::Graphics* g);
    // In disappear, once its animation has ended (at once when it has no picture).
    [[nodiscard]] bool is_gone() const;
    [[nodiscard]] unsigned kind() const { return m_kind; }
    // The cel size of the resting picture; (0, 0) without one.
    [[nodiscard]] Cell frame_size() const;

private:
    void prepare_images();
    void new_normal1_timer();

    Quorbix& m_owner;
    unsigned m_kind;
    bool m_on_line = false;
    Cell m_cell;
    unsigned m_index = 0;
    QuorbixLine* m_line = nullptr;
    QuorbixElementState m_state = normal0;
    std::array<std::shared_ptr<Tulo::Image>, quorbix_state_count> m_images;
    std::array<corvel::AnimationSpot, quorbix_state_count> m_spots;
    bool m_active = false;
    bool m_hint = false;
    float m_normal1_timer = 0.0f;
};

}  // namespace kovra::quorbix
