/*
 * Feeds a text script to a BrushEffectEditor line by line, with a test fixture standing in for the
 * application. The process's current folder is switched first and restored on the way out, by
 * return or by exception. Cursor commands write the fixture's pointer and then run on_calculate(),
 * while button and key commands call the editor's handlers directly without an update. A line that
 * cannot be read ends the replay with an exception.
 */
#include "gui/tools/brush_record.h"

#include "gui/menus/brush_effect_editor.h"
#include "gui/session/tests/session_fixture.h"

#include "base/exception.h"

#include <istream>
#include <sstream>
#include <string>

namespace kovra::game::gui::demo {

namespace {

// Puts the current folder back however the replay ends.
class FolderChange {
public:
    explicit FolderChange(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
    ~FolderChange() { std::filesystem::current_path(m_previous); }
    FolderChange(const FolderChange&) = delete;
    FolderChange& operator=(const FolderChange&) = delete;

private:
    // This initializer runs before the constructor's body, so it captures the folder that was
    // current before the change.
    std::filesystem::path m_previous = std::filesystem::current_path();
};

}  // namespace

void replay_brush_editor(const std::filesystem::path& folder, std::istream& script)
{
    // Declared before the fixture and the editor, so both are destroyed while the replay folder is
    // still current.
    const FolderChange change(folder);
    testing::SessionFixture f;
    f.app.pointer = math::Point2i{0, 0};
    BrushEffectEditor editor(&f.system);
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        std::istringstream words(line);
        std::string command;
        // Extraction skips white space, so a blank line yields no word. Skipped lines still
        // advance number, which keeps error messages in step with the script's own lines.
        if (!(words >> command) || command[0] == '#')
            continue;
        const auto bad = [&] {
            throw Exception(("brush editor script line " + std::to_string(number) + ": cannot read \"" + line + "\"").c_str());
        };
        math::Point2i& pointer = *f.app.pointer;
        int x = 0, y = 0, n = 0;
        if (command == "move") {
            if (!(words >> x >> y))
                bad();
            pointer = {x, y};
            editor.on_calculate();
        } else if (command == "glide") {
            // At least one update is required, or the cursor would never reach the target.
            if (!(words >> x >> y >> n) || n <= 0)
                bad();
            const math::Point2i from = pointer;
            for (int i = 1; i <= n; ++i) {
                // Multiplying before dividing keeps the rounding from adding up: from 0 to 10 in 4
                // steps gives 2, 5, 7, 10, and the last step lands exactly on the target.
                pointer = {from.x() + (x - from.x()) * i / n, from.y() + (y - from.y()) * i / n};
                editor.on_calculate();
            }
        } else if (command == "tick") {
            if (!(words >> n) || n < 0)
                bad();
            for (int i = 0; i < n; ++i)
                editor.on_calculate();
        } else if (command == "press") {
            editor.on_select_press();
        } else if (command == "release") {
            editor.on_select_release();
        } else if (command == "key") {
            if (!(words >> n))
                bad();
            editor.on_key(static_cast<std::uint32_t>(n), 0);
        } else {
            bad();
        }
    }
}

}  // namespace kovra::game::gui::demo
