// No key means two things at once on one screen: every table of keys that can act on a screen
// together (the framework's developer keys, the layout editor's, the screen's own cheat keys, the
// level editor's), under any setting of the switches, binds each key with its modifiers once.

#include "corvel/shell/layout_editor_keys.h"
#include "framework/app/developer_keys.h"
#include "gui/desktop/desktop_keys.h"
#include "gui/level_editor/level_editor_keys.h"
#include "gui/minigame_host/minigame_keys.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Bound {
    Tulo::KeyCondition when;
    std::string what;  // the table and what the key does there
};

template <class Action>
void add(std::vector<Bound>& screen, const char* table, std::span<const Tulo::KeyBinding<Action>> bindings,
         unsigned needs_on = 0)
{
    for (const auto& binding : bindings) {
        Tulo::KeyCondition when = binding.when;
        when.needsOn |= needs_on;
        screen.push_back({when, std::string(table) + ": " + binding.does});
    }
}

void expect_one_meaning_per_key(const std::vector<Bound>& screen)
{
    for (std::size_t a = 0; a < screen.size(); ++a)
        for (std::size_t b = a + 1; b < screen.size(); ++b)
            EXPECT_FALSE(screen[a].when.Overlaps(screen[b].when))
                << "key " << screen[a].when.key << " means \"" << screen[a].what << "\" and \"" << screen[b].what << "\"";
}

TEST(KeyTables, NoKeyMeansTwoThingsOnThePlayScreen)
{
    std::vector<Bound> play;
    add(play, "developer keys", Tulo::DeveloperKeys());
    add(play, "layout editor", kovra::corvel::layout_editor_keys());
    add(play, "play desktop", kovra::game::gui::desktop_keys());
    // The level editor exists only with cheating.
    add(play, "level editor", kovra::game::gui::level_editor_keys(), Tulo::kCheating);
    expect_one_meaning_per_key(play);
}

TEST(KeyTables, NoKeyMeansTwoThingsOnAMiniGamesScreen)
{
    std::vector<Bound> mini_game;
    add(mini_game, "developer keys", Tulo::DeveloperKeys());
    add(mini_game, "layout editor", kovra::corvel::layout_editor_keys());
    add(mini_game, "mini-game host", kovra::game::gui::minigame_keys());
    expect_one_meaning_per_key(mini_game);
}

// F3 with the developer keys and cheating both on: the frame-rate overlay, not the level save.
TEST(KeyTables, TheDeveloperKeysHoldF2AndF3WhileTheyAreOn)
{
    const unsigned both = Tulo::kDeveloperKeys | Tulo::kCheating;
    for (const std::uint32_t key : {platform::vk_f2, platform::vk_f3}) {
        SCOPED_TRACE(key);
        EXPECT_NE(Tulo::FindKeyBinding(Tulo::DeveloperKeys(), key, 0, both), nullptr);
        EXPECT_EQ(Tulo::FindKeyBinding(kovra::game::gui::desktop_keys(), key, 0, both), nullptr);
        EXPECT_NE(Tulo::FindKeyBinding(kovra::game::gui::desktop_keys(), key, 0, Tulo::kCheating), nullptr);
    }
}

}  // namespace
