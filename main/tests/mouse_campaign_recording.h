#pragma once
// The whole demo campaign recorded at the mouse by the scripted player (scripted_game_player.h,
// its mini-game solves and the feature tour on the way) through the program's own recording, in
// a language of the data: what it clicks is read from the game's memory, so a recording in
// Russian answers the Russian lessons where their OK stands and dials the Russian lock codes.

#include "main/tests/demo_listing.h"
#include "main/tests/game_folder.h"
#include "main/tests/level_recording.h"
#include "main/tests/program_files.h"
#include "main/tests/scripted_feature_tour.h"
#include "main/tests/scripted_game_player.h"
#include "framework/testing/app_parts_access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::testing {

// The map's level buttons in the campaign's order (data/logic/levels/campaign.xml).
inline const std::vector<std::string> kMouseCampaignLevels = {"forest", "river", "tower", "cave", "lake"};

// Plays the campaign with the scripted player from a fresh user folder while the program records
// the demo, and answers its listing, headed by `heading` (its comment lines). The marks of the
// play become the demo's markers. An empty language: the one the data names.
inline std::string record_mouse_campaign(const std::string& language, const std::string& heading)
{
    const GameFolder game;
    const std::filesystem::path demo = game.path() / "campaign.dmo";
    ScriptedPlay play;
    play.campaign_levels = kMouseCampaignLevels;
    play.most_steps = 80000;
    play.bonus_tasks = true;
    auto tour = std::make_shared<FeatureTour>();
    play.answer_first = [tour](ScriptedGamePlayer& player, screens::Screen& top) { return tour->answer(player, top); };
    GameAppOptions options;
    options.language = language;
    play_scripted(game, options, play, demo, [](ScriptedGamePlayer& app) {
        const std::uint64_t steps = app.step_count();
        std::string met;
        for (const std::string& kind : app.met())
            met += kind + ", ";
        std::string solved;
        for (const std::string& game : app.solved())
            solved += game + " ";
        std::string unsolvable;
        for (const std::string& game : app.unsolvable())
            unsolvable += game + " ";
        EXPECT_TRUE(app.marks().contains("gallery"))
            << "the scripted play stopped after " << steps << " steps; it met: " << met << "\nsolved: " << solved
            << "\nwithout a solve: " << unsolvable;
        for (const auto& [name, step] : app.marks())
            Tulo::testing::AppPartsAccess::SetMarker(app.Demo(), name, static_cast<std::int32_t>(step));
        Tulo::testing::AppPartsAccess::SetMarker(app.Demo(), "end", static_cast<std::int32_t>(steps));
    });
    const std::string bytes = file_bytes(demo);
    return heading + demo_listing(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace kovra::game::testing
