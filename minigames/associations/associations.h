#pragma once
// The mini-game "associations": a column of questions and a column of answers, short texts of
// the language. The player gives an answer to a question by clicking the two in either order;
// the answer glides beside the question. Two answers clicked in turn, one of them given, change
// places; an answer given to a question that holds one changes places with it. Nothing is judged
// until the host's check button calls `check`.
//
// The texts are static text controls on the host screen's root control, which draws them; the
// game moves them, picks one of their three looks and hit-tests them. Without a host root the
// game keeps a root of its own and draws it.

#include "minigames/associations/associations_settings.h"
#include "minigames/common/image_cache.h"
#include "minigames/common/mini_game_base.h"
#include "base/math/movement.h"

#include "base/math/point2.h"
#include "corvel/corvel_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::associations {

class Associations;

class AssociationElement {
public:
    enum Look : int { look_normal = 0, look_active = 1, look_selected = 2 };

    // prefix: skin path of the looks without "_normal", "_active", "_selected".
    AssociationElement(Associations& owner, const std::string& prefix, const std::string& text_key, int index);
    virtual ~AssociationElement();
    AssociationElement(const AssociationElement&) = delete;
    AssociationElement& operator=(const AssociationElement&) = delete;

    virtual void update(float dt);
    virtual void draw(Tulo::Graphics* g);

    void set_position(math::Point2i p);
    // Starts a glide from where the element is now and tells the host (`mini_game_event_1`).
    void move_to(math::Point2i t);
    [[nodiscard]] bool is_moving() const { return !(m_position == m_target); }
    [[nodiscard]] Look current_look() const;
    [[nodiscard]] corvel::StaticText& look(Look which) const { return *m_looks[which]; }
    [[nodiscard]] math::Point2i position() const { return m_position; }
    [[nodiscard]] math::Point2i target() const { return m_target; }
    // The size of the normal look, the element's hit box whichever look is shown.
    [[nodiscard]] math::Point2i size() const;
    [[nodiscard]] int index() const { return m_index; }

protected:
    [[nodiscard]] Associations& owner() const { return m_owner; }

private:
    void update_visibility();

    Associations& m_owner;
    std::unique_ptr<corvel::StaticText> m_looks[3];
    math::Point2i m_position;
    math::Point2i m_start;
    math::Point2i m_target;
    game::lib::Movement m_movement;
    int m_index;
};

class AssociationQuestion final : public AssociationElement {
public:
    using AssociationElement::AssociationElement;
};

class AssociationAnswer final : public AssociationElement {
public:
    using AssociationElement::AssociationElement;

    // The question it has been given to, -1 for none.
    [[nodiscard]] int question_index() const { return m_question_index; }
    void set_question_index(int index) { m_question_index = index; }
    [[nodiscard]] bool is_given() const { return m_question_index >= 0; }

private:
    int m_question_index = -1;
};

class Associations final : public corvel::MiniGameBase {
public:
    Associations();
    ~Associations() override;

    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    // Releases the settings and the verdict; the texts stay until the game is destroyed.
    void clear() override;
    void draw(Tulo::Graphics* g) override;
    [[nodiscard]] bool is_complete() override { return m_complete; }

    // The host's check button: complete when every listed question holds its right answer at rest.
    void check();

    // Services of the elements.
    [[nodiscard]] const AssociationsSettings& settings() const { return *m_settings; }
    [[nodiscard]] math::Point2i mouse_position() const;
    // Where the elements' looks are placed: the host's root, else the game's own.
    [[nodiscard]] corvel::Control* root() const;
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path);
    [[nodiscard]] AssociationElement* element_at(math::Point2i point) const;
    [[nodiscard]] AssociationAnswer* answer_of(const AssociationQuestion& question) const;
    [[nodiscard]] std::vector<AssociationQuestion*> questions() const;
    [[nodiscard]] std::vector<AssociationAnswer*> answers() const;
    [[nodiscard]] bool is_hovered(const AssociationElement& element) const;
    [[nodiscard]] bool is_selected(const AssociationElement& element) const;
    [[nodiscard]] const AssociationAnswer* selected_answer() const { return m_selected_answer; }
    [[nodiscard]] const AssociationQuestion* selected_question() const { return m_selected_question; }

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;

private:
    template <class Kind>
    [[nodiscard]] std::vector<Kind*> elements_of() const;
    // a goes to b's target and b to a's former one; they trade questions.
    static void exchange(AssociationAnswer& a, AssociationAnswer& b);
    void give(AssociationAnswer& answer, const AssociationQuestion& question);

    std::unique_ptr<corvel::Control> m_own_root;  // first member: outlives the looks on it
    std::shared_ptr<AssociationsSettings> m_settings;
    minigames::ImageCache m_images;
    std::unique_ptr<corvel::StaticText> m_task_text;
    std::vector<std::unique_ptr<AssociationElement>> m_elements;  // questions, then answers
    AssociationAnswer* m_selected_answer = nullptr;
    AssociationQuestion* m_selected_question = nullptr;
    bool m_complete = false;
};

}  // namespace kovra::associations
