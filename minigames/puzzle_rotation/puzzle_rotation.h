#pragma once
// The mini-game "puzzle_rotation": a picture cut into a grid of tiles, each shown turned by a
// number of quarter turns. The left button turns the tile under the mouse a quarter turn one
// way, the right button the other way; complete when every tile rests in its home orientation.

#include "minigames/common/game_media.h"
#include "minigames/common/image_cache.h"
#include "minigames/common/mini_game_base.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::puzzle_rotation {

class PuzzleRotationElement;
struct PuzzleRotationSettings;

class PuzzleRotation final : public corvel::MiniGameBase {
public:
    // display_3d answers whether the display scales and turns pictures (the lift and settle are
    // shown only then); by default the image host's answer.
    explicit PuzzleRotation(minigames::GameMedia media = minigames::GameMedia::skin(nullptr),
                            std::function<bool()> display_3d = {});
    ~PuzzleRotation() override;

    // Takes PuzzleRotationSettings and builds the board with random orientations, shuffled
    // again (at most ten times) while it comes out solved. Other settings are reported and
    // leave the game empty: it never completes and ignores the mouse.
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    // Releases the settings, the tiles and the pictures.
    void clear() override;
    void draw(Tulo::Graphics* graphics) override;
    // Every tile resting in orientation 0.
    [[nodiscard]] bool is_complete() override;

    // What the tiles use.
    [[nodiscard]] const PuzzleRotationSettings& settings() const;
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path);
    void play_sound(const std::string& path) const;
    [[nodiscard]] bool display_3d() const;
    // The tile whose cell holds the mouse (a cell's left and top edges belong to it); null
    // outside the board.
    [[nodiscard]] PuzzleRotationElement* element_at_mouse() const;
    // Row-major: column c of row r at c + r x columns.
    [[nodiscard]] const std::vector<std::shared_ptr<PuzzleRotationElement>>& elements() const;

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;
    void on_rbutton_down() override;

private:
    void press(int direction);
    void shuffle();

    minigames::GameMedia m_media;
    std::function<bool()> m_display_3d;
    minigames::ImageCache m_images;
    std::shared_ptr<PuzzleRotationSettings> m_settings;
    std::vector<std::shared_ptr<PuzzleRotationElement>> m_elements;
    minigames::ReportOnce m_reports;
};

}  // namespace kovra::puzzle_rotation
