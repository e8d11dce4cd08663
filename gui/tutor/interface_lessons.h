#pragma once
// The play desktop's lessons on the elements of the in-game interface: the task list of each play
// mode, the hint button, the time, the ghost counter, the score, the task element's hint image and
// the bonus task. Each points at its element with a pointer tooltip and keeps the element bright
// through a mask picture shaped like it. Without an interface they stay silent.

#include "gui/tutor/tutor_lesson.h"

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "gui/gui_fwd.h"

#include <memory>
#include <optional>
#include <string>

namespace kovra::game {

// The mode names of the task-list texts, by play mode 0 to 4.
[[nodiscard]] const char* tasks_list_mode_name(int mode);

// What a lesson on an interface element shows: its text key, the common skin's position of its
// bright region and the picture of that region.
struct InterfaceLessonLook {
    std::string text_key;
    std::string region_key;  // empty: the element rectangle's top-left corner
    std::string mask_file;
};

class TutorLesson_InterfaceElement : public TutorLesson {
public:
    TutorLesson_InterfaceElement(int id, InterfaceLessonLook look) : TutorLesson(id), m_look(std::move(look)) {}

    // The tooltip's text, read from the skin each time.
    [[nodiscard]] virtual std::u16string text() const;
    // The centre of the element's rectangle; nothing without an interface.
    [[nodiscard]] virtual std::optional<math::Point2i> target() const;
    // A pointer tooltip at the target keeping the region bright; on_closed runs when it closes.
    [[nodiscard]] virtual TutorItems make_items();

    [[nodiscard]] const InterfaceLessonLook& look() const { return m_look; }

protected:
    // The element's rectangle on the screen; nothing without an interface.
    [[nodiscard]] virtual std::optional<math::Rect2i> element_rect() const = 0;
    virtual void on_closed() { mark_learned(); }
    [[nodiscard]] gui::Interface* interface() const;
    [[nodiscard]] bool element_shown() const;

private:
    InterfaceLessonLook m_look;
};

// Ids 1 to 5, play modes 0 to 4: shown while the first task element is fully faded in, until the
// player takes an object in that mode.
class TutorLesson_TasksList final : public TutorLesson_InterfaceElement {
public:
    explicit TutorLesson_TasksList(int id);
    TutorItems teach() override;
    [[nodiscard]] int mode() const { return m_mode; }

protected:
    void on_attach() override;
    [[nodiscard]] std::optional<math::Rect2i> element_rect() const override;
    void on_closed() override;

private:
    int m_mode;
    float m_next = 0.0f;
};

// Id 21: the hint button, shown at most "tutor_lesson_tip/@teach_times" times per player.
class TutorLesson_Tip final : public TutorLesson_InterfaceElement {
public:
    TutorLesson_Tip();
    TutorItems teach() override;
    TutorItems make_items() override;

protected:
    void on_attach() override;
    [[nodiscard]] std::optional<math::Rect2i> element_rect() const override;
    void on_closed() override;

private:
    float m_next = 0.0f;
};

// Id 28: the time, after "tutor_lesson_time/@time_to_teach" seconds.
class TutorLesson_Time final : public TutorLesson_InterfaceElement {
public:
    TutorLesson_Time();
    bool may_start() override;
    TutorItems teach() override;

protected:
    [[nodiscard]] std::optional<math::Rect2i> element_rect() const override;
};

// Id 29: the ghost counter, after "tutor_lesson_ghosts/@time_to_teach" seconds.
class TutorLesson_Ghosts final : public TutorLesson_InterfaceElement {
public:
    TutorLesson_Ghosts();
    bool may_start() override;
    TutorItems teach() override;

protected:
    [[nodiscard]] std::optional<math::Rect2i> element_rect() const override;
};

// Id 31: the score, after the common skin's "menu/tutor/TutorLesson_Score" "time_to_teach".
class TutorLesson_Score final : public TutorLesson_InterfaceElement {
public:
    TutorLesson_Score();
    TutorItems teach() override;
    TutorItems make_items() override;

protected:
    [[nodiscard]] std::optional<math::Rect2i> element_rect() const override;

private:
    float m_time_to_teach;
};

// Id 41: the task element's hint picture, after the skin's time.
class TutorLesson_TaskElementHintImage final : public TutorLesson_InterfaceElement {
public:
    TutorLesson_TaskElementHintImage();
    bool may_start() override;
    TutorItems teach() override;

protected:
    [[nodiscard]] std::optional<math::Rect2i> element_rect() const override;
};

// Id 33: the bonus task, while it waits on screen.
class TutorLesson_BonusTask final : public TutorLesson_InterfaceElement {
public:
    TutorLesson_BonusTask();
    TutorItems teach() override;

protected:
    [[nodiscard]] std::optional<math::Rect2i> element_rect() const override;
};

}  // namespace kovra::game
