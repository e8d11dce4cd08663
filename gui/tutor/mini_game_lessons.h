#pragma once
// The lessons of the mini-game host and of the trophy room: each mini-game the first time it is
// played, the pipe-moving game's test button, the radio game's transmitting phase, four events of
// the pick-lock game, and the trophy room. All show a centred tooltip in the host screen.

#include "gui/tutor/tutor_lesson.h"

#include "core/actions/game_action_id.h"

#include <array>
#include <string>

namespace kovra::game {

inline constexpr int tutor_lesson_id_first_mini_game = 6;
inline constexpr int tutor_lesson_id_last_mini_game = 19;

// The type name of a mini-game lesson id (6 to 19); empty, with the failed expectation logged,
// for any other id.
[[nodiscard]] std::string mini_game_type_of_lesson(int id);

// Ids 6 to 19: the mini-game of that type, until the game reports progress or completion; the
// game's activity postpones it.
class TutorLesson_MiniGame final : public TutorLesson {
public:
    explicit TutorLesson_MiniGame(int id);
    TutorItems teach() override;
    [[nodiscard]] const std::string& type() const { return m_type; }
    [[nodiscard]] float next() const { return m_next; }

protected:
    void on_attach() override;

private:
    void done();
    void remind();

    std::string m_type;
    float m_next = 0.0f;
};

// Id 34: the pipe-moving game's test button, once pressed (`mini_game_screen_event`).
class TutorLesson_PipeTest final : public TutorLesson {
public:
    TutorLesson_PipeTest() : TutorLesson(34) {}
    TutorItems teach() override;

protected:
    void on_attach() override;

private:
    bool m_tested = false;
};

// Id 42: the radio game's transmitting phase (its state 2).
class TutorLesson_RadioTransmitting final : public TutorLesson {
public:
    TutorLesson_RadioTransmitting() : TutorLesson(42) {}
    TutorItems teach() override;

private:
    bool m_transmitting = false;
};

// Ids 37 to 40: an event of the pick-lock game, once its game action came.
class TutorLessonByEvent final : public TutorLesson {
public:
    TutorLessonByEvent(int id, core::GameActionId action, std::string text_key)
        : TutorLesson(id), m_action(action), m_text_key(std::move(text_key))
    {
    }
    TutorItems teach() override;

protected:
    void on_attach() override;

private:
    core::GameActionId m_action;
    std::string m_text_key;
    bool m_happened = false;
};

// Id 32: the trophy room, on the first frame it allows; learned when closed.
class TutorLesson_TrophyRoom final : public TutorLesson {
public:
    TutorLesson_TrophyRoom() : TutorLesson(32) {}
    TutorItems teach() override;
    [[nodiscard]] std::u16string text() const;
};

struct PickLockLesson {
    int id;
    core::GameActionId action;
    const char* text_key;
};
inline constexpr std::array<PickLockLesson, 4> pick_lock_lessons{{
    {37, core::GameActionId::mini_game_answer_1, "menu/Tutor/TutorLesson_PickLock_warning_angle"},
    {38, core::GameActionId::mini_game_answer_0, "menu/Tutor/TutorLesson_PickLock_warning_depth"},
    {39, core::GameActionId::mini_game_screen_event_2, "menu/Tutor/TutorLesson_PickLock_iteration_success"},
    {40, core::GameActionId::mini_game_screen_event_3, "menu/Tutor/TutorLesson_PickLock_foul"},
}};

}  // namespace kovra::game
