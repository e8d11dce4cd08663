// The trophy shop in the program. The game sells trophies only in the trophy room that stands in
// for the campaign map as the campaign's hub, which the common skin's "menu/campaign" "enable"
// switches on for the whole game; the shipped data shows the map, so this run plays a copy of the
// shipped data with that one value turned off and nothing else changed. A new player at the
// mouse (recorded by the scripted player, replayed by the program): the comic, the room with its
// lesson, the forest won, back in the room two lamps and the vase bought with the coins the
// forest brought (its bonuses for sure clicks and no hints
// included), the second lamp in the first one's place. The player's files, read back by the game's readers, hold the
// purchase, and the log holds no error line (the room's lesson and sale panel take all they need
// from the data).

#include "main/tests/game_folder.h"
#include "main/tests/level_recording.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"
#include "main/tests/scripted_game_player.h"

#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "framework/app/tulo_app_base.h"
#include "gui/campaign_map/trophy_buy_interface.h"
#include "gui/campaign_map/trophy_screen.h"
#include "gui/menus/purchase_screens.h"
#include "gui/testing/reference_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;

// Steps the room is left to show the last bought trophy fading in with its stars.
constexpr std::uint64_t kShopStepsAfterPurchase = 150;

// Turns the campaign map off in the game folder's copy of the data.
void use_the_trophy_room_as_hub(const testing::GameFolder& game)
{
    const fs::path skin = game.data() / "common_skin.xml";
    std::string text = testing::file_bytes(skin);
    const std::string on = "<campaign enable=\"true\">";
    const auto at = text.find(on);
    ASSERT_NE(at, std::string::npos) << skin;
    text.replace(at, on.size(), "<campaign enable=\"false\">");
    fs::remove(skin);  // a copy of the build's file, never the file itself
    std::ofstream(skin, std::ios::binary) << text;
}

TEST(TrophyShopRun, TheHubsShopSellsLampsForTheForestsCoins)
{
    // The scripted player records the play (it reads the room's offers and the coins from the
    // game's memory); the program then replays the recording on its own copy of the data, from
    // a fresh user folder, and its run is what is checked: the screens it showed, its log, the
    // player's files it wrote and its pictures.
    const testing::GameFolder game(testing::GameFolder::Data::copied);
    use_the_trophy_room_as_hub(game);
    const fs::path demo = game.path() / "shop.dmo";
    std::vector<std::string> met, bought;
    std::uint64_t room_at = 0, steps = 0;
    std::map<std::string, std::uint64_t> marks;
    bool finished = false;
    testing::ScriptedPlay play;
    play.most_steps = 30000;
    play.answer_first = [&](testing::ScriptedGamePlayer& player, screens::Screen& top) {
        if (!player.marks().contains("purchase box") && dynamic_cast<gui::TrophyBuyScreen*>(&top))
            player.mark_at("purchase box", player.step_count());
        auto* room = dynamic_cast<gui::TrophyScreen*>(&top);
        if (!room || player.bought().empty())
            return false;
        // Back in the room after a purchase: the player buys on while the coins cover a
        // trophy on sale; then, instead of playing on, the room is looked at once the last
        // trophy has faded in.
        for (const auto& slot : room->buy_interface().slots())
            if (const core::Trophy* offered = slot->offered(); offered && offered->price <= room->money() &&
                std::find(player.bought().begin(), player.bought().end(), offered->fname) == player.bought().end())
                return false;
        if (!room_at)
            room_at = player.step_count();
        if (player.step_count() >= room_at + kShopStepsAfterPurchase && !finished) {
            player.mark_at("room after", player.step_count());
            finished = true;
        }
        return true;
    };
    play.done = [&](testing::ScriptedGamePlayer&) { return finished; };
    testing::play_scripted(game, GameAppOptions{}, play, demo, [&](testing::ScriptedGamePlayer& app) {
        met = app.met();
        bought = app.bought();
        marks = app.marks();
        steps = app.step_count();
    });
    std::string shown;
    for (const std::string& kind : met)
        shown += kind + ", ";
    // The brass lamp, then the glass one, which takes its place (one group), then the vase.
    ASSERT_EQ(bought, (std::vector<std::string>{"lamp_brass", "lamp_glass", "vase"})) << shown;
    ASSERT_TRUE(marks.contains("purchase box") && marks.contains("room after")) << shown;

    const testing::GameFolder replay(testing::GameFolder::Data::copied);
    use_the_trophy_room_as_hub(replay);
    const fs::path purchase_box = replay.path() / "purchase.png";
    const fs::path room_after = replay.path() / "bought.png";
    const testing::ProgramRun run = replay.run(
        "--headless --play '" + demo.string() + "' --frames " + std::to_string(steps) + " --shot-at " +
        std::to_string(marks.at("purchase box")) + " '" + purchase_box.string() + "' --shot-at " +
        std::to_string(marks.at("room after")) + " '" + room_after.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // The room came before the forest and after it (no map), and its purchase box was shown.
    const auto shown_at = run.output.find("(shown: ");
    ASSERT_NE(shown_at, std::string::npos) << run.output;
    const std::string shown_by_program = run.output.substr(shown_at);
    EXPECT_NE(shown_by_program.find("trophy room, "), std::string::npos) << shown_by_program;
    EXPECT_NE(shown_by_program.find("level complete"), std::string::npos) << shown_by_program;
    EXPECT_EQ(shown_by_program.find(" map"), std::string::npos) << shown_by_program;
    EXPECT_EQ(testing::log_troubles(replay.log()), std::vector<std::string>{});

    // Ann's files: the free rug taken at the first visit, then the two lamps (chapter 0, slot 1,
    // items 0 and 1) and the vase (slot 2, item 0), paid from the coins.
    core::Profiles store;
    store.load((replay.user_folder() / "saves/profiles.dat").string());
    const std::shared_ptr<core::Profile> ann = store.find("Ann");
    ASSERT_TRUE(ann) << run.output;
    const auto player = ann->property<core::CampaignPlayer>();
    ASSERT_TRUE(player && player->progress());
    using Key = core::CampaignPlayer::TrophyKey;
    EXPECT_EQ(player->trophies(), (std::vector<Key>{{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 2, 0}}));
    // The coins paid for all three; what is left does not cover the clock (120), which stayed on
    // sale after the vase.
    EXPECT_GE(player->progress()->score(1), 0);
    EXPECT_LT(player->progress()->score(1), 120);

    const std::string reference = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference";
    kovra::testing::expect_reference(reference, "trophy_shop_purchase.png", testing::png_picture(purchase_box));
    kovra::testing::expect_reference(reference, "trophy_shop_bought.png", testing::png_picture(room_after));
}

}  // namespace
}  // namespace kovra::game
