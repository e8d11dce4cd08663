#pragma once
// A character who turns up in a level and gives the player an extra task: a task list of its
// own that stands in for the level's list for a while, a bonus task, or both. A dialogue
// person gives and closes its task through story dialogues (`start_dialog`); a picture person
// slides in from the left edge, waits to be pressed, slides out while the task runs and comes
// back (or just goes) when the task is done. The persons manager brings persons in; the person
// renderer draws them and presses them.

#include "base/math/movement.h"
#include "base/math/point2.h"
#include "logic/actions/game_packet_client.h"
#include "logic/level/person_params.h"
#include "logic/objects/obj.h"
#include "logic/persons/persons_context.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kovra::game::logic {

class TasksList;

class Person : public Obj {
public:
    // Where a picture person's image is.
    enum class State : std::uint32_t { appearing = 0, shown = 1, leaving = 2, gone = 3 };

    Person() = default;
    explicit Person(PersonParams params) : m_params(std::move(params)) {}
    // Member by member; the copy belongs to no game and hears no action until attached.
    Person(const Person&) = default;

    // The Obj record; u8 version 0; u32 state; the params record; the position (two floats);
    // the hidden and shown positions (two i32 each); the movement record; the level's list
    // held back (shared reference); the held-back title key; the six flags as bytes in the
    // order task given, finished, bonus failed, bonus done, dialogue before started, dialogue
    // after started. Loading reads the same and ignores the version.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Connects to the bus and hears the bonus outcome (`bonus_task_complete`, `bonus_task_failed`); a picture person starts
    // appearing, a dialogue person asks for its dialogue before the task.
    void on_attach() override;
    // Back from a saved game: dialogues that were open count as closed (a requested dialogue
    // before gives the task, a requested dialogue after ends the person).
    void on_attach_loaded() override;
    void on_update(float dt) override;
    // The player pressed the person: the first press gives the task, the second gives the
    // level's list back; either way the person slides out. False (reported) once the person has
    // left its game, else true.
    bool on_click() override;

    // Called when the dialogue before the task closes: the task is given.
    void on_dialog_before_closed();
    // Called when the dialogue after the task closes: the level's list comes back and the
    // person leaves the game.
    void on_dialog_after_closed();

    [[nodiscard]] bool task_given() const { return m_task_given; }
    // The text key the renderer shows once the task is done; a picture person comes back for
    // a second press only when the skin has it.
    [[nodiscard]] std::string complete_task_key() const { return m_params.lang_xml_path + "/complete_task"; }
    // Top-left corner of the picture on the screen, in pixels.
    [[nodiscard]] math::Point2f position() const { return m_pos; }
    [[nodiscard]] const PersonParams& params() const { return m_params; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool finished() const { return m_finished; }
    // True while the person's own list stands in for the level's.
    [[nodiscard]] bool holds_level_tasks_list() const { return m_task_list_orig != nullptr; }

private:
    // The game as the face this room asks for; null while detached.
    [[nodiscard]] PersonsContext* context() const { return game_as<PersonsContext>(); }

    // A dialogue person; reported when the params name neither a dialogue nor a picture.
    [[nodiscard]] bool has_dialog_before() const;
    void connect();
    void compute_positions();
    void start_appearing();
    void start_leaving();
    void update_dialog_person();
    void update_picture_person(float dt);
    void give_task();
    void restore_tasks_list();
    void restore_tasks_list_and_leave();
    [[nodiscard]] bool is_task_finished() const;
    // Posts `start_dialog`; the callback reaches this person only while it lives.
    void start_dialog(const std::string& dialog_id, void (Person::*on_closed)());

    GamePacketClient m_client;
    State m_state = State::appearing;
    PersonParams m_params;
    math::Point2f m_pos;
    math::Point2i m_hidden_pos;
    math::Point2i m_shown_pos;
    lib::Movement m_movement;
    std::shared_ptr<TasksList> m_task_list_orig;  // the level's list while the person's own is in force
    std::string m_saved_title_key;                // the level's list title while the person's own is shown
    bool m_task_given = false;
    bool m_finished = false;
    bool m_bonus_failed = false;
    bool m_bonus_done = false;
    bool m_dialog_before_started = false;
    bool m_dialog_after_started = false;
};

}  // namespace kovra::game::logic
