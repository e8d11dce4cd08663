/*
 * Gives a test a played level together with a cheating switch that lasts as long as the level.
 * EditorLevel holds the switch and passes the same value to the level's options; its accessors go
 * through the play to the desktop, and from there to the game and the editor.
 */
#pragma once
// The demo level "forest" played with "debug/@cheating" on, so its desktop holds the level
// editor: the switch is set before the desktop is built and put back off afterwards.

#include "base/config/config_store.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/editor_interface.h"
#include "gui/tools/level_play.h"
#include "logic/game/game.h"

#include <memory>
#include <string>

namespace kovra::game::gui::editor_test {

class CheatingSwitch {
public:
    explicit CheatingSwitch(bool on) { set(on); }
    // Writes "0" rather than the value found before, so the switch ends up off even if it was on
    // earlier.
    ~CheatingSwitch() { set(false); }
    CheatingSwitch(const CheatingSwitch&) = delete;
    CheatingSwitch& operator=(const CheatingSwitch&) = delete;

private:
    static void set(bool on)
    {
        corvel::ConfigStore& store = corvel::application_config();
        store.set("debug/@cheating", on ? "1" : "0");
        (void)store.load_values();
    }
};

class EditorLevel {
public:
    explicit EditorLevel(bool cheating = true) : m_cheating(cheating)
    {
        demo::LevelPlayOptions options = demo::default_level_play_options();
        options.play_mode = "by_title";
        options.config.emplace_back("debug/@cheating", cheating ? "1" : "0");
        m_play = std::make_unique<demo::LevelPlay>(options);
    }

    [[nodiscard]] demo::LevelPlay& play() { return *m_play; }
    [[nodiscard]] GameDesktop& desktop() { return m_play->desktop(); }
    [[nodiscard]] logic::Game& game() { return *desktop().game(); }
    // Dereferenced without a check, so it needs a level built with cheating on.
    [[nodiscard]] EditorInterface& editor() { return *desktop().editor(); }
    bool key(std::uint32_t code) { return m_play->run_line("key " + std::to_string(code)); }

private:
    // Must stay above m_play: members are destroyed in reverse order, so the level goes first and
    // the switch after it.
    CheatingSwitch m_cheating;
    std::unique_ptr<demo::LevelPlay> m_play;
};

}  // namespace kovra::game::gui::editor_test
