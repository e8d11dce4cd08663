#pragma once
// The demo campaign played headless through the campaign manager: a working folder with the
// repository's campaign, quests and level files and the build's skins, texts and pictures; a
// session with one logged-in player in a user folder of its own; the game's screen system with a
// plain screen standing in for the campaign map at the bottom. Each screen the manager opens is
// played with scripted input (the dialogue's next buttons and first answers, the scenario's and
// the comic's next, the cut-scene's close, clicks on the objects the level wants, a mini-game's
// scripted solve from the mini-games' table and its complete box's "/continue") until it leaves
// the top; the tutorial's lessons are off ("debug/@tutor_disable") while it lives. The campaign
// demo program and the campaign's end-to-end tests use it.

#include "core/core_fwd.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::demo {

struct CampaignPlayOptions {
    std::filesystem::path source_data;  // the repository's data folder
    std::filesystem::path built_data;   // the build's data folder
    std::string language = "en";
    std::uint32_t seed = 7;
    // The mini-games' solves: the table in this folder (minigames/testing/scripted_solves.txt).
    std::filesystem::path minigames_source;
    std::string player = "Ann";
    // Runs in the working folder before the session starts (tests damage files here).
    std::function<void(const std::filesystem::path& folder)> before_start;
};

// The repository's and the build's data folders as this build knows them.
[[nodiscard]] CampaignPlayOptions default_campaign_play_options();

class CampaignPlay {
public:
    // Throws kovra::Exception naming what is missing.
    explicit CampaignPlay(const CampaignPlayOptions& options);
    ~CampaignPlay();
    CampaignPlay(const CampaignPlay&) = delete;
    CampaignPlay& operator=(const CampaignPlay&) = delete;

    [[nodiscard]] CampaignManager& manager();
    [[nodiscard]] core::Session& session();
    [[nodiscard]] core::CampaignProgressBase& progress();
    [[nodiscard]] ScreenSystem& system();
    [[nodiscard]] const std::filesystem::path& folder() const;
    // The user's data folder; ends with a separator.
    [[nodiscard]] const std::string& user_folder() const;

    // The top screen's kind: "map", "dialogue", "scenario", "comic", "cut-scene", "level",
    // "mission failed", "mini-game", "mini-game complete" or "other"; "" when the stack is empty.
    [[nodiscard]] std::string top_kind() const;
    // The kinds in the order they came to the top, each once per arrival.
    [[nodiscard]] const std::vector<std::string>& shown() const;
    // One update step of the screen system.
    void tick();
    // Plays the top screen with scripted input until another screen is on top; false when it
    // does not leave within its time. A level is played to its end, or, with fail_level, its
    // mission fails and the failed screen is answered with "restart". A mini-game is played by
    // its scripted solve (the random generator seeded as the solve was recorded) and its
    // complete box closed; one without a solve is left at once (false). A complete box on top
    // is closed by its "/continue".
    bool play_top(bool fail_level = false);
    // A key pressed and released on the window (a virtual-key code), then one update step.
    void press_key(int key);
    // The ids of the mini-games whose scripted solve ran, in order.
    [[nodiscard]] const std::vector<std::string>& solved_mini_games() const;
    // The top screen drawn alone into a 1024 x 768 picture.
    [[nodiscard]] std::unique_ptr<Tulo::MemoryImage> draw_top() const;
    // Taken while playing: the dialogue at its first question and the comic's finished page.
    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& dialogue_picture() const;
    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& comic_picture() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kovra::game::gui::demo
