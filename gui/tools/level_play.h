#pragma once
// A demo level played on the play desktop without a window: a session with one logged-in player
// in a user folder of its own, the desktop over a headless 1024 x 768 display, and a small script
// of input (moves, clicks, keys, hints, "find" clicks on the objects the task list wants) that
// drives it frame by frame. The play demo program and the desktop's end-to-end tests use it.
//
// Script lines (blank lines and lines starting with # are skipped):
//   wait MS          run frames for MS milliseconds of ticks
//   move X Y         the mouse moves to (X, Y)
//   click X Y        the mouse moves there, a frame runs, and the select button is pressed
//   find             one click on an object the task list wants (on a pixel of it)
//   find_all         find until the task list is empty or nothing wanted is left
//   key CODE         a key (Windows virtual-key code, decimal or 0x hex) pressed and released
//   hint             the hint: the game's tip, then the desktop's highlights and scroll
//   shot FILE.png    the current frame into a PNG

#include "gui/desktop/desktop_host.h"
#include "core/core_fwd.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game::gui::demo {

struct LevelPlayOptions {
    std::string level = "forest";  // data/logic/levels/<level>
    // The play mode ("by_title", "search_pairs", "search_differences", "by_image", "by_keys");
    // empty: the one the level's marking chooses.
    std::string play_mode;
    std::filesystem::path source_data;  // the repository's data folder
    std::filesystem::path built_data;   // the build's data folder
    std::uint32_t seed = 7;
    bool software = false;          // draw through the surfaces' software roads
    std::uint32_t tick_ms = 20;     // the update step
    std::string player = "Ann";
    // The game's cursors; null: none drawn.
    CursorManager* cursors = nullptr;
    // Configuration values set over the level's own before the desktop is built (the level
    // editor's tests switch "debug/@cheating" on this way).
    std::vector<std::pair<std::string, std::string>> config;
    // Runs in the level's working folder before the level is prepared (tests damage files here).
    std::function<void(const std::filesystem::path& folder)> before_start;
};

// A point of the screen on an object the desktop's task list wants: on the object's own pixels,
// with no other object in front, inside width x height. The object last clicked is tried last
// (the pairs mode wants a pair); the objects first answers true for are tried first. Nothing when
// no wanted object shows such a point.
struct WantedPoint {
    math::Point2<int> point;
    const logic::MaterialObj* obj = nullptr;  // compared, never used
};
[[nodiscard]] std::optional<WantedPoint> find_wanted_point(
    GameDesktop& desktop, const logic::MaterialObj* last, int width, int height,
    const std::function<bool(logic::MaterialObj& obj)>& first = {});

// The repository's and the build's data folders as this build knows them.
[[nodiscard]] LevelPlayOptions default_level_play_options();

// Lets the desktop's level start at once after its preparation, without the loading screen, as
// scripted plays that step the screens themselves want.
void load_at_once(GameDesktop& desktop);

// A session with one player logged in, in a user folder "home/" below the folder, playing the
// campaign's first open level (as the campaign flow does before it opens a level).
class DemoPlayerSession {
public:
    DemoPlayerSession(const std::filesystem::path& folder, const std::string& player);
    ~DemoPlayerSession();
    DemoPlayerSession(const DemoPlayerSession&) = delete;
    DemoPlayerSession& operator=(const DemoPlayerSession&) = delete;

    [[nodiscard]] core::Session& session();
    // Ends with a separator.
    [[nodiscard]] const std::string& user_folder() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// What happened during the play, in order ("sound ...", "level complete ...", "level end", ...).
using PlayJournal = std::vector<std::string>;

class LevelPlay final : public DesktopHost {
public:
    // Lays out the level's working folder and the user folder, logs the player in and prepares
    // the level (its caches built at once in place of the loading screen). A level that cannot
    // start leaves started() false with "level end" in the journal.
    explicit LevelPlay(const LevelPlayOptions& options);
    ~LevelPlay() override;
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    [[nodiscard]] bool started() const;
    [[nodiscard]] GameDesktop& desktop();
    [[nodiscard]] const PlayJournal& journal() const;
    // The user's data folder (ends with a separator) and the level's working folder.
    [[nodiscard]] const std::string& user_folder() const;
    [[nodiscard]] const std::filesystem::path& folder() const;

    // One update step and one drawn frame.
    void frame();
    // Runs one script line; false (with the reason in the journal) for a line it cannot run.
    bool run_line(const std::string& line);
    // Runs every line; false at the first that fails.
    bool run_script(std::istream& script);
    // Clicks at a point on an object the task list wants; false when none is wanted.
    bool find();
    [[nodiscard]] std::vector<std::uint32_t> pixels() const;
    // FNV-1a over the current frame's pixels.
    [[nodiscard]] std::uint64_t frame_hash() const;
    [[nodiscard]] bool save_shot(const std::string& path) const;

    // DesktopHost.
    [[nodiscard]] core::Session& session() override;
    [[nodiscard]] std::uint32_t tick_time_ms() const override;
    [[nodiscard]] bool desktop_on_top() const override;
    void request_pop(int count) override;
    void play_sound(const std::string& path) override;
    [[nodiscard]] bool is_acceleration_3d() const override;
    // The headless screen's display.
    [[nodiscard]] Tulo::DDInterface* display() const override;
    [[nodiscard]] std::unique_ptr<DesktopEditor> make_level_editor(GameDesktop& desktop) override;
    [[nodiscard]] CursorManager* cursor_manager() override;
    void show_system_cursor(bool visible) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kovra::game::gui::demo
