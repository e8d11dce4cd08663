#pragma once
// The walk mini-game: the player steers a hero past patrolling enemies to a finish circle; the
// walls stop everyone and cut the enemies' vision sectors. Being seen changes nothing in play
// (the developer display shows it). The same object carries the developer edit mode in which the
// walls and the enemies' paths are edited with the mouse and saved to the game's graphics folder.

#include "minigames/walk/walk_editor.h"
#include "minigames/walk/walk_person.h"
#include "minigames/walk/walk_settings.h"
#include "minigames/walk/walk_world.h"

#include "minigames/common/mini_game_base.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::walk {

class Walk final : public corvel::MiniGameBase, public WalkWorld {
public:
    Walk();
    ~Walk() override;

    // Anything but WalkSettings is reported and leaves the game empty (never complete).
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    void clear() override;
    void draw(Tulo::Graphics* g) override;
    // The hero stands inside the finish circle (on its edge counts); never without a hero.
    [[nodiscard]] bool is_complete() override;

    // Created from readable settings and data files (a damaged walls or paths file is reported
    // with its name and refused).
    [[nodiscard]] bool ready() const;

    [[nodiscard]] int mode() const override;
    // Play mode starts again: the hero at its start, the enemies from the editor's paths.
    void set_mode(int mode);
    [[nodiscard]] WalkPerson* hero() override;
    [[nodiscard]] const std::vector<std::shared_ptr<WalkPerson>>& persons() const;
    [[nodiscard]] const WalkSettings* settings() const;
    [[nodiscard]] const WalkPersonSettings& person_settings() const override;
    [[nodiscard]] WalkCollisions& collisions() override;
    [[nodiscard]] WalkEditor& editor();
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path) override;
    [[nodiscard]] math::Point2i mouse() const override;
    void post_action_23() override;
    [[nodiscard]] bool is_key_down(std::uint32_t virtual_key) const override;

    [[nodiscard]] bool any_enemy_sees_hero();
    void toggle_editor_mode();
    bool save_obstacles();
    // "enemies.dat" in the graphics folder, then "hero.txt" in the current folder.
    bool save_enemies_and_hero();

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;
    void on_lbutton_up() override;
    void on_rbutton_down() override;
    void on_rbutton_up() override;

private:
    void restart();
    void draw_enemy_paths(Tulo::Graphics* g);
    void draw_developer_texts(Tulo::Graphics* g);

    struct Impl;
    std::unique_ptr<Impl> m;
};

// The hero line of "hero.txt": position = "x;y" angle = "a", each number as
// hero_file_number writes it; meant to be copied into the settings' hero_start element.
[[nodiscard]] std::string hero_file_line(math::Point2<float> position, float angle);
// "-" below 0, the whole part, ".", eight digits of the fraction (truncated): -0.25 reads
// "-0.25000000"; -0.0 has no sign.
[[nodiscard]] std::string hero_file_number(float value);

}  // namespace kovra::walk
