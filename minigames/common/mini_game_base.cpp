/*
 * Keeps the state shared by all mini-games and wraps the game's own hooks. The public update and
 * button calls change that state first and then call the matching hook, so a hook already sees the
 * new values. The pause counter gates update alone.
 */
#include "minigames/common/mini_game_base.h"

namespace kovra::corvel {

void MiniGameSettingsBase::set_callbacks(MousePosition mouse, Action on_action_23, Action on_action_24) {
    mouse_position = std::move(mouse);
    action_23 = std::move(on_action_23);
    action_24 = std::move(on_action_24);
}

struct MiniGameBase::State {
    Input* owner_value = nullptr;
    float play_time = 0.0f;
    int pause_counter = 0;
    int requested_cursor = mini_game_cursor_pointer;
    bool left_held = false;
    bool right_held = false;
};

MiniGameBase::MiniGameBase() : m(std::make_unique<State>()) {}
// Defaulted after State is defined, because unique_ptr needs the complete type to delete it.
MiniGameBase::~MiniGameBase() = default;

void MiniGameBase::update(float dt) {
    if (is_paused())
        return;
    m->play_time += dt;
    // Reset before the hook, so a cursor request lasts one frame unless the game repeats it; while
    // paused the last request stays.
    m->requested_cursor = mini_game_cursor_pointer;
    on_update(dt);
}

void MiniGameBase::lbutton_down() {
    m->left_held = true;
    on_lbutton_down();
}

void MiniGameBase::lbutton_up() {
    m->left_held = false;
    on_lbutton_up();
}

void MiniGameBase::rbutton_down() {
    m->right_held = true;
    on_rbutton_down();
}

void MiniGameBase::rbutton_up() {
    m->right_held = false;
    on_rbutton_up();
}

bool MiniGameBase::is_lbutton_held() const { return m->left_held; }
bool MiniGameBase::is_rbutton_held() const { return m->right_held; }
void MiniGameBase::set_cursor(int kind) { m->requested_cursor = kind; }
int MiniGameBase::cursor() const { return m->requested_cursor; }
void MiniGameBase::pause() { ++m->pause_counter; }
void MiniGameBase::resume() { --m->pause_counter; }
// Two pauses need two resumes before the game runs again; from a counter of -1 it takes two pauses
// to stop it.
bool MiniGameBase::is_paused() const { return m->pause_counter > 0; }
float MiniGameBase::play_time() const { return m->play_time; }
void MiniGameBase::set_owner_value(Input* input) { m->owner_value = input; }
Input* MiniGameBase::owner_value() const { return m->owner_value; }

}  // namespace kovra::corvel
