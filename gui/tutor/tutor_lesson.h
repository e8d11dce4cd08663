#pragma once
// The base of every lesson: its id (the index into the player's lesson record), the link to its
// tutor, whether it is still to be taught, the tooltips it has shown, the minimum interval and the
// gate that decides whether it may start now. A lesson adds its trigger (game actions it
// subscribes in on_attach, conditions checked in teach) and the tooltips it builds.

#include "logic/actions/game_packet_client.h"
#include "gui/gui_fwd.h"

#include <memory>
#include <vector>

namespace kovra::game {

class Tutor;

using TutorItems = std::vector<std::shared_ptr<gui::TutorTooltip>>;

class TutorLesson {
public:
    // Active, no tutor, the interval from "tutor/@teach_time_interval_min".
    explicit TutorLesson(int id);
    virtual ~TutorLesson();
    TutorLesson(const TutorLesson&) = delete;
    TutorLesson& operator=(const TutorLesson&) = delete;

    // The common gate: the tutor's can_teach with the interval and, on the desktop, a quiet
    // desktop (no ghost alive, no dynamic object in its window, play input enabled).
    [[nodiscard]] virtual bool may_start();
    // The tooltips to show now, or none.
    [[nodiscard]] virtual TutorItems teach() = 0;

    // Stores the tutor, reads whether the player learned the lesson, then on_attach.
    void attach(Tutor& tutor);
    // The tutor goes: the lesson hears no more game actions and asks it nothing (a tooltip may
    // keep the lesson alive a little longer).
    void detach();
    // Nothing once learned; otherwise teach, and a non-empty answer is kept and counted shown.
    [[nodiscard]] TutorItems take_items();
    // Learned for this player, for good.
    void mark_learned();
    [[nodiscard]] bool any_item_visible() const;
    // Closes every tooltip shown (their close callbacks run) and forgets them.
    void hide_items();
    void hide_items_and_mark_learned();

    [[nodiscard]] int id() const { return m_id; }
    [[nodiscard]] bool is_active() const { return m_active; }
    [[nodiscard]] Tutor* tutor() const { return m_tutor; }
    [[nodiscard]] const TutorItems& items() const { return m_items; }

protected:
    // Lessons subscribe their game actions here (through client()).
    virtual void on_attach() {}
    // The session's game-action registry, attached on first use; it drops the subscriptions with
    // the lesson.
    [[nodiscard]] logic::GamePacketClient& client();
    // The tutor's time (0 before attach).
    [[nodiscard]] float time() const;

private:
    Tutor* m_tutor = nullptr;
    int m_id;
    bool m_active = true;
    TutorItems m_items;
    float m_teach_interval;
    logic::GamePacketClient m_client;
};

}  // namespace kovra::game
