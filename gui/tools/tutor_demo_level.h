#pragma once
// A demo level played headless on the play screen with the tutor on, for a new player: the
// game's screen system over the build's skins, the play screen of a level ("forest" unless told,
// in its play mode and language) with the desktop's tutor
// wired into its hooks, and the frame drawn into a 1024 x 768 headless display. The tutor demo
// program and the tutorial's end-to-end test drive it.

#include "base/math/point2.h"
#include "core/core_fwd.h"
#include "gui/gui_fwd.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::demo {

// Which level, in which play mode ("by_title", ...; empty: the level's own choice) and language.
struct TutorDemoLevelChoice {
    std::string level = "forest";
    std::string play_mode;
    std::string language = "en";
};

class TutorDemoLevel {
public:
    // Throws kovra::Exception with the reason when the data cannot be opened or the level does not
    // start. tutor_off: the player switched the tutorial off ("debug/@tutor_disable").
    // learned: lessons the player has learned before the level.
    TutorDemoLevel(const std::filesystem::path& source_data, const std::filesystem::path& built_data, bool tutor_off,
                   const std::vector<int>& learned = {}, const TutorDemoLevelChoice& choice = {});
    ~TutorDemoLevel();
    TutorDemoLevel(const TutorDemoLevel&) = delete;
    TutorDemoLevel& operator=(const TutorDemoLevel&) = delete;

    // One tick of the screen system (20 ms) and one drawn frame.
    void frame();
    // Ticks without drawing until the overlay is up or the game's time passed max_seconds; the
    // game time then.
    float run_until_lesson(float max_seconds);
    // A press of the play area at the point (the mouse moves there first); a frame follows.
    void click(math::Point2i point);
    // A point of the play area where no object lies.
    [[nodiscard]] math::Point2i empty_point() const;
    // The script of the run: bad clicks on an empty point, a frame after each, until the overlay
    // is up or max_clicks were made; the clicks made.
    int bad_clicks_until_lesson(int max_clicks);
    // Presses the OK button of every tooltip of the overlay on top; false when there is none.
    bool press_ok();

    [[nodiscard]] EmptyScreen* overlay() const;
    [[nodiscard]] GameScreen& screen() const;
    [[nodiscard]] Tutor& tutor() const;
    [[nodiscard]] bool game_paused() const;
    [[nodiscard]] core::CampaignPlayer& player() const;
    // Writes the profiles file and reads the player's record back from it.
    [[nodiscard]] std::shared_ptr<core::CampaignPlayer> saved_player() const;

    [[nodiscard]] std::vector<std::uint32_t> pixels() const;
    [[nodiscard]] bool save_shot(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kovra::game::gui::demo
