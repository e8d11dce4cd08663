/*
 * Runs a matching game on clicks and per-frame updates. `create` takes the settings and builds
 * questions and then answers into one list, and that order decides which one a click finds. A
 * click goes through `element_at` and `is_hovered` to a selection, or to `give` and `exchange`,
 * which set new targets and question numbers at once. The glide itself is played out later by each
 * element's `update`. Who holds what is stored only in the answers, and `check` reads it from
 * there to set the verdict.
 */
#include "minigames/associations/associations.h"

#include "minigames/common/language_texts.h"
#include "minigames/common/minigame_config.h"
#include "minigames/common/point_conversion.h"

#include "corvel/controls/control.h"
#include "corvel/controls/static_controls.h"

#include "framework/image/graphics.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "base/text/to_string.h"

#include <cmath>

namespace kovra::associations {

// The owner needs its settings before this runs, as `root` reads them. The element is not yet in
// the owner's list, so hit-testing cannot find it during construction.
AssociationElement::AssociationElement(Associations& owner, const std::string& prefix, const std::string& text_key,
                                       int index)
    : m_owner(owner), m_index(index)
{
    static const char* const suffixes[] = {"_normal", "_active", "_selected"};
    const std::u16string text = minigames::language_text(text_key);
    for (int i = 0; i < 3; ++i) {
        m_looks[i] = std::make_unique<corvel::StaticText>(owner.root(), prefix + suffixes[i]);
        m_looks[i]->set_text(text);
        m_looks[i]->fit_to_text();
    }
    // Comes after the loop because it touches all three looks.
    update_visibility();
}

// Defined here because destroying the looks needs the complete `StaticText` type, which
// static_controls.h provides.
AssociationElement::~AssociationElement() = default;

math::Point2i AssociationElement::size() const
{
    const math::Dimensions2i d = m_looks[look_normal]->dimensions();
    return {d.width(), d.height()};
}

AssociationElement::Look AssociationElement::current_look() const
{
    // Selection is tested first, so a selected element keeps its selected look under the mouse.
    if (m_owner.is_selected(*this))
        return look_selected;
    return m_owner.is_hovered(*this) ? look_active : look_normal;
}

void AssociationElement::update_visibility()
{
    for (auto& look : m_looks)
        look->hide();
    m_looks[current_look()]->set_visible(true);
}

void AssociationElement::set_position(math::Point2i p)
{
    // With position, start and target equal, the element is at rest and `update` has no glide to
    // run.
    m_position = m_start = m_target = p;
    m_looks[current_look()]->set_position(m_position);
}

void AssociationElement::move_to(math::Point2i t)
{
    // Starting from the present position, not the old target, lets a glide be redirected halfway
    // without a jump.
    m_start = m_position;
    m_target = t;
    const float dx = static_cast<float>(m_target.x() - m_start.x());
    const float dy = static_cast<float>(m_target.y() - m_start.y());
    m_movement.start(0.0f, std::sqrt(dx * dx + dy * dy), m_owner.settings().answers_movement);
    // Runs once per call, so an exchange of two answers triggers it twice.
    m_owner.settings().post_action_23();
}

void AssociationElement::update(float dt)
{
    // Chosen anew each frame, since hovering changes with the mouse and with elements gliding
    // past.
    update_visibility();
    // Start and target differ inside this block, so the length divided by below is never zero.
    if (!(m_start == m_target)) {
        m_movement.update(dt);
        const float dx = static_cast<float>(m_target.x() - m_start.x());
        const float dy = static_cast<float>(m_target.y() - m_start.y());
        const float length = std::sqrt(dx * dx + dy * dy);
        // The movement's value is the distance covered along the straight line. From (100, 50) to
        // (400, 450) the length is 500; at value 250 the offset is (150, 200) and the position
        // (250, 250).
        const math::Point2i offset =
            math::to_point2i({dx / length * m_movement.value, dy / length * m_movement.value});
        m_position = {m_start.x() + offset.x(), m_start.y() + offset.y()};
        // Landing exactly on the target removes any rounding remainder; equal start and target
        // then end the glide.
        if (m_movement.finished)
            m_start = m_position = m_target;
    }
    // Only the current look is placed; the other two keep their old positions until they become
    // current.
    m_looks[current_look()]->set_position(m_position);
}

void AssociationElement::draw(Tulo::Graphics* g)
{
    if (!minigames::draw_control_rect.value())
        return;
    g->SetColor(Tulo::Color::White);
    const math::Point2i s = size();
    g->DrawRect(m_position.x(), m_position.y(), s.x(), s.y());
}

Associations::Associations() = default;

Associations::~Associations()
{
    // The looks leave the host's root before the game goes.
    m_elements.clear();
    m_task_text.reset();
}

// The settings must be a non-null `AssociationsSettings`, because the cast is unchecked.
void Associations::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    clear();
    m_settings = std::static_pointer_cast<AssociationsSettings>(settings);
    // The root has to exist before any text is made, since every text is constructed on it.
    if (!m_settings->screen && !m_own_root) {
        m_own_root = std::make_unique<corvel::Control>();
        m_own_root->set_dimensions({minigames::screen_lx.value(), minigames::screen_ly.value()});
    }
    const AssociationsSettings& s = *m_settings;
    m_task_text = std::make_unique<corvel::StaticText>(root(), s.screen_skin_name + "/task_text");
    m_task_text->set_text(minigames::language_text(s.lang_xml_path + "/task_text"));

    // Texts are numbered from 0 and the first missing number ends the list: with question_0,
    // question_1 and question_3, only two are made. The number also becomes the element's index,
    // which `check` compares with the right answers.
    for (int i = 0; minigames::language_text_exists(s.lang_xml_path + "/question_" + to_string(i)); ++i) {
        auto question = std::make_unique<AssociationQuestion>(*this, s.screen_skin_name + "/question",
                                                              s.lang_xml_path + "/question_" + to_string(i), i);
        // With a start of (40, 100) and an interval of (0, 50), question 2 stands at (40, 200).
        question->set_position({s.questions_pos.x() + s.questions_interval.x() * i,
                                s.questions_pos.y() + s.questions_interval.y() * i});
        m_elements.push_back(std::move(question));
    }
    for (int j = 0; minigames::language_text_exists(s.lang_xml_path + "/answer_" + to_string(j)); ++j) {
        auto answer = std::make_unique<AssociationAnswer>(*this, s.screen_skin_name + "/answer",
                                                          s.lang_xml_path + "/answer_" + to_string(j), j);
        answer->set_position({s.answers_pos.x() + s.answers_interval.x() * j,
                              s.answers_pos.y() + s.answers_interval.y() * j});
        m_elements.push_back(std::move(answer));
    }
}

void Associations::clear()
{
    m_settings.reset();
    m_complete = false;
}

corvel::Control* Associations::root() const
{
    return m_settings && m_settings->screen ? m_settings->screen : m_own_root.get();
}

math::Point2i Associations::mouse_position() const { return m_settings ? m_settings->mouse() : math::Point2i{}; }

std::shared_ptr<Tulo::Image> Associations::image(const std::string& path)
{
    return minigames::get_image(m_images, path);
}

void Associations::on_update(float dt)
{
    ProfileScope scope("Associations::on_update()");
    if (!m_settings)
        return;
    for (auto& element : m_elements)
        element->update(dt);
}

void Associations::draw(Tulo::Graphics* g)
{
    if (!m_settings)
        return;
    if (const auto background = image(m_settings->background_path()))
        g->DrawImage(background.get(), 0, 0);
    // Without a host its root is ours to draw.
    if (m_own_root && !m_settings->screen)
        m_own_root->draw_at(g, 0, 0);
    for (auto& element : m_elements)
        element->draw(g);
}

// Walks the list backwards, so where elements at rest overlap, answers win over questions and
// later ones over earlier ones. Returns null when nothing is under the point.
AssociationElement* Associations::element_at(math::Point2i point) const
{
    AssociationElement* taken = nullptr;
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        AssociationElement& e = **it;
        const math::Point2i s = e.size();
        if (!math::Rect2<int>(e.position(), s.x(), s.y()).contains(point))
            continue;
        // A moving element takes the click from those it glides over.
        if (!taken || e.is_moving())
            taken = &e;
        if (taken->is_moving())
            break;
    }
    return taken;
}

// A gliding element is not hovered, and neither is one at rest beneath it, because `element_at`
// returns the gliding one.
bool Associations::is_hovered(const AssociationElement& element) const
{
    return !element.is_moving() && element_at(mouse_position()) == &element;
}

bool Associations::is_selected(const AssociationElement& element) const
{
    return &element == m_selected_answer || &element == m_selected_question;
}

// Finds at most one holder, since `give` exchanges instead of adding a second answer to a
// question.
AssociationAnswer* Associations::answer_of(const AssociationQuestion& question) const
{
    for (AssociationAnswer* answer : answers()) {
        if (answer->question_index() == question.index())
            return answer;
    }
    return nullptr;
}

template <class Kind>
std::vector<Kind*> Associations::elements_of() const
{
    std::vector<Kind*> found;
    for (const auto& e : m_elements) {
        if (auto* kind = dynamic_cast<Kind*>(e.get()))
            found.push_back(kind);
    }
    return found;
}

std::vector<AssociationQuestion*> Associations::questions() const { return elements_of<AssociationQuestion>(); }

std::vector<AssociationAnswer*> Associations::answers() const { return elements_of<AssociationAnswer>(); }

void Associations::exchange(AssociationAnswer& a, AssociationAnswer& b)
{
    // Saved first because `a.move_to` overwrites it. Targets are used, not positions, so an answer
    // still gliding passes on the place it was heading for.
    const math::Point2i a_target = a.target();
    a.move_to(b.target());
    b.move_to(a_target);
    // If a holds question 2 and b holds none (-1), b ends with 2 and a with -1, free again.
    const int a_question = a.question_index();
    a.set_question_index(b.question_index());
    b.set_question_index(a_question);
}

void Associations::give(AssociationAnswer& answer, const AssociationQuestion& question)
{
    if (AssociationAnswer* holder = answer_of(question)) {
        exchange(answer, *holder);
        return;
    }
    const math::Point2i q = question.position();
    answer.move_to({q.x() + m_settings->answer_shift.x(), q.y() + m_settings->answer_shift.y()});
    // Overwriting the number also frees the question this answer held before.
    answer.set_question_index(question.index());
}

void Associations::on_lbutton_down()
{
    if (!m_settings)
        return;
    AssociationAnswer* pressed_answer = nullptr;
    AssociationQuestion* pressed_question = nullptr;
    // A click on empty space or on a gliding element leaves both pointers null, and the selection
    // then stays as it was.
    if (AssociationElement* hit = element_at(mouse_position()); hit && is_hovered(*hit)) {
        pressed_answer = dynamic_cast<AssociationAnswer*>(hit);
        pressed_question = dynamic_cast<AssociationQuestion*>(hit);
    }
    // At most one of the two selections is set between clicks. A second question simply replaces
    // the first.
    if (m_selected_question && pressed_question) {
        m_selected_question = pressed_question;
    } else if (m_selected_answer && pressed_answer && (m_selected_answer->is_given() || pressed_answer->is_given())) {
        // Pressing the selected answer again when it is given exchanges it with itself: place and
        // question stay, and the selection is dropped.
        exchange(*m_selected_answer, *pressed_answer);
        m_selected_answer = nullptr;
    } else if (m_selected_answer && pressed_answer) {
        // Neither answer is given, so there is nothing to trade and the selection moves to the new
        // one.
        m_selected_answer = pressed_answer;
    } else {
        // The selected element takes precedence and the pressed one fills the other role, which
        // makes the order of the two clicks irrelevant.
        AssociationQuestion* question = m_selected_question ? m_selected_question : pressed_question;
        AssociationAnswer* answer = m_selected_answer ? m_selected_answer : pressed_answer;
        if (question && answer) {
            give(*answer, *question);
            m_selected_answer = nullptr;
            m_selected_question = nullptr;
        } else {
            m_selected_answer = answer;
            m_selected_question = question;
        }
    }
}

// The verdict is a snapshot: later moves leave it unchanged until the next `check` or `clear`.
void Associations::check()
{
    if (!m_settings)
        return;
    // Indexed by question, holding answer numbers: {2, 0} wants answer 2 at question 0 and answer
    // 0 at question 1.
    const std::vector<int>& right = m_settings->answers_right;
    if (questions().size() != right.size())
        report_expectation("questions.size() == settings().answers_right.size()");
    std::size_t count = 0;
    for (const AssociationAnswer* answer : answers()) {
        const int q = answer->question_index();
        // An answer still gliding does not count, so checking during its glide gives an incomplete
        // result.
        if (answer->is_given() && !answer->is_moving() && static_cast<std::size_t>(q) < right.size() &&
            right[static_cast<std::size_t>(q)] == answer->index())
            ++count;
    }
    m_complete = count == right.size();
}

}  // namespace kovra::associations
