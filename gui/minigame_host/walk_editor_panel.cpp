/*
 * Keeps a text field and a check box in step with the walk game's editor, in both directions. The
 * host calls update once a frame; it chooses what is visible and calls refresh when the mode or
 * the selected point has changed, which copies the editor's values into the controls. A change in
 * a control goes to apply, which writes the values back to the editor. Two guards, m_refreshing
 * and m_shown_text, stop the panel's own writes from returning through apply as edits.
 */
#include "gui/minigame_host/walk_editor_panel.h"

#include "minigames/common/settings_readers.h"
#include "minigames/walk/walk.h"

#include "corvel/controls/edit_box.h"
#include "corvel/controls/image_check_button.h"
#include "platform/text.h"

#include <charconv>

namespace kovra::game::gui {

namespace {

constexpr const char* walk_panel_path = "menu/MiniGameScreen/WalkEditor";

// The selected path and point when a point is selected.
walk::WalkEnemyPath* selected_path(walk::WalkEditor& editor)
{
    // The locked pointer is dropped on return, so the raw result relies on the path's owner still
    // holding it. An index past the last point counts as no selection.
    const auto path = editor.selection().path.lock();
    return path && editor.selection().point_index < path->points.size() ? path.get() : nullptr;
}

void append_number(std::string& out, float value)
{
    char buffer[32];
    // to_chars ignores the locale, so the decimal mark is a point in any language setting; on an
    // error nothing is appended.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error == std::errc())
        out.append(buffer, end);
}

}  // namespace

// For "(10;2) x (30) (5;1)" the result is just {10, 2}: the text between groups is skipped, and
// "(30)" has no semicolon and ends the list before the last group.
std::vector<walk::PathRotation> parse_path_rotations(std::string_view text)
{
    std::vector<walk::PathRotation> rotations;
    std::size_t open = text.find('(');
    while (open != std::string_view::npos) {
        const std::size_t close = text.find(')', open + 1);
        // In "(10;2)" open is 0 and close is 5, so 4 characters, "10;2", are taken. An unclosed
        // last group runs to the end of the text and still gives its pair.
        const std::string_view group =
            text.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
        if (group.find(';') == std::string_view::npos)
            break;
        const math::Point2<float> pair = parse_point2f(group);
        rotations.push_back({pair.x(), pair.y()});
        if (close == std::string_view::npos)
            break;
        open = text.find('(', close + 1);
    }
    return rotations;
}

std::string format_path_rotations(const std::vector<walk::PathRotation>& rotations)
{
    std::string text;
    for (const walk::PathRotation& r : rotations) {
        if (!text.empty())
            text += ", ";
        text += '(';
        append_number(text, r.dangle);
        text += "; ";
        append_number(text, r.dtime);
        text += ')';
    }
    return text;
}

WalkEditorPanel::WalkEditorPanel(corvel::Control& parent, walk::Walk& game)
    : m_game(game),
      m_rotations(std::make_unique<corvel::EditBox>(parent.widget(), std::string(walk_panel_path) + "/path_point_rotations")),
      m_closed(std::make_unique<corvel::ImageCheckButton>(&parent, std::string(walk_panel_path) + "/path_circular"))
{
    // A hint at the expected format, replaced by the first refresh. It goes through show_text so
    // that the field's later change report matches m_shown_text and is ignored.
    show_text(u"(<dangle>;<dtime>), ...");
    m_rotations->set_change_callback([this] {
        if (m_rotations->text() != m_shown_text)
            apply();
    });
    m_closed->set_on_check([this](bool) { apply(); });
}

// Defined here, where the control types are complete, as the unique_ptr members need in order to
// delete them.
WalkEditorPanel::~WalkEditorPanel() = default;

void WalkEditorPanel::update()
{
    if (m_game.mode() != walk::WalkWorld::edit) {
        m_rotations->SetShown(false);
        m_closed->hide();
        return;
    }
    walk::WalkEditor& editor = m_game.editor();
    if (editor.mode() == walk::WalkEditor::obstacles) {
        m_rotations->SetShown(false);
        // The wall flag stays reachable after a round through play mode.
        m_closed->set_visible(true);
        m_shown_mode = editor.mode();
        // Refreshed on each frame in this mode, because the flag belongs to no selected point
        // whose change could be noticed.
        refresh();
        return;
    }
    m_rotations->SetShown(true);
    m_closed->set_visible(true);
    const walk::PathPointID& selection = editor.selection();
    // Neither pointer ordering before the other means that both share one owner. This compares
    // without locking, so it also works for expired paths and treats two empty pointers as equal.
    const bool same_point = !selection.path.owner_before(m_shown_path) && !m_shown_path.owner_before(selection.path) &&
                            selection.point_index == m_shown_index;
    if (same_point && m_shown_mode == editor.mode())
        return;
    m_shown_path = selection.path;
    m_shown_index = selection.point_index;
    m_shown_mode = editor.mode();
    refresh();
}

void WalkEditorPanel::refresh()
{
    m_refreshing = true;
    walk::WalkEditor& editor = m_game.editor();
    if (editor.mode() == walk::WalkEditor::obstacles) {
        m_closed->set_checked(editor.segment_flag());
    } else if (walk::WalkEnemyPath* path = selected_path(editor)) {
        show_text(platform::ansi_to_utf16(format_path_rotations(path->points[editor.selection().point_index].rotations)));
        m_closed->set_checked(path->closed);
    } else {
        show_text(u"");
        m_closed->set_checked(false);
    }
    m_refreshing = false;
}

void WalkEditorPanel::show_text(const std::u16string& text)
{
    m_shown_text = text;
    m_rotations->set_text(text);
}

void WalkEditorPanel::apply()
{
    // Stops a check mark set by refresh from being written back as if it were an edit.
    if (m_refreshing || m_game.mode() != walk::WalkWorld::edit)
        return;
    walk::WalkEditor& editor = m_game.editor();
    if (editor.mode() == walk::WalkEditor::obstacles) {
        editor.set_segment_flag(m_closed->is_checked());
        return;
    }
    if (!selected_path(editor))
        return;
    // Both values are written whichever control changed, so toggling the loop box also parses the
    // text field again.
    editor.set_point_rotations(parse_path_rotations(platform::utf16_to_ansi(m_rotations->text())));
    editor.set_path_closed(m_closed->is_checked());
}

}  // namespace kovra::game::gui
