#pragma once
// The play desktop's lessons on things that happen in a level: too many bad clicks, the big
// ghost, the hint fairy, dynamic objects, and the candlestick, candle and match of dark levels.
// The compound-object and lit-object lessons keep their objects but never show anything.

#include "gui/tutor/tutor_lesson.h"

#include "base/math/point2.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game {

inline constexpr int tutor_lesson_id_bad_clicks = 0;
inline constexpr int tutor_lesson_id_candlestick = 24;
inline constexpr int tutor_lesson_id_candle = 25;
inline constexpr int tutor_lesson_id_match = 26;

// Id 0: shown (and learned) once the game's bad-click error reaches the foul level less one
// click; until then bad clicks near the foul level make no foul.
class TutorLesson_BadClicks final : public TutorLesson {
public:
    TutorLesson_BadClicks() : TutorLesson(tutor_lesson_id_bad_clicks) {}
    bool may_start() override { return true; }
    TutorItems teach() override;
    // Learned, or the error still below "bad_clicks/@error_for_foul" - "bad_clicks/@click_error".
    [[nodiscard]] bool allows_foul() const;

private:
    [[nodiscard]] float threshold() const;
    [[nodiscard]] TutorItems make_items();
};

// Id 20: shown (and learned) after the big ghost came up (`ghost_foul`).
class TutorLesson_Ghost final : public TutorLesson {
public:
    TutorLesson_Ghost() : TutorLesson(20) {}
    bool may_start() override { return true; }
    TutorItems teach() override;

protected:
    void on_attach() override;

private:
    bool m_ghost_seen = false;
};

// Id 30: points at the hint fairy (`fairy`) once it is wholly inside the screen.
class TutorLesson_Fairy final : public TutorLesson {
public:
    TutorLesson_Fairy() : TutorLesson(30) {}
    bool may_start() override { return true; }
    TutorItems teach() override;

protected:
    void on_attach() override;

private:
    [[nodiscard]] TutorItems make_items();

    std::weak_ptr<gui::FairyRenderer> m_fairy;
};

// Id 22: points at an enabled dynamic object after a while; learned when one changes state.
class TutorLesson_DynObj final : public TutorLesson {
public:
    TutorLesson_DynObj() : TutorLesson(22) {}
    TutorItems teach() override;

protected:
    void on_attach() override;

private:
    void on_level_objs_created();

    std::weak_ptr<logic::DynamicObj> m_dyn_obj;
    math::Point2i m_target{0, 0};
    float m_next = 0.0f;
};

// Ids 24 (candlestick), 25 (candle), 26 (match): points at the object of the level's candle
// set-up until the player takes or lights it.
class TutorLesson_Obj final : public TutorLesson {
public:
    explicit TutorLesson_Obj(int id) : TutorLesson(id) {}
    TutorItems teach() override;

protected:
    void on_attach() override;

private:
    void on_level_objs_created();
    // `take_obj` or `light_source_change` naming the object ends the lesson.
    void on_named(const logic::MaterialObj* obj);

    float m_next = 0.0f;
    std::string m_obj_name;
    std::u16string m_text;
    std::weak_ptr<logic::MaterialObj> m_obj;
    math::Point2i m_target{0, 0};
    bool m_hiding_on_change = false;
};

// Id 23: keeps the first compound object and its parts; shows nothing.
class TutorLesson_CompoundObj final : public TutorLesson {
public:
    TutorLesson_CompoundObj() : TutorLesson(23) {}
    TutorItems teach() override { return {}; }
    // Never asked; an empty list should it be.
    [[nodiscard]] TutorItems make_items() { return {}; }
    [[nodiscard]] const std::vector<std::shared_ptr<logic::Obj>>& objs() const { return m_objs; }

protected:
    void on_attach() override;

private:
    std::vector<std::shared_ptr<logic::Obj>> m_objs;
};

// Id 27: keeps the first unlit light-source object other than the candlestick; shows nothing.
class TutorLesson_LightingObj final : public TutorLesson {
public:
    TutorLesson_LightingObj() : TutorLesson(27) {}
    TutorItems teach() override { return {}; }
    // Never asked; an empty list should it be.
    [[nodiscard]] TutorItems make_items() { return {}; }
    [[nodiscard]] std::weak_ptr<logic::Obj> obj() const { return m_obj; }

protected:
    void on_attach() override;

private:
    std::weak_ptr<logic::Obj> m_obj;
};

}  // namespace kovra::game
