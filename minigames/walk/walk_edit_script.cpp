/*
 * Feeds a text script to the game as if a person were at the mouse and keyboard. run() splits the
 * script into lines and command() carries out one of them, calling the game's button handlers or
 * the editor's setters. Mouse and key state live in this object, so it must outlive the game's use
 * of them.
 */
#include "minigames/walk/walk_edit_script.h"

#include "minigames/walk/walk.h"

#include <sstream>

namespace kovra::walk {

namespace {

// One update of a recorded session: the length of a frame.
constexpr float frame_seconds = 0.02f;

}  // namespace

WalkEditScript::WalkEditScript(Walk& game) : m_game(game)
{
    m_game.set_owner_value(&m_input);
    m_game.set_mode(Walk::edit);
}

void WalkEditScript::update() { m_game.update(frame_seconds); }

bool WalkEditScript::run(const std::string& script, std::string& error)
{
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find() gives npos and substr() keeps the whole line.
        if (!command(line.substr(0, line.find('#')))) {
            error = "line " + std::to_string(number) + " not understood or failed: " + line;
            return false;
        }
    }
    return true;
}

bool WalkEditScript::command(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    // An empty or comment line succeeds without an update, so comments do not lengthen the
    // session.
    if (!(in >> word))
        return true;
    WalkEditor& editor = m_game.editor();
    int x = 0;
    int y = 0;
    int value = 0;
    if (word == "edit" && in >> word && (word == "obstacles" || word == "enemies")) {
        editor.set_mode(word == "obstacles" ? WalkEditor::obstacles : WalkEditor::enemies);
    } else if (word == "flag" && in >> value) {
        editor.set_segment_flag(value != 0);
    } else if ((word == "click" || word == "rclick") && in >> x >> y) {
        // The position comes before the press, since the editor's handlers ask for the mouse at
        // the moment they are called.
        m_mouse = {x, y};
        update();
        if (word == "click") {
            m_game.lbutton_down();
            update();
            m_game.lbutton_up();
        } else {
            m_game.rbutton_down();
            update();
            m_game.rbutton_up();
        }
    } else if (word == "drag" && in >> x >> y) {
        m_mouse = {x, y};
        update();
        m_game.lbutton_down();
        if (!(in >> x >> y))
            return false;
        m_mouse = {x, y};
        // The editor moves a grabbed point only in its update(). A release straight after the new
        // position would leave the point where it was.
        update();
        m_game.lbutton_up();
    } else if (word == "key" && in >> value >> word && (word == "down" || word == "up")) {
        m_input.set_key_down(static_cast<std::uint32_t>(value), word == "down");
    } else if (word == "rotations") {
        std::vector<PathRotation> rotations;
        PathRotation rotation;
        while (in >> rotation.dangle >> rotation.dtime)
            rotations.push_back(rotation);
        // The loop ends at the first failed read. Reaching the end of the line is normal, but a
        // word such as "stop" leaves text unread and fails the command.
        if (!in.eof())
            return false;
        editor.set_point_rotations(rotations);
    } else if (word == "closed" && in >> value) {
        editor.set_path_closed(value != 0);
    } else if (word == "save") {
        // When the walls cannot be saved, the paths and the hero are not tried.
        if (!m_game.save_obstacles() || !m_game.save_enemies_and_hero())
            return false;
    } else {
        return false;
    }
    update();
    return true;
}

}  // namespace kovra::walk
