// Every text a player reads, in both languages, compared with the language files' own texts in
// the running program with the shipped data (kovra --texts): each line of each way through every
// dialogue with the answers it offers, the comic pages' captions, the lessons, the task lists of
// each level and play mode, the level complete and results boxes and the menus' labels. A blank,
// misspelt or wrong line fails naming the line's path in the language file.
// The recorded campaign is played in each language from its own recording (demos/campaign_mouse.demo
// and demos/campaign_mouse_ru.demo): the Russian lessons are longer and the locks' drums carry
// the Russian letters, so a Russian player presses elsewhere.

#include "main/tests/demo_listing.h"
#include "main/tests/drawn_texts.h"
#include "main/tests/game_folder.h"
#include "main/tests/kept_recording.h"
#include "main/tests/language_texts.h"
#include "main/tests/level_recording.h"
#include "main/tests/log_troubles.h"
#include "main/tests/mouse_campaign_recording.h"
#include "main/tests/program_files.h"
#include "main/tests/reviewed_texts.h"

#include "corvel/quests/quests.h"
#include "corvel/quests/quests_file.h"
#include "corvel/quests/tests/dialogue_ways.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <regex>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace kovra::game::drawn_texts_run {
namespace {

namespace fs = std::filesystem;
namespace testing = kovra::game::testing;
using corvel::quests::testing::DialogueLine;
using corvel::quests::testing::DialogueWay;

constexpr const char* kCampaignListing = KOVRA_MAIN_SOURCE_DIR "/tests/demos/campaign_mouse.demo";

// The campaign recorded in Russian by the same scripted player, which answers the Russian lessons
// where their OK stands and dials the Russian codes of the locks. Remade on purpose only, when the
// data or the screens changed what it clicks:
//   KOVRA_RECORD_DEMOS=1 build/main/main_run_tests --gtest_filter='Language/DrawnTexts.TheRecordedCampaign*/1'
constexpr const char* kRussianCampaignListing = KOVRA_MAIN_SOURCE_DIR "/tests/demos/campaign_mouse_ru.demo";

// The recorded campaign as the language plays it.
const char* campaign_listing_file(const std::string& language)
{
    return language == "ru" ? kRussianCampaignListing : kCampaignListing;
}

std::string campaign_listing(const std::string& language)
{
    return testing::file_bytes(campaign_listing_file(language));
}

struct TextRun {
    testing::ProgramRun run;
    std::vector<std::string> troubles;
    testing::DrawnTextRecord record{std::vector<testing::DrawnText>{}};
};

// The program in the language from a fresh user folder with the arguments, its drawn texts
// recorded.
TextRun run_with_texts(const testing::GameFolder& game, const std::string& language, const std::string& arguments)
{
    const fs::path texts = game.path() / "texts.txt";
    TextRun run;
    run.run = game.run("--headless --lang " + language + " --texts '" + texts.string() + "' " + arguments);
    run.troubles = testing::log_troubles(game.log());
    run.record = testing::DrawnTextRecord(texts);
    return run;
}

// The listing played to update `end`.
TextRun play_with_texts(const testing::GameFolder& game, const std::string& language, const std::string& listing,
                        std::int64_t end)
{
    const fs::path demo = game.path() / "play.dmo";
    const std::vector<std::uint8_t> bytes = testing::demo_from_listing(listing);
    std::ofstream(demo, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return run_with_texts(game, language, "--play '" + demo.string() + "' --frames " + std::to_string(end));
}

// The reviewed texts of the language file's language (its file "LANGUAGE.xml").
testing::ReviewedTexts& reviewed(const testing::LanguageTexts& texts)
{
    static std::map<std::string, testing::ReviewedTexts> by_language;
    const std::string language = fs::path(texts.file()).stem().string();
    return by_language.try_emplace(language, language).first->second;
}

// The text at the path, which must be there, hold words and read as reviewed: a player reads
// nothing else.
std::string written_text(const testing::LanguageTexts& texts, const std::string& path)
{
    const std::optional<std::string> text = texts.text(path);
    EXPECT_TRUE(text.has_value()) << path << ": no such text in " << texts.file();
    EXPECT_FALSE(text && testing::plain_words(*text).empty()) << path << ": blank in " << texts.file();
    if (text)
        reviewed(texts).expect(path, *text);
    return text ? *text : std::string();
}

void expect_shown(const testing::DrawnTextRecord& record, const testing::LanguageTexts& texts, const std::string& path)
{
    const std::string text = written_text(texts, path);
    EXPECT_TRUE(testing::plain_words(text).empty() || record.first_shown(text) >= 0)
        << path << ": \"" << text << "\" is never shown whole";
}

class DrawnTexts : public ::testing::TestWithParam<std::string> {};

// The demo story's quest and the base of its sub-quests' dialogue texts.
struct Story {
    corvel::quests::Quests quests;
    const corvel::quests::Quest* quest = nullptr;
};

std::unique_ptr<Story> read_story()
{
    auto story = std::make_unique<Story>();
    corvel::quests::read_quests_xml(std::string(KOVRA_BUILD_DATA_DIR) + "/logic/levels/dialogs.xml", story->quests);
    story->quest = story->quests.find_quest("q");
    return story;
}

std::vector<DialogueWay> ways_of(const Story& story, const std::string& sub_quest)
{
    const corvel::quests::SubQuest* found = story.quest ? story.quest->find_sub_quest(sub_quest) : nullptr;
    EXPECT_NE(found, nullptr) << sub_quest;
    if (!found || !found->dialog())
        return {};
    return corvel::quests::testing::dialogue_ways(*found->dialog(),
                                                  corvel::quests::dialog_text_base("menu/dialogs", "q", sub_quest));
}

// The lines of the ways one after another as the dialogue box shows them, by path; a line
// repeated at once shows as one page.
std::vector<DialogueLine> lines_of(const std::vector<DialogueWay>& ways)
{
    std::vector<DialogueLine> lines;
    for (const DialogueWay& way : ways)
        lines.insert(lines.end(), way.lines.begin(), way.lines.end());
    return lines;
}

// The dialogue box showed the lines whole and in order, each with its talker's name and a
// question with its answers, and nothing else. The box's place is where the first line shows.
void expect_dialogue(const testing::DrawnTextRecord& record, const testing::LanguageTexts& texts,
                     const std::vector<DialogueLine>& lines)
{
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> wanted;  // by page
    std::vector<const DialogueLine*> wanted_lines;
    for (const DialogueLine& line : lines) {
        const std::string text = testing::plain_words(written_text(texts, line.path + "/@text"));
        if (!wanted.empty() && wanted.back() == text)
            continue;
        wanted.push_back(text);
        wanted_lines.push_back(&line);
    }
    const testing::DrawnText* place = nullptr;
    for (const testing::DrawnText& drawn : record.texts())
        if (!wanted[0].empty() && testing::plain_words(drawn.text) == wanted[0]) {
            place = &drawn;
            break;
        }
    ASSERT_NE(place, nullptr) << lines[0].path << ": the dialogue's first line \"" << wanted[0] << "\" is never shown";
    const auto pages = record.pages_at(*place, 60);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const DialogueLine& line = *wanted_lines[i];
        const std::string shown = i < pages.size() ? pages[i].second : "(nothing: the talk ended)";
        EXPECT_EQ(shown, wanted[i]) << "line " << i + 1 << " of the talk, " << line.path;
        if (i >= pages.size() || shown != wanted[i])
            continue;
        const std::int64_t from = pages[i].first;
        const std::int64_t until = i + 1 < pages.size() ? pages[i + 1].first : INT64_MAX;
        const std::string talker = written_text(texts, "menu/dialogs/talkers/" + line.talker);
        const std::int64_t named = record.first_shown(talker, from);
        EXPECT_TRUE(named >= from && named < until) << line.path << ": said without its talker's name \"" << talker << "\"";
        for (const std::string& answer : line.answers) {
            const std::string offered = written_text(texts, answer + "/@text");
            const std::int64_t at = record.first_shown(offered, from);
            EXPECT_TRUE(at >= from && at < until) << answer << ": the answer \"" << offered << "\" is not offered whole";
        }
    }
    for (std::size_t i = wanted.size(); i < pages.size(); ++i)
        ADD_FAILURE() << "the dialogue box shows more than the talk holds: \"" << pages[i].second << "\"";
}

// What a player reads in the recorded campaign, by its path in the language files.
const char* const kCampaignTexts[] = {
    // The menus' labels, the boxes' titles and texts.
    "menu/loading", "menu/HiddenArtLoading/animation2", "menu/new-player/text", "menu/buttons/ok", "menu/buttons/cancel",
    "menu/main/welcome", "menu/main/strings/string0", "menu/main/strings/string1", "menu/buttons/main_play",
    "menu/buttons/main_results", "menu/buttons/main_trophy_room", "menu/buttons/main_gallery",
    "menu/buttons/main_logoff", "menu/buttons/main_clear", "menu/buttons/options", "menu/buttons/exit",
    "menu/buttons/skip", "menu/buttons/next", "menu/buttons/close", "menu/buttons/prev", "menu/buttons/previous",
    "menu/campaign/text_choose_level", "menu/campaign/levels/river/tooltip", "menu/buttons/menu",
    "menu/buttons/campaign", "menu/buttons/restart", "menu/buttons/tip", "menu/buttons/continue",
    "menu/buttons/records", "menu/buttons/yes", "menu/buttons/no", "menu/buttons/load_saved_game",
    "menu/buttons/start_new_game", "menu/buttons/open_lock", "menu/buttons/check", "menu/buttons/wave_longer",
    "menu/buttons/wave_shorter", "menu/buttons/wave_higher", "menu/buttons/wave_lower", "menu/buttons/chapter_0",
    "menu/buttons/chapter_1", "menu/ConfirmLevelRestartScreen/@title", "menu/ConfirmLevelRestartScreen/@text",
    "menu/continue-saved-game/@title", "menu/continue-saved-game/@text", "menu/trophies/@crystal",
    "menu/trophy-room/chapter1/items_sell/slot0/title", "menu/trophy-room/chapter1/items_sell/slot1/title",
    // The comics' captions, the cut-scenes' and the story's scenario texts.
    "menu/level_actions/animation_a3d/forest_path/text_fragment_0",
    "menu/level_actions/animation_a3d/forest_path/text_fragment_1",
    "menu/level_actions/animation_a3d/cave_fall/text_fragment_0",
    "menu/level_actions/animation_a3d/cave_fall/text_fragment_1",
    "menu/dialogs/quests/q/sub_quests/forest_edge/dialog/phrase_1/@text",
    "menu/dialogs/quests/q/sub_quests/cave_entry/dialog/phrase_1/@text",
    "menu/ScalingGameScreen/forest", "menu/ScalingGameScreen/cave",
    // The levels' and the mini-games' lessons, the notes and the persons' words.
    "menu/tutor/search_by_title", "menu/tutor/tip", "menu/tutor/time", "menu/tutor/TutorLesson_BonusTask",
    "menu/tutor/candle", "menu/tutor/match", "menu/tutor/bad_clicks", "menu/tutor/ghost", "menu/tutor/pipe",
    "menu/tutor/combination_lock", "menu/tutor/carving", "menu/tutor/quorbix", "menu/tutor/gears", "menu/tutor/walk",
    "menu/tutor/pipe_move", "menu/tutor/board_recovery", "menu/tutor/puzzle", "menu/tutor/puzzle_rotation",
    "menu/tutor/associations", "menu/tutor/radio", "menu/tutor/TutorLesson_RadioTransmitting",
    "menu/tutor/pick_lock", "menu/notes/river_chest", "menu/persons/forester",
    "menu/persons/forester/complete_task", "menu/MiniGames/associations/demo/task_text",
    "menu/MiniGames/associations/demo/question_0", "menu/MiniGames/associations/demo/question_1",
    "menu/MiniGames/associations/demo/question_2", "menu/MiniGames/associations/demo/answer_0",
    "menu/MiniGames/associations/demo/answer_1", "menu/MiniGames/associations/demo/answer_2",
    "menu/MiniGames/radio/demo/transmitting_indicator", "menu/MiniGames/radio/demo/message",
    "menu/MiniGames/pick_lock/demo/action_rotation", "menu/MiniGames/pick_lock/demo/action_pushing",
    // The play screen's counters, the level complete and solved boxes, the best results.
    "menu/game/interface/score", "menu/game/interface/BonusTask/title", "menu/LevelCompleteScreen/@title",
    "menu/LevelCompleteScreen/@text", "menu/LevelCompleteScreen/level_score",
    "menu/LevelCompleteScreen/table_bonuses/title", "menu/LevelCompleteScreen/table_bonuses/BonusGoodClicks",
    "menu/LevelCompleteScreen/table_bonuses/BonusWithoutTips", "menu/LevelCompleteScreen/result/total_level_score",
    "menu/LevelCompleteScreen/result/top_rank/place1",
    "menu/LockOpen/@title", "menu/LockOpen/@text",
    "menu/ObjectComplete/@title", "menu/ObjectComplete/@text", "menu/best-results/default/player1",
    "menu/best-results/default/player2", "menu/best-results/default/player3", "menu/best-results/default/player4",
    "menu/best-results/default/player5",
};

// The cave's rank in its records, as each language's recording plays it (the forest's is the
// first: its records start empty). The cave's score falls below every default record.
std::string cave_rank(const std::string& /*language*/)
{
    return "menu/LevelCompleteScreen/result/top_rank/place0";
}

TEST_P(DrawnTexts, TheRecordedCampaignShowsEveryTextAsTheLanguageFileWritesIt)
{
    // The English recording is remade by the campaign's own test (campaign_mouse_run.cpp).
    const bool recording = std::getenv("KOVRA_RECORD_DEMOS") != nullptr && GetParam() == "ru";
    const std::string listing =
        recording ? testing::record_mouse_campaign(
                        "ru", "# The whole campaign at the mouse in Russian, as main/tests/drawn_texts_run.cpp says; "
                              "remade by\n#   KOVRA_RECORD_DEMOS=1 build/main/main_run_tests "
                              "--gtest_filter='Language/DrawnTexts.TheRecordedCampaign*/1'\n")
                  : campaign_listing(GetParam());
    ASSERT_FALSE(listing.empty()) << campaign_listing_file(GetParam());
    const testing::KeepListingIfPassed keep(recording, campaign_listing_file(GetParam()), listing);
    const auto markers = testing::demo_listing_markers(listing);
    ASSERT_TRUE(markers.contains("end"));
    const testing::GameFolder game;
    const TextRun run = play_with_texts(game, GetParam(), listing, markers.at("end"));
    ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_NE(run.run.output.find("gallery)"), std::string::npos) << run.run.output;
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    const testing::LanguageTexts texts(GetParam());
    for (const char* path : kCampaignTexts)
        expect_shown(run.record, texts, path);
    expect_shown(run.record, texts, cave_rank(GetParam()));
    // The talks of the campaign: the intro as the recording answers it (yes, then tell me), then
    // the river's miller before and after his task.
    const auto story = read_story();
    std::vector<DialogueWay> talked;
    for (const DialogueWay& way : ways_of(*story, "intro"))
        if (way.choices == std::vector<std::size_t>{0, 0})
            talked.push_back(way);
    ASSERT_EQ(talked.size(), 1u);
    for (const char* sub_quest : {"miller", "miller_thanks"})
        for (const DialogueWay& way : ways_of(*story, sub_quest))
            talked.push_back(way);
    expect_dialogue(run.record, texts, lines_of(talked));
}

// Both comics read at a reader's pace: the recorded story up to the comic, then a press of its
// next button every 300 steps, when each caption has had the time to show whole (the recorded
// player presses on sooner, which skips the rest of a caption, as the comic allows).
TEST_P(DrawnTexts, EveryCaptionOfTheComicsShowsWholeAtAReadersPace)
{
    const std::string listing = campaign_listing(GetParam());
    const struct {
        std::int32_t before;  // the recorded steps kept: up to the comic's first caption
        int presses;
        std::vector<const char*> captions;
    } comics[] = {
        {333, 3, {"menu/comics/start/@text0", "menu/comics/start/@text1"}},
        {1060, 8,
         {"menu/comics/river/@text0_0", "menu/comics/river/@text0_1", "menu/comics/river/@text1",
          "menu/comics/river/@text2"}},
    };
    const testing::LanguageTexts texts(GetParam());
    for (const auto& comic : comics) {
        SCOPED_TRACE(comic.captions[0]);
        std::string presses = "at " + std::to_string(comic.before + 10) + " move_to 920 732\n";
        for (int press = 1; press <= comic.presses; ++press)
            presses += "at " + std::to_string(comic.before + press * 300) + " button down 1\nat " +
                       std::to_string(comic.before + press * 300 + 3) + " button up 1\n";
        const std::int32_t end = comic.before + (comic.presses + 1) * 300;
        const testing::GameFolder game;
        const TextRun run =
            play_with_texts(game, GetParam(), testing::demo_listing_cut(listing, comic.before, presses, end), end);
        ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
        EXPECT_NE(run.run.output.find("comic"), std::string::npos) << run.run.output;
        EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
        for (const char* path : comic.captions)
            expect_shown(run.record, texts, path);
    }
}

// The forest's story picture: its caption's lines all start at the caption box's left, the first
// as well as any wrapped after it (the first stood a blank further in, as if indented for a new
// paragraph of a longer text). The box's left is the place the language's layout gives it.
TEST_P(DrawnTexts, TheStoryPicturesCaptionStartsAtTheBoxsLeft)
{
    const std::string listing = campaign_listing(GetParam());
    constexpr std::int32_t kComic = 1060;  // the recorded steps kept: up to the comic after the picture
    constexpr std::int32_t kRead = 1050;   // the picture in sight, its caption read
    const testing::LanguageTexts texts(GetParam());
    const std::string caption = written_text(texts, "menu/dialogs/quests/q/sub_quests/forest_edge/dialog/phrase_1/@text");
    const std::string layout = testing::file_bytes(std::string(KOVRA_BUILD_DATA_DIR) + "/properties_" + GetParam() + ".xml");
    std::smatch box;
    ASSERT_TRUE(std::regex_search(layout, box, std::regex("<scenario-action>\\s*<text [^>]*position=\"(\\d+);")))
        << "no caption box in the layout";
    const int box_left = std::stoi(box[1]);

    const testing::GameFolder game;
    const fs::path demo = game.path() / "play.dmo";
    const std::vector<std::uint8_t> bytes = testing::demo_from_listing(testing::demo_listing_cut(listing, kComic, "", kComic));
    std::ofstream(demo, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const fs::path picture = game.path() / "story_picture.png";
    const TextRun run = run_with_texts(game, GetParam(),
                                       "--play '" + demo.string() + "' --frames " + std::to_string(kComic) +
                                           " --shot-at " + std::to_string(kRead) + " '" + picture.string() + "'");
    ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    if (const char* keep = std::getenv("KOVRA_PERSON_PICTURES"))
        fs::copy_file(picture, fs::path(keep) / ("story_picture_" + GetParam() + ".png"),
                      fs::copy_options::overwrite_existing);
    const std::int64_t shown = run.record.first_shown(caption);
    ASSERT_GE(shown, 0) << "the story picture's caption never shows whole";
    ASSERT_LT(shown, kRead) << "the picture is not up when its picture is taken";
    // The caption's lines: in that frame, from the string that begins it, in its font, one under
    // another.
    const std::string words = testing::plain_words(caption);
    const auto& drawn = run.record.texts();
    const auto first = std::find_if(drawn.begin(), drawn.end(), [&](const testing::DrawnText& t) {
        const std::string line = testing::plain_words(t.text);
        return t.frame == shown && !line.empty() && words.starts_with(line);
    });
    ASSERT_NE(first, drawn.end());
    int lines = 0;
    for (auto line = first; line != drawn.end() && line->frame == shown && line->font == first->font; ++line) {
        if (line->y < first->y)
            break;
        EXPECT_EQ(line->x, box_left) << "the line \"" << line->text << "\" does not start at the caption's left";
        ++lines;
    }
    EXPECT_GE(lines, 1);
}

// A reader who clicks the comic's next button twice each time, a second apart, does not close
// the cut-scene that follows with the second click after the last caption: its close button
// stands elsewhere, and both of its captions show whole.
TEST_P(DrawnTexts, ASecondClickOnTheComicsLastNextLeavesTheCutSceneToBeRead)
{
    const std::string listing = campaign_listing(GetParam());
    const std::int32_t before = 1060;  // the recorded steps kept: up to the river comic's first caption
    std::string presses = "at " + std::to_string(before + 10) + " move_to 920 732\n";
    // Enough double clicks to end the comic, and a few after it.
    constexpr int kPresses = 8;
    for (int press = 1; press <= kPresses; ++press)
        for (const int second : {0, 30})
            presses += "at " + std::to_string(before + press * 300 + second) + " button down 1\nat " +
                       std::to_string(before + press * 300 + second + 3) + " button up 1\n";
    const std::int32_t end = before + (kPresses + 1) * 300;
    const testing::GameFolder game;
    const TextRun run = play_with_texts(game, GetParam(), testing::demo_listing_cut(listing, before, presses, end), end);
    ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    const testing::LanguageTexts texts(GetParam());
    for (const char* path : {"menu/level_actions/animation_a3d/forest_path/text_fragment_0",
                             "menu/level_actions/animation_a3d/forest_path/text_fragment_1"})
        expect_shown(run.record, texts, path);
}

// Every way through the story's first talk, as its data gives them (every answer of every
// question), played at the mouse from the recorded campaign's start of the talk: each line shows
// whole and in order with its talker, each question with its answers, the chosen answer leads to
// its own lines, and after the last one the story goes on to the scenario picture.
TEST_P(DrawnTexts, EveryWayThroughTheFirstTalkShowsItsLinesInOrder)
{
    const std::string listing = campaign_listing(GetParam());
    const testing::LanguageTexts texts(GetParam());
    const auto story = read_story();
    const std::vector<DialogueWay> ways = ways_of(*story, "intro");
    ASSERT_GT(ways.size(), 1u);
    // The recorded talk's buttons: next under the line, the answers in rows one under the other,
    // the last line's OK.
    constexpr int kNextX = 956, kNextY = 624, kAnswerX = 510, kFirstAnswerY = 520, kAnswerRow = 48, kOkX = 920, kOkY = 700;
    constexpr std::int32_t kTalkShown = 600;  // the recorded steps kept: to the talk's first line
    constexpr std::int32_t kReading = 60;     // steps between two presses
    const std::string ending = written_text(texts, "menu/dialogs/quests/q/sub_quests/forest_edge/dialog/phrase_1/@text");
    for (const DialogueWay& way : ways) {
        std::string chosen;
        for (std::size_t choice : way.choices)
            chosen += std::to_string(choice + 1) + " ";
        SCOPED_TRACE("answers " + chosen);
        std::string presses;
        std::int32_t at = kTalkShown;
        std::size_t question = 0;
        for (std::size_t i = 0; i < way.lines.size(); ++i) {
            at += kReading;
            int x = kNextX, y = kNextY;
            if (!way.lines[i].answers.empty()) {
                x = kAnswerX;
                y = kFirstAnswerY + kAnswerRow * static_cast<int>(way.choices.at(question++));
            } else if (i + 1 == way.lines.size()) {
                x = kOkX;
                y = kOkY;
            }
            presses += "at " + std::to_string(at) + " move_to " + std::to_string(x) + " " + std::to_string(y) + "\n";
            presses += "at " + std::to_string(at + 3) + " button down 1\nat " + std::to_string(at + 5) + " button up 1\n";
        }
        const std::int32_t end = at + 120;
        const testing::GameFolder game;
        const TextRun run = play_with_texts(game, GetParam(), testing::demo_listing_cut(listing, kTalkShown, presses, end), end);
        ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
        EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
        expect_dialogue(run.record, texts, way.lines);
        EXPECT_GE(run.record.first_shown(ending), 0) << "the story does not go on after the talk";
    }
}

// "Not now." keeps the story waiting: the guide's line read on, even where a last line's OK
// would stand, the talk stays open (asking when the player is ready) and the story does not go on
// to the scenario picture as it does after "Yes".
TEST_P(DrawnTexts, NotNowInTheFirstTalkKeepsTheStoryWaiting)
{
    const std::string listing = campaign_listing(GetParam());
    const testing::LanguageTexts texts(GetParam());
    const std::string base = "menu/dialogs/quests/q/sub_quests/intro/dialog/question/answer_2";
    const std::string waiting = testing::plain_words(written_text(texts, base + "/question/@text"));
    const std::string ending = written_text(texts, "menu/dialogs/quests/q/sub_quests/forest_edge/dialog/phrase_1/@text");
    // The talk's first line read on, "Not now." (the second answer's row), then its line read on
    // at the OK's place and at the next button's.
    const std::string presses = "at 660 move_to 956 624\nat 663 button down 1\nat 665 button up 1\n"
                                "at 720 move_to 510 568\nat 723 button down 1\nat 725 button up 1\n"
                                "at 780 move_to 920 700\nat 783 button down 1\nat 785 button up 1\n"
                                "at 840 move_to 956 624\nat 843 button down 1\nat 845 button up 1\n";
    const std::int32_t end = 1500;
    const testing::GameFolder game;
    const TextRun run = play_with_texts(game, GetParam(), testing::demo_listing_cut(listing, 600, presses, end), end);
    ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    EXPECT_GE(run.record.first_shown(written_text(texts, base + "/phrase_1/@text")), 0) << "\"Not now.\" not taken";
    EXPECT_GE(run.record.first_shown(waiting), 0) << "the guide does not wait for the player";
    EXPECT_LT(run.record.first_shown(ending), 0) << "the story goes on after \"Not now.\"";
}

// The main menu left standing: each frame's record lists every label of its buttons, as the
// screen shows them, not only the frame that painted a button first (a button keeps its picture
// and lays it again in the frames after), so a label blanked in a later frame would show.
TEST_P(DrawnTexts, EveryFrameOfTheMainMenuListsItsButtonsLabels)
{
    const std::string listing = campaign_listing(GetParam());
    const auto markers = testing::demo_listing_markers(listing);
    ASSERT_TRUE(markers.contains("main menu"));
    const std::int32_t menu = markers.at("main menu");
    const std::int32_t end = menu + 90;
    const testing::GameFolder game;
    const TextRun run = play_with_texts(game, GetParam(), testing::demo_listing_cut(listing, menu, "", end), end);
    ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
    const testing::LanguageTexts texts(GetParam());
    // The frames drawn from when the menu stands whole (its buttons shown at once) to the run's
    // end, by their update counts (not every update draws a frame).
    std::set<std::int64_t> frames;
    for (const testing::DrawnText& drawn : run.record.texts())
        if (drawn.frame >= menu + 30)
            frames.insert(drawn.frame);
    ASSERT_GE(frames.size(), 10u) << "the menu is drawn in too few frames to tell";
    for (const char* path : {"menu/buttons/main_play", "menu/buttons/main_results", "menu/buttons/main_trophy_room",
                             "menu/buttons/main_gallery", "menu/buttons/options", "menu/buttons/exit"}) {
        const std::string label = written_text(texts, path);
        std::string missing;
        for (const std::int64_t frame : frames)
            if (run.record.first_shown(label, frame) != frame)
                missing += " " + std::to_string(frame);
        EXPECT_EQ(missing, "") << path << ": \"" << label << "\" is not in the record of the frames" << missing;
    }
}

// The names a task list may show: the objects' and the groups' names (an object's pair name
// too), the lists' titles and counters, in words.
std::map<std::string, std::string> task_names(const testing::LanguageTexts& texts)
{
    std::map<std::string, std::string> names;  // by its words, its path
    const corvel::xml::XmlNodeReader reader(texts.file());
    for (const char* branch : {"menu/objs", "menu/groups", "menu/tasks_lists"}) {
        const corvel::xml::NodePtr node = corvel::xml::find_node(reader, branch);
        if (!node)
            continue;
        for (const auto& name : node->children()) {
            const std::string path = std::string(branch) + "/" + name->name();
            names.emplace(testing::plain_words(texts.text(path).value_or("")), path);
            for (const auto& inner : name->children())
                names.emplace(testing::plain_words(texts.text(path + "/" + inner->name()).value_or("")),
                              path + "/" + inner->name());
        }
    }
    names.emplace(testing::plain_words(texts.text("menu/game/interface/BonusTask/title").value_or("")),
                  "menu/game/interface/BonusTask/title");
    names.erase("");
    return names;
}

// Every hidden-object level in every play mode whose list shows names (by image shows pictures),
// played to its end by the scripted player in the language and replayed by the program: every
// entry its task list showed (drawn into the list's picture, at its top left) is a name of the
// language file, with a bonus entry's number before it or a group's count after it, or a
// counter of what is left. A task key the file does not know shows its path, and fails.
TEST_P(DrawnTexts, TheTaskListsOfEveryLevelAndModeShowTheLanguageFilesNames)
{
    const testing::LanguageTexts texts(GetParam());
    const std::map<std::string, std::string> names = task_names(texts);
    ASSERT_FALSE(names.empty());
    const std::regex numbered(R"(^\d+\. (.+)$)"), counted(R"(^(.+) \d+$)"), left(R"(^(.+:) \d+$)");
    const struct {
        const char* level;
        int mode;
    } plays[] = {
        {"forest", 0}, {"forest", 1}, {"forest", 4}, {"forest_differences", 2}, {"river", 0}, {"river", 1},
        {"river", 4},  {"river_differences", 2}, {"cave", 0}, {"cave", 1}, {"cave", 4},
    };
    // The play mode's lesson, where a new player meets it: the lesson of the search by keys shows
    // on no level, and the cave teaches its candle instead of its mode (not checked here; told in
    // the notes of this change).
    const std::map<std::string, const char*> mode_lessons = {
        {"forest 0", "menu/tutor/search_by_title"},         {"forest 1", "menu/tutor/search_pairs"},
        {"forest_differences 2", "menu/tutor/search_differences"}, {"river 0", "menu/tutor/search_by_title"},
        {"river 1", "menu/tutor/search_pairs"},             {"river_differences 2", "menu/tutor/search_differences"}};
    for (const auto& play : plays) {
        SCOPED_TRACE(std::string(play.level) + " mode " + std::to_string(play.mode));
        std::string arguments = std::string("--level ") + play.level + " --mode " + std::to_string(play.mode);
        const testing::GameFolder recorded;
        const fs::path demo = recorded.path() / "level.dmo";
        GameAppOptions options;
        options.level = play.level;
        options.play_mode = play.mode;
        options.language = GetParam();
        testing::ScriptedPlay scripted;
        scripted.stop_after_level = 30;
        scripted.most_steps = 20000;
        // The search for differences shows a counter only, which its first steps show; the
        // scripted player does not play it.
        if (play.mode == 2) {
            arguments += " --frames 1200";
        } else {
            std::uint64_t steps = 0, won = 0;
            testing::play_scripted(recorded, options, scripted, demo, [&](testing::ScriptedGamePlayer& app) {
                steps = app.step_count();
                won = app.level_end_step();
            });
            ASSERT_NE(won, 0u) << "the scripted player did not win in " << steps << " steps";
            arguments += " --play '" + demo.string() + "' --frames " + std::to_string(steps);
        }
        const testing::GameFolder game;
        const TextRun run = run_with_texts(game, GetParam(), arguments);
        ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
        EXPECT_TRUE(play.mode == 2 || run.run.output.find("level complete") != std::string::npos) << run.run.output;
        EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
        // The name an entry shows, alone, numbered or counted; empty: none.
        const auto name_in = [&](const std::string& entry) {
            std::smatch match;
            if (names.contains(entry))
                return entry;
            if ((std::regex_match(entry, match, numbered) || std::regex_match(entry, match, counted)) &&
                names.contains(match[1].str()))
                return match[1].str();
            return std::string();
        };
        const auto is_entry = [&](const std::string& entry) {
            std::smatch match;
            const bool named = !name_in(entry).empty();
            const bool counter =
                std::regex_match(entry, match, left) &&
                (match[1].str() == testing::plain_words(texts.text("menu/game/interface/tasks_list/pairs/left").value_or("-")) ||
                 match[1].str() ==
                     testing::plain_words(texts.text("menu/game/interface/tasks_list/differences/left").value_or("-")));
            return named || counter;
        };
        // The entries in each frame in their order; a name too long for its entry goes on in the
        // next line, drawn next (its first line may be drawn once more on its own, for its shine).
        std::set<std::string> shown;
        std::vector<std::string> frame_entries;
        std::int64_t frame = -1;
        const auto take_frame = [&] {
            std::set<std::string> first_lines;
            std::vector<std::string> entries;
            for (std::size_t i = 0; i < frame_entries.size(); ++i) {
                if (!is_entry(frame_entries[i]) && i + 1 < frame_entries.size() &&
                    is_entry(frame_entries[i] + " " + frame_entries[i + 1])) {
                    first_lines.insert(frame_entries[i]);
                    entries.push_back(frame_entries[i] + " " + frame_entries[i + 1]);
                    ++i;
                    continue;
                }
                entries.push_back(frame_entries[i]);
            }
            for (const std::string& entry : entries)
                if (!first_lines.contains(entry))
                    shown.insert(entry);
            frame_entries.clear();
        };
        for (const testing::DrawnText& drawn : run.record.texts()) {
            if (drawn.x != 0 || drawn.y != 15)
                continue;
            if (drawn.frame != frame)
                take_frame();
            frame = drawn.frame;
            frame_entries.push_back(testing::plain_words(drawn.text));
        }
        take_frame();
        EXPECT_FALSE(shown.empty()) << "no task list shown";
        const std::string level_mode = std::string(play.level) + " " + std::to_string(play.mode);
        if (mode_lessons.contains(level_mode))
            expect_shown(run.record, texts, mode_lessons.at(level_mode));
        for (const std::string& entry : shown) {
            EXPECT_TRUE(is_entry(entry)) << "the task list shows \"" << entry << "\", which is no task name of "
                                         << texts.file();
            // A name shown reads as reviewed.
            if (const std::string name = name_in(entry); !name.empty())
                written_text(texts, names.at(name));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Language, DrawnTexts, ::testing::Values("en", "ru"));

}  // namespace
}  // namespace kovra::game::drawn_texts_run
