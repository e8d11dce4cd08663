/*
 * Checks the radio game from the alphabet's text to the sent message, on settings built in memory.
 * The fixture class makes a fresh game over a small table; a test that needs other values changes
 * the table and builds again before it plays. Time moves through update, so tests pass exact
 * seconds, or zero where only the state should advance. Play runs from tuning through the match
 * and its effect to transmitting. The spring's offset and speed are static members of Radio and
 * outlive a game.
 */
#include "minigames/radio/radio.h"
#include "minigames/radio/radio_maker.h"
#include "minigames/testing/game_fixture.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace kovra::radio {
namespace {

// In the first set the space and the exclamation mark have no code, and the message mixes cases to
// exercise the lower-case lookup. In the second set no character of the message has a code.
const char* const texts =
    "<menu><r><alphabet>Ss...Oo---Ee.</alphabet><message>sO s!</message>"
    "<transmitting_indicator>On air</transmitting_indicator></r>"
    "<empty><alphabet>Ss...</alphabet><message>, !</message></empty></menu>";

// Target wave length 100, amplitude 60; the player's 60 and 20; knobs step 20 within [40, 160].
// Zero effect and fade times: the matched state passes in one update.
corvel::XmlAttributesReader settings_table(const std::string& lang = "menu/r")
{
    corvel::XmlAttributesReader r;
    r["g/@lang_xml_path"] = lang;
    // Both ends are 1000 seconds, far longer than the tests play, so the target stays put unless a
    // test shortens this.
    r["g/@wave_dst_change_time_interval"] = "1000;1000";
    r["g/@click_short_time"] = "0.25";
    r["g/@wave_matched_color"] = "200;100";
    r["g/wave_dst_params/@length"] = "100";
    r["g/wave_dst_params/@amplitude"] = "60";
    r["g/wave_dst_params/@speed"] = "50";
    r["g/wave_dst_params/out_box/@position"] = "10;20";
    r["g/wave_dst_params/out_box/@dimensions"] = "100;40";
    r["g/wave_user_params/@length"] = "60";
    r["g/wave_user_params/@amplitude"] = "20";
    r["g/wave_user_params/@color"] = "0;0;0";
    for (const char* c : {"g/changing_length", "g/changing_amplitude"}) {
        r[std::string(c) + "/@value_min"] = "40";
        r[std::string(c) + "/@value_max"] = "160";
        r[std::string(c) + "/@step_abs"] = "20";
        r[std::string(c) + "/@wave_dst_changing_speed"] = "10";
    }
    return r;
}

class RadioGame : public ::testing::Test {
protected:
    void SetUp() override { build(settings_table()); }
    // May be called again within a test, replacing both settings and game. The callbacks are in
    // place before create and count into the fixture, which outlives the game.
    void build(const corvel::XmlAttributesReader& table)
    {
        settings = std::make_shared<RadioSettings>(table, "g", nullptr);
        settings->set_callbacks(nullptr, [this] { ++actions_23; }, [this] { ++actions_24; });
        game = std::make_unique<Radio>();
        game->create(settings);
    }
    // Length +2 steps and amplitude +2 steps reach the target; two updates of no time pass
    // the match and its effect.
    void tune_and_match()
    {
        for (int i = 0; i < 2; ++i) {
            game->inc_wave_user_length();
            game->inc_wave_user_amplitude();
        }
        game->update(0.0f);
        game->update(0.0f);
        // A fatal assertion leaves just this helper, so the calling test goes on after a failure
        // here.
        ASSERT_EQ(game->state(), Radio::state_transmitting);
    }
    // The update between press and release gives the key its held time: below click_short_time,
    // 0.25 here, the release makes a dot, and from that value on a dash.
    void key(float seconds)
    {
        game->transmitter_switch_pressed();
        game->update(seconds);
        game->transmitter_switch_released();
    }

    // Declared first, so that it is built before the settings look up their texts and destroyed
    // after the game.
    minigames::testing::GameFixture fixture{texts};
    std::shared_ptr<RadioSettings> settings;
    std::unique_ptr<Radio> game;
    int actions_23 = 0;
    int actions_24 = 0;
};

TEST(RadioAlphabet, EntriesTakeAnOptionalSecondFormAndARunOfSymbols)
{
    struct Case {
        std::u16string text;
        std::u16string keys;          // in map order
        std::u16string characters;    // per key
        std::vector<std::string> codes;
        std::vector<bool> primary;
    };
    const Case cases[] = {
        {u"Aa.-Bb-...", u"ab", u"AB", {".-", "-..."}, {true, true}},
        {u"A.-", u"a", u"A", {".-"}, {true}},
        {u"1x.-", u"1x", u"1x", {".-", ".-"}, {true, false}},  // forms of different keys: both stored
        {u"AaBb-", u"ab", u"AB", {"", "-"}, {true, true}},      // no symbols: an empty code
        {u"Aa.A.-", u"a", u"A", {".-"}, {true}},               // a later entry replaces an earlier one
    };
    for (const Case& c : cases) {
        const Alphabet alphabet = parse_alphabet(c.text);
        // Fatal, since the loop below indexes the expected lists by map position and extra entries
        // would run past their ends.
        ASSERT_EQ(alphabet.size(), c.keys.size());
        std::size_t i = 0;
        for (const auto& [key, entry] : alphabet) {
            EXPECT_EQ(key, c.keys[i]);
            EXPECT_EQ(entry.character, c.characters[i]);
            EXPECT_EQ(entry.code, c.codes[i]);
            EXPECT_EQ(entry.primary, c.primary[i]);
            ++i;
        }
    }
}

TEST(RadioSettings, ReadsWavesColoursAndReportsMissingTexts)
{
    minigames::testing::GameFixture fixture{texts};
    kovra::testing::LogCapture log;
    const RadioSettings s(settings_table("menu/none"), "g", nullptr);
    EXPECT_EQ(log.expectations("skin().text_exist(lang_xml_path + \"/alphabet\")"), 1);
    EXPECT_EQ(log.expectations("skin().text_exist(lang_xml_path + \"/message\")"), 1);
    EXPECT_EQ(s.message, u"menu/none/message");  // a missing text is its own path
    EXPECT_EQ(s.wave_matched_color, Tulo::Color(200, 100, 0, 255));
    EXPECT_EQ(s.wave_dst_params.out_box, math::Rect2<int>(10, 20, 110, 60));
    EXPECT_EQ(s.wave_dst_params.speed, 50.0f);
    EXPECT_EQ(s.wave_user_params.speed, 0.0f);  // absent: left as constructed
    EXPECT_EQ(s.wave_dst_change_time_interval, math::Point2f(1000.0f, 1000.0f));
}

TEST(RadioSettings, ACountPerColumnThatIsNoNumberMakesNoGame)
{
    minigames::testing::GameFixture fixture{texts};
    corvel::XmlAttributesReader r = settings_table();
    r["g/alphabet/@elements_num_in_col"] = "six";
    EXPECT_THROW(RadioSettings(r, "g", nullptr), std::exception);
}

TEST(RadioSettings, AFontTheSkinLacksMakesNoGameAndNamesTheFile)
{
    minigames::testing::GameFixture fixture{texts};
    const auto& table = fixture.table("<mini_games><g lang_xml_path=\"menu/r\"><message font_id=\"NONE\"/></g></mini_games>");
    kovra::testing::LogCapture log;
    EXPECT_FALSE(make_radio(table, "g", fixture.services()));
    EXPECT_EQ(log.count(fixture.table_file()), 1) << log.text();
}

// Five steps of 20 take the length from 60 to its maximum of 160, and three more change nothing.
// The amplitude starts at 20, under the minimum of 40, and lowering it must not lift it. All
// sixteen turns reach the callback.
TEST_F(RadioGame, KnobsStepWithinTheRangeAndAlwaysTellTheHost)
{
    for (int i = 0; i < 8; ++i)
        game->inc_wave_user_length();
    EXPECT_EQ(game->user_wave().length, 160.0f);
    for (int i = 0; i < 8; ++i)
        game->dec_wave_user_amplitude();
    EXPECT_EQ(game->user_wave().amplitude, 20.0f);  // below the minimum already: stays
    EXPECT_EQ(actions_23, 16);
}

TEST_F(RadioGame, TheShownTargetFollowsAtItsSpeedAndTheMatchComparesTheTarget)
{
    game->update(0.5f);
    EXPECT_EQ(game->state(), Radio::state_tuning);
    EXPECT_EQ(game->dst_wave().length, 100.0f);  // already on its target
    game->inc_wave_user_length();
    game->inc_wave_user_length();  // 100: length matches
    game->inc_wave_user_amplitude();
    // An update checks the match even when given no time. The tolerance excludes its own limit: 60
    // less 40 is exactly one step of 20, which is no match.
    game->update(0.0f);
    EXPECT_EQ(game->state(), Radio::state_tuning);  // amplitude 40 is a whole step from 60
    game->inc_wave_user_amplitude();
    game->update(0.0f);
    EXPECT_EQ(game->state(), Radio::state_matched);
    EXPECT_EQ(actions_24, 1);
}

// With an interval of 0;0 a new target is due at each update. The player's length of 60 and
// amplitude of 20 leave only lengths above 80 and amplitudes above 40 within the range. The shown
// wave follows at 10 units per second, so at most 1 per update, with 0.01 for rounding.
TEST_F(RadioGame, ANewTargetLiesMoreThanAStepFromThePlayer)
{
    corvel::XmlAttributesReader r = settings_table();
    r["g/@wave_dst_change_time_interval"] = "0;0";
    build(r);
    for (int i = 0; i < 50; ++i) {
        game->update(0.1f);
        ASSERT_EQ(game->state(), Radio::state_tuning);
        EXPECT_GT(std::fabs(game->target_length() - game->user_wave().length), 20.0f);
        EXPECT_GT(std::fabs(game->target_amplitude() - game->user_wave().amplitude), 20.0f);
        const float moved = std::fabs(game->dst_wave().length - 100.0f);
        EXPECT_LE(moved, 10.0f * 0.1f * static_cast<float>(i + 1) + 0.01f);
    }
}

// The range is the single value 60, which is also the player's length, so no choice lies more than
// a step away. The pick must still end, with 60 as the target.
TEST_F(RadioGame, ARangeWithNoValueFarEnoughDoesNotHang)
{
    corvel::XmlAttributesReader r = settings_table();
    r["g/@wave_dst_change_time_interval"] = "0;0";
    r["g/changing_length/@value_max"] = "60";
    r["g/changing_length/@value_min"] = "60";
    build(r);
    game->update(0.1f);
    EXPECT_EQ(game->target_length(), 60.0f);
}

// Halfway through a one-second effect the black wave has reached half of 200;100, the target's
// alpha has fallen from 255 to 127, and the player's wave has taken the target's speed of 50.
// Submitting meanwhile changes nothing. At the full second the spring's offset no longer counts
// and the amplitude is 60 again.
TEST_F(RadioGame, TheMatchEffectBlendsTheColourFadesTheTargetAndOpensTransmitting)
{
    corvel::XmlAttributesReader r = settings_table();
    r["g/@wave_matched_effect_time"] = "1";
    r["g/@background_1_appearing_time"] = "0.5";
    r["g/@wave_vibration_speed_initial"] = "10";
    build(r);
    for (int i = 0; i < 2; ++i) {
        game->inc_wave_user_length();
        game->inc_wave_user_amplitude();
    }
    game->update(0.0f);
    ASSERT_EQ(game->state(), Radio::state_matched);
    game->update(0.5f);  // speeds differ: the spring starts, then half the effect
    EXPECT_EQ(game->user_wave().speed, 50.0f);
    EXPECT_EQ(game->user_wave().color.GetRed(), 100);
    EXPECT_EQ(game->user_wave().color.GetGreen(), 50);
    EXPECT_EQ(game->dst_wave().color.GetAlpha(), 127);
    EXPECT_EQ(game->user_wave().amplitude, 60.0f + Radio::vibration_offset);
    EXPECT_NE(Radio::vibration_offset, 0.0f);
    game->submit_wave_user();
    EXPECT_EQ(game->state(), Radio::state_matched);
    game->update(0.5f);
    EXPECT_EQ(game->user_wave().color, Tulo::Color(200, 100, 0, 255));
    EXPECT_EQ(game->user_wave().amplitude, 60.0f);
    EXPECT_EQ(game->background_1_alpha(), 255.0f);
    EXPECT_EQ(game->state(), Radio::state_transmitting);
}

// Equal speeds leave the spring unstarted, so the configured speed of 10 must not move the offset.
// The static values are set by hand because an earlier game may have left others; the offset of 2
// then adds to the amplitude of 60.
TEST_F(RadioGame, WavesOfOneSpeedKeepTheSpringAsTheLastGameLeftIt)
{
    corvel::XmlAttributesReader r = settings_table();
    r["g/wave_user_params/@speed"] = "50";
    r["g/@wave_matched_effect_time"] = "1";
    r["g/@wave_vibration_speed_initial"] = "10";
    build(r);
    Radio::vibration_offset = 2.0f;
    Radio::vibration_speed = 0.0f;
    for (int i = 0; i < 2; ++i) {
        game->inc_wave_user_length();
        game->inc_wave_user_amplitude();
    }
    game->update(0.0f);
    game->update(0.1f);
    EXPECT_EQ(Radio::vibration_offset, 2.0f);  // no spring constant: the offset stays
    EXPECT_EQ(game->user_wave().amplitude, 62.0f);
}

// A wrong symbol clears the current letter but keeps the letters already sent. The last dash of
// the O carries the space with it, and the last dot of the second s carries the exclamation mark,
// so no further key is needed.
TEST_F(RadioGame, KeyingSendsTheMessageLetterByLetter)
{
    tune_and_match();
    key(0.1f);
    key(0.1f);
    EXPECT_EQ(game->dots_and_dashes_curr(), "..");
    key(0.3f);  // a dash where a dot is due: only this letter starts again
    EXPECT_EQ(game->dots_and_dashes_curr(), "");
    key(0.1f);
    key(0.1f);
    key(0.1f);
    EXPECT_EQ(game->message_sent(), u"s");
    key(0.25f);  // exactly the short time: a dash
    EXPECT_EQ(game->dots_and_dashes_curr(), "-");
    key(0.3f);
    key(0.3f);
    EXPECT_EQ(game->message_sent(), u"sO ");  // the space has no code: passed over at once
    key(0.1f);
    key(0.1f);
    EXPECT_FALSE(game->is_complete());
    key(0.1f);  // "!" has no code either: the message ends
    EXPECT_TRUE(game->is_complete());
    EXPECT_EQ(game->message_sent(), u"sO s!");
}

// No character of ", !" has a code, so a single dot passes over the whole message.
TEST_F(RadioGame, AMessageWithoutCodesIsSentAtTheFirstRelease)
{
    build(settings_table("menu/empty"));
    tune_and_match();
    key(0.1f);
    EXPECT_TRUE(game->is_complete());
}

TEST_F(RadioGame, AWaveIsDrawnOnlyInsideItsBox)
{
    corvel::XmlAttributesReader r = settings_table();
    r["g/wave_dst_params/@amplitude"] = "200";  // swings far past the 40-pixel box
    r["g/wave_dst_params/@color"] = "255;255;255";
    build(r);
    Tulo::MemoryImage image(nullptr);
    image.SetSize(200, 100);
    Tulo::Graphics g(&image);
    g.SetColor(Tulo::Color(0, 0, 0, 0));  // the outline in no colour
    game->draw(&g);
    int inside = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Compares the high four bits of red, green and blue, so a slightly dimmed white still
            // counts and alpha is ignored.
            const bool white = (image.GetBits()[y * 200 + x] & 0xF0F0F0u) == 0xF0F0F0u;
            // The box is half-open: 10 plus 100 makes 110 the first column outside, and 20 plus 40
            // makes 60 the first row.
            const bool in_box = x >= 10 && x < 110 && y >= 20 && y < 60;
            if (white) {
                EXPECT_TRUE(in_box) << x << ", " << y;
                ++inside;
            }
        }
    }
    // Keeps the test from passing when nothing was drawn.
    EXPECT_GT(inside, 10);
}

}  // namespace
}  // namespace kovra::radio
