/*
 * Exercises a level's ambient sound player with a headless sound rig and a clock that the tests
 * move by hand. A test writes a sound list, gives its path to init, then sets the time and calls
 * update, and reads the outcome from the player's entries: the sound handle and the next start
 * time. Start times can be checked exactly because an interval has equal limits or the random
 * numbers are replayed from the same seed.
 */
#include "gui/extras/level_sounds_player.h"

#include "corvel/skins/skin_sounds.h"
#include "framework/sound/tests/sound_test_rig.h"
#include "framework/testing/app_parts_access.h"
#include "framework/testing/test_app.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::game::gui {
namespace {

// A null argument leaves its attribute out, which is how the cases make incomplete entries. The
// number becomes part of the element's name, so a list can have gaps too.
std::string sound_entry(int i, const char* fname, const char* looped, const char* interval)
{
    std::string e = "<sound" + std::to_string(i);
    if (fname)
        e += std::string(" fname=\"") + fname + "\"";
    if (looped)
        e += std::string(" looped=\"") + looped + "\"";
    if (interval)
        e += std::string(" time_interval=\"") + interval + "\"";
    return e + "/>";
}

// A level folder with the ambient sounds "wind" and "bird" (short tones) and a sound list; the
// current folder is the level folder's, as the game runs with it.
struct LevelSounds : ::testing::Test {
    // The order matters: app and in_folder are built from parts of rig and, declared after it, are
    // destroyed before it.
    Tulo::testing::SoundRig rig;
    Tulo::testing::TestApp app{rig.headless};
    Tulo::testing::InFolder in_folder{rig.dir.path()};
    float now = 0.0f;

    LevelSounds()
    {
        Tulo::testing::AppPartsAccess::SetSoundManager(app.SoundLevels(), std::move(rig.manager));
        using namespace Tulo::testing;
        const std::string tone = Riff(FmtChunk(1, 22050, 16) + DataChunk(Samples16(2205, 1000)));
        rig.Write("data/sound/game/amb/wind.wav", tone);
        rig.Write("data/sound/game/amb/bird.wav", tone);
        platform::srand(7);
    }
    // Takes the manager out of the app while app and rig still exist, since members are destroyed
    // only after this body.
    ~LevelSounds() override { Tulo::testing::AppPartsAccess::SetSoundManager(app.SoundLevels(), nullptr); }

    std::string list(const std::string& entries)
    {
        return rig.Write("amb.xml", "<level><sounds>" + entries + "</sounds></level>");
    }
    // The function reads now at each call, so assigning now moves the player's time. It holds a
    // pointer to the fixture, which must outlive the player.
    LevelSoundsPlayer::PlayTime clock() { return [this] { return now; }; }
};

TEST_F(LevelSounds, TheListEndsAtTheFirstIncompleteEntry)
{
    struct Case {
        const char* name;
        std::string entries;
        std::vector<std::string> read;
    };
    // The first case shows that numbers are read upwards from 0: with sound2 missing, sound3 is
    // not reached. In the second, an incomplete entry 0 also drops the complete entry 1.
    const Case cases[] = {
        {"entries 0, 1 and 3",
         sound_entry(0, "wind", "true", "0;0") + sound_entry(1, "bird", "false", "5;5") + sound_entry(3, "bird", "false", "1;2"),
         {"wind", "bird"}},
        {"entry 0 without looped", sound_entry(0, "wind", nullptr, "0;0") + sound_entry(1, "bird", "false", "5;5"), {}},
        {"entry 1 without an interval", sound_entry(0, "wind", "true", "0;0") + sound_entry(1, "bird", "false", nullptr), {"wind"}},
        {"entry 0 without a name", sound_entry(0, nullptr, "true", "0;0"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSoundsPlayer player(clock(), &app.SoundLevels());
        player.init(list(c.entries));
        std::vector<std::string> names;
        for (const AmbientSound& s : player.sounds())
            names.push_back(s.file_name);
        EXPECT_EQ(names, c.read);
    }
}

TEST_F(LevelSounds, AnUnreadableListPlaysNothingAndAnOddLoopedFlagReadsFalse)
{
    LevelSoundsPlayer missing(clock(), &app.SoundLevels());
    missing.init((rig.dir / "none.xml").string());
    EXPECT_EQ(missing.state(), LevelSoundsPlayer::State::not_started);
    EXPECT_TRUE(missing.sounds().empty());

    LevelSoundsPlayer odd(clock(), &app.SoundLevels());
    odd.init(list(sound_entry(0, "wind", "yes", "3;4") + sound_entry(1, "bird", "true", "0;0")));
    ASSERT_EQ(odd.sounds().size(), 2u);  // the level goes on with the rest of the list
    EXPECT_FALSE(odd.sounds()[0].looped);
    EXPECT_TRUE(odd.sounds()[1].looped);
}

TEST_F(LevelSounds, LoopsPlayAtOnceAndTheOthersRepeatOnPlayTime)
{
    LevelSoundsPlayer player(clock(), &app.SoundLevels());
    player.init(list(sound_entry(0, "wind", "true", "0;0") + sound_entry(1, "bird", "false", "5;5")));
    ASSERT_EQ(player.sounds().size(), 2u);
    // References, not copies: update changes the entries in place and the checks below read the
    // new values.
    const AmbientSound& wind = player.sounds()[0];
    const AmbientSound& bird = player.sounds()[1];
    EXPECT_EQ(player.state(), LevelSoundsPlayer::State::playing);
    EXPECT_TRUE(corvel::is_sound_playing(&app.SoundLevels(), wind.sound));
    EXPECT_EQ(bird.sound, corvel::no_sound_handle());
    // Equal limits make the pause exactly 5 whatever the random number, and the first start waits
    // for it too: 0 + 5.
    EXPECT_FLOAT_EQ(bird.next_start, 5.0f);

    now = 4.9f;
    player.update(true);
    EXPECT_EQ(bird.sound, corvel::no_sound_handle());
    now = 5.0f;
    player.update(true);
    const int first = bird.sound;
    EXPECT_NE(first, corvel::no_sound_handle());
    EXPECT_FLOAT_EQ(bird.next_start, 10.0f);  // counted from the start, not the end
    // Due at 10 but updated only at 10.5: the next pause counts from the real start, 10.5 + 5 =
    // 15.5, not from the due time.
    now = 10.5f;
    player.update(true);
    EXPECT_NE(bird.sound, first);
    EXPECT_FLOAT_EQ(bird.next_start, 15.5f);
}

TEST_F(LevelSounds, ARandomPauseFallsInsideItsInterval)
{
    // "5" alone has no maximum: the pause lies between 0 and 5.
    LevelSoundsPlayer player(clock(), &app.SoundLevels());
    player.init(list(sound_entry(0, "bird", "false", "2;4") + sound_entry(1, "wind", "false", "5")));
    // The same seed as in the fixture's constructor replays the numbers that init drew. This holds
    // while each entry takes one number, in list order, and nothing else draws before them.
    platform::srand(7);
    const float r0 = static_cast<float>(platform::rand() / 32767.0);
    const float r1 = static_cast<float>(platform::rand() / 32767.0);
    EXPECT_FLOAT_EQ(player.sounds()[0].next_start, 2.0f + 2.0f * r0);
    EXPECT_FLOAT_EQ(player.sounds()[1].next_start, 5.0f - 5.0f * r1);
}

TEST_F(LevelSounds, APauseStopsEverythingAndTheReturnStartsAnew)
{
    LevelSoundsPlayer player(clock(), &app.SoundLevels());
    player.init(list(sound_entry(0, "wind", "true", "0;0") + sound_entry(1, "bird", "false", "5;5")));
    const AmbientSound& wind = player.sounds()[0];
    const AmbientSound& bird = player.sounds()[1];
    // Copied, because wind refers to the entry, whose handle changes when the loop starts again.
    const int first_wind = wind.sound;

    now = 1.0f;
    player.update(false);
    EXPECT_EQ(player.state(), LevelSoundsPlayer::State::stopped);
    EXPECT_FALSE(corvel::is_sound_playing(&app.SoundLevels(), first_wind));
    now = 6.0f;  // the bird falls due while the sounds may not be heard
    player.update(false);
    EXPECT_EQ(bird.sound, corvel::no_sound_handle());

    player.update(true);
    EXPECT_EQ(player.state(), LevelSoundsPlayer::State::playing);
    EXPECT_NE(wind.sound, first_wind);  // the loop plays again from its beginning
    EXPECT_TRUE(corvel::is_sound_playing(&app.SoundLevels(), wind.sound));
    EXPECT_EQ(bird.sound, corvel::no_sound_handle());  // rescheduled, not played at the return
    // The sounds return at 6 and the pause is 5, so 6 + 5 = 11.
    EXPECT_FLOAT_EQ(bird.next_start, 11.0f);
}

TEST_F(LevelSounds, DestructionStopsWhatPlays)
{
    // The handle is copied out because the entry dies with the player at the end of the inner
    // block.
    int wind = 0;
    {
        LevelSoundsPlayer player(clock(), &app.SoundLevels());
        player.init(list(sound_entry(0, "wind", "true", "0;0")));
        wind = player.sounds()[0].sound;
        ASSERT_TRUE(corvel::is_sound_playing(&app.SoundLevels(), wind));
    }
    EXPECT_FALSE(corvel::is_sound_playing(&app.SoundLevels(), wind));
}

}  // namespace
}  // namespace kovra::game::gui
