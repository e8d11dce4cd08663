#pragma once
// The quorbix mini-game: the player drags a whole row or column along itself (it wraps around
// the board) and lets it go where its elements complete runs across it; the runs disappear,
// the columns above fall and new elements come in from the top. Complete once enough elements
// were consumed. The rules on kinds are in quorbix_rules.h, the moving parts in
// quorbix_element.h and quorbix_line.h.

#include "minigames/common/game_media.h"
#include "minigames/common/mini_game_base.h"
#include "minigames/quorbix/quorbix_rules.h"
#include "minigames/quorbix/quorbix_settings.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::quorbix {

class Quorbix : public corvel::MiniGameBase {
public:
    explicit Quorbix(minigames::GameMedia media = minigames::GameMedia::skin(nullptr));
    ~Quorbix() override;

    // Takes QuorbixSettings and deals the board. Settings of another type, or values that make
    // no playable board (see QuorbixSettings::problem, a resting picture of size 0), are
    // reported; the game then holds no board, ignores the mouse and is not ready.
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    void clear() override;
    void draw(Tulo::Graphics* graphics) override;
    [[nodiscard]] bool is_complete() override;

    [[nodiscard]] bool ready() const;
    // True when no line moves and no slide can complete a run: the host offers a new deal.
    [[nodiscard]] bool need_shuffle() const;
    void shuffle();
    [[nodiscard]] unsigned consumed_count() const;
    [[nodiscard]] const std::shared_ptr<QuorbixSettings>& settings() const;

    // The kinds lying on the board (-1 where a line has taken the element).
    [[nodiscard]] KindGrid board_kinds() const;
    // Lays these kinds out as the board, for tools and tests that need a given position; the
    // grid must have the board's shape.
    void set_board_kinds(const KindGrid& kinds);
    // Whether any line is held, moving or falling.
    [[nodiscard]] bool lines_moving() const;
    [[nodiscard]] bool hint_shown() const;

    // What the elements and lines use.
    [[nodiscard]] Cell cell_size() const;
    [[nodiscard]] Cell cell_to_pixel(Cell cell) const;
    // (min corner, max corner), the max corner outside.
    [[nodiscard]] std::pair<Cell, Cell> board_rect() const;
    // Through the game's own cache, so that all elements of a kind share their pictures.
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path);
    void sound(const std::string& path) const;
    // A draw from the game's generator between a and b.
    [[nodiscard]] static float random_between(float a, float b);

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;
    void on_lbutton_up() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::quorbix
