#include "corvel/shell/music_playlist.h"

#include "corvel/utils/app_host.h"

#include "framework/sound/music_interface.h"
#include "framework/sound/sound_manager.h"
#include "framework/testing/app_parts_access.h"
#include "framework/testing/test_app.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kovra::corvel {
namespace {

// A music player that only remembers: what was loaded under which number, what plays, what
// faded out and what was unloaded. A track plays from its fade-in until the test ends it.
class FakeMusic : public Tulo::MusicInterface {
public:
    bool LoadTrack(int id, const std::string& fileName) override
    {
        loads.push_back(fileName);
        paths[id] = fileName;
        return fileName != "broken.ogg";
    }
    void FadeInTrack(int id, int, double speed, bool noLoop) override
    {
        if (paths[id] != "broken.ogg")
            playing.insert(id);
        fade_in_speed = speed;
        looping = !noLoop;
    }
    void FadeOutTrack(int id, bool stopAtSilence, double) override { faded.push_back(id); }
    void UnloadTrack(int id) override { unloaded.push_back(id); }
    bool IsTrackPlaying(int id) override { return playing.count(id) != 0; }

    std::vector<std::string> loads;
    std::map<int, std::string> paths;
    std::set<int> playing;
    std::vector<int> faded;
    std::vector<int> unloaded;
    double fade_in_speed = 0;
    bool looping = false;
};

class MusicPlaylistTest : public ::testing::Test {
protected:
    MusicPlaylistTest()
    {
        // The headless audio with a window to play for is a sound output that is ready.
        Tulo::testing::AppPartsAccess::SetMainWindow(app.Window(), host.windows.create_window({.title = u"music", .visible = true}));
        app.SoundLevels().StartSound();
        auto fake = std::make_unique<FakeMusic>();
        music = fake.get();
        Tulo::testing::AppPartsAccess::SetMusicInterface(app.SoundLevels(), std::move(fake));
    }
    // Ends the track that plays now, then runs one update.
    void end_current_track()
    {
        music->playing.erase(static_cast<int>(list.current_id()));
        list.update();
    }

    platform::HeadlessServices host;
    Tulo::testing::TestApp app{host};
    AppHost app_host{app};
    FakeMusic* music = nullptr;
    platform::testing::TempDir dir;
    MusicPlaylist list{&app_host};
};

TEST_F(MusicPlaylistTest, ReadsOneTrackALineAndLosesOnlyTheLineBreak)
{
    const std::string file = dir.write("list.txt", "a.ogg\nb.ogg\r\n\n  c.ogg \nlast.ogg").string();
    ASSERT_TRUE(list.load(file));
    const std::vector<std::string> expect = {"a.ogg", "b.ogg", "", "  c.ogg ", "last.ogg"};
    ASSERT_EQ(list.track_count(), expect.size());
    for (std::size_t i = 0; i < expect.size(); ++i)
        EXPECT_EQ(list.track(i), expect[i]) << i;
    EXPECT_EQ(list.file_name(), file);

    EXPECT_FALSE(list.load((dir / "missing.txt").string()));  // nothing changes
    EXPECT_EQ(list.file_name(), file);
    EXPECT_EQ(list.track_count(), expect.size());
}

TEST_F(MusicPlaylistTest, InFileOrderTheTracksFollowEachOtherAndWrap)
{
    ASSERT_TRUE(list.load(dir.write("list.txt", "0.ogg\n1.ogg\n2.ogg\n").string()));
    list.set_fade_in_speed(0.01);
    list.play();
    for (int i = 0; i < 4; ++i)
        end_current_track();
    const std::vector<std::string> order = {"0.ogg", "1.ogg", "2.ogg", "0.ogg", "1.ogg"};
    EXPECT_EQ(music->loads, order);
    EXPECT_DOUBLE_EQ(music->fade_in_speed, 0.01);
    EXPECT_TRUE(music->looping);

    list.stop();
    list.play();  // starts from the first track again
    EXPECT_EQ(music->loads.back(), "0.ogg");
}

TEST_F(MusicPlaylistTest, EveryTrackGetsANewNumberAndFadedTracksAreUnloadedOnceSilent)
{
    ASSERT_TRUE(list.load(dir.write("list.txt", "only.ogg\n").string()));
    list.set_order(MusicPlaylist::random_order);
    list.play();
    const std::uint32_t first = list.current_id();
    end_current_track();
    const std::uint32_t second = list.current_id();
    EXPECT_NE(second, first);  // the same track under a new number
    EXPECT_EQ(music->loads, (std::vector<std::string>{"only.ogg", "only.ogg"}));

    // Stopping fades the track out; it stays loaded while it still sounds, and goes once silent
    // even though the list no longer plays.
    list.stop();
    EXPECT_EQ(music->faded.back(), static_cast<int>(second));
    list.update();
    EXPECT_EQ(music->unloaded, (std::vector<int>{static_cast<int>(first)}));  // ended: silent
    EXPECT_EQ(list.fading_count(), 1u);
    music->playing.erase(static_cast<int>(second));
    list.update();
    EXPECT_EQ(list.fading_count(), 0u);
    EXPECT_EQ(music->unloaded, (std::vector<int>{static_cast<int>(first), static_cast<int>(second)}));
}

TEST_F(MusicPlaylistTest, ATrackThatDoesNotLoadIsPassedOver)
{
    ASSERT_TRUE(list.load(dir.write("list.txt", "broken.ogg\ngood.ogg\n").string()));
    list.play();
    list.update();  // the broken track never plays: the next one follows
    EXPECT_EQ(music->loads, (std::vector<std::string>{"broken.ogg", "good.ogg"}));
    EXPECT_TRUE(music->playing.count(static_cast<int>(list.current_id())));
}

TEST_F(MusicPlaylistTest, AfterAWholeRoundOfFailedTracksTheListIsSilentUntilAnotherIsLoaded)
{
    ASSERT_TRUE(list.load(dir.write("list.txt", "broken.ogg\nbroken.ogg\nbroken.ogg\n").string()));
    list.play();
    for (int pass = 0; pass < 20; ++pass)
        list.update();
    EXPECT_EQ(music->loads.size(), 3u);  // one round, then no more tries
    list.stop();
    list.play();  // the same list again: still nothing to try
    for (int pass = 0; pass < 20; ++pass)
        list.update();
    EXPECT_EQ(music->loads.size(), 3u);

    // Another list is tried afresh; a track that loads ends the count of failures.
    ASSERT_TRUE(list.load(dir.write("other.txt", "broken.ogg\ngood.ogg\n").string()));
    list.stop();
    list.play();
    list.update();
    EXPECT_EQ(music->loads.back(), "good.ogg");
    EXPECT_TRUE(music->playing.count(static_cast<int>(list.current_id())));
}

TEST_F(MusicPlaylistTest, WithoutASoundOutputNothingStarts)
{
    Tulo::testing::AppPartsAccess::SetSoundManager(app.SoundLevels(), nullptr);
    ASSERT_TRUE(list.load(dir.write("list.txt", "a.ogg\n").string()));
    list.play();
    EXPECT_TRUE(music->loads.empty());
    MusicPlaylist empty{&app_host};
    empty.play();  // no tracks: nothing audible, nothing fails
    empty.update();
}

}  // namespace
}  // namespace kovra::corvel
