/*
 * Runs a character's visit to a level, from its arrival through its task to its removal. Attaching
 * subscribes to the bonus outcome and starts either a dialogue or a slide; the closed dialogue or
 * the first press then calls give_task, which may swap in the person's own task list and start a
 * bonus task. From there each update polls is_task_finished, and the closing step puts the level's
 * list back. The bonus handlers only set flags, and those flags are saved, so a loaded person can
 * pick up where it was.
 */
#include "logic/persons/person.h"

#include "base/objects/factory.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/bonuses/bonus_task_manager.h"
#include "logic/level/play_params.h"
#include "logic/persons/persons_context.h"
#include "logic/settings/game_rule_config.h"
#include "logic/settings/skin_queries.h"
#include "logic/tasks/tasks_list.h"

namespace kovra::game::logic {

namespace {

const Factory<Person, 3> person_factory("class kovra::game::logic::Person");


// A slide runs from 0 to 1 of the way between the two positions.
math::Point2f between(math::Point2i from, math::Point2i to, float fraction)
{
    // From (-200, 300) to (0, 300) at fraction 0.25 this gives (-150, 300).
    return {static_cast<float>(from.x()) + static_cast<float>(to.x() - from.x()) * fraction,
            static_cast<float>(from.y()) + static_cast<float>(to.y() - from.y()) * fraction};
}

void write_point(io::OStream& out, math::Point2i p)
{
    io::write_pod<4>(out, static_cast<std::int32_t>(p.x()));
    io::write_pod<4>(out, static_cast<std::int32_t>(p.y()));
}

// Serves the float position and the integer end points alike; either way a coordinate takes four
// bytes.
template <class T>
void read_point(io::IStream& in, math::Point2<T>& p)
{
    T x = p.x();
    T y = p.y();
    io::read_pod<4>(in, x);
    io::read_pod<4>(in, y);
    p = {x, y};
}

}  // namespace

void Person::save(io::OStream& out) const
{
    // The order here is the record's format: load must read the same fields in the same order and
    // widths, flags included.
    Obj::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, static_cast<std::uint32_t>(m_state));
    m_params.save(out);
    io::write_pod<4>(out, m_pos.x());
    io::write_pod<4>(out, m_pos.y());
    write_point(out, m_hidden_pos);
    write_point(out, m_shown_pos);
    m_movement.save(out);
    io::write_shared(out, m_task_list_orig);
    io::write_string(out, m_saved_title_key);
    for (const bool flag : {m_task_given, m_finished, m_bonus_failed, m_bonus_done, m_dialog_before_started,
                            m_dialog_after_started})
        io::write_pod<1>(out, flag);
}

void Person::load(io::IStream& in)
{
    Obj::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    auto state = static_cast<std::uint32_t>(m_state);
    io::read_pod<4>(in, state);
    m_state = static_cast<State>(state);  // an unknown state leaves the picture where it is
    m_params.load(in);
    read_point(in, m_pos);
    read_point(in, m_hidden_pos);
    read_point(in, m_shown_pos);
    m_movement.load(in);
    io::read_shared(in, m_task_list_orig);
    io::read_string(in, m_saved_title_key);
    for (bool* flag : {&m_task_given, &m_finished, &m_bonus_failed, &m_bonus_done, &m_dialog_before_started,
                       &m_dialog_after_started})
        io::read_pod<1>(in, *flag);
}

bool Person::has_dialog_before() const
{
    (void)KOVRA_EXPECT(!params().dialog_before_task_id.empty() || !params().image_path.empty());
    // The dialogue decides: a person with both a dialogue and a picture acts as a dialogue person.
    return !m_params.dialog_before_task_id.empty();
}

void Person::connect()
{
    connect_to_registry(*game(), m_client);
    m_client.subscribe(GameActionId::bonus_task_failed, [this](GameAction&) { m_bonus_failed = true; });
    m_client.subscribe(GameActionId::bonus_task_complete, [this](GameAction&) { m_bonus_done = true; });
}

void Person::on_attach()
{
    // Listening starts before a task can be given, so a bonus that ends quickly is still heard.
    connect();
    if (!has_dialog_before()) {
        // Must come before start_appearing, which copies the hidden position into the current one.
        compute_positions();
        start_appearing();
    } else if (!m_dialog_before_started) {
        start_dialog(m_params.dialog_before_task_id, &Person::on_dialog_before_closed);
        m_dialog_before_started = true;
    }
}

void Person::on_attach_loaded()
{
    // The bonus outcome can still arrive after a load, so the person listens again.
    connect();
    // The mission's hold is not part of its saved record: put it back while the person's own
    // list stands in for the level's, or finishing that list would complete the level.
    if (m_task_list_orig)
        context()->suspend_mission_auto_complete();
    // Stays after the check above: give_task suspends the mission and sets m_task_list_orig
    // itself, so the other order would suspend twice.
    if (m_dialog_before_started && !m_task_given) {
        m_task_given = true;
        give_task();
    }
    if (m_dialog_after_started && !m_finished) {
        m_finished = true;
        restore_tasks_list_and_leave();
    }
}

void Person::compute_positions()
{
    const std::optional<math::Dimensions2i> image = skin_image_size(m_params.image_path);
    if (!image) {
        (void)report_expectation("image");
        // The positions stay as they were, and the caller starts the slide all the same.
        return;
    }
    const int ly = person_screen_ly.value();
    // Just outside the left edge, with the picture's bottom at ly: a 200 by 300 image with ly 768
    // hides at (-200, 468) and shows at (0, 468).
    m_hidden_pos = {-image->width(), ly - image->height()};
    m_shown_pos = {0, ly - image->height()};
}

void Person::start_appearing()
{
    m_state = State::appearing;
    m_pos = {static_cast<float>(m_hidden_pos.x()), static_cast<float>(m_hidden_pos.y())};
    // The movement drives a fraction, not pixels, so the params count in whole slides: a top speed
    // of 0.5 needs at least two seconds for any picture width.
    m_movement.start(0.0f, 1.0f, m_params.move_params);
}

void Person::start_leaving()
{
    m_state = State::leaving;
    m_pos = {static_cast<float>(m_shown_pos.x()), static_cast<float>(m_shown_pos.y())};
    // Also runs from 0 to 1; update_picture_person swaps the end points for the way out.
    m_movement.start(0.0f, 1.0f, m_params.move_params);
}

void Person::on_update(float dt)
{
    if (has_dialog_before())
        update_dialog_person();
    else
        update_picture_person(dt);
}

void Person::update_dialog_person()
{
    // Once the closing dialogue is requested, on_dialog_after_closed ends the visit, so this must
    // not ask again.
    if (m_dialog_after_started || !is_task_finished())
        return;
    if (!m_bonus_failed && !m_params.dialog_after_task_success_id.empty()) {
        start_dialog(m_params.dialog_after_task_success_id, &Person::on_dialog_after_closed);
        m_dialog_after_started = true;
    } else if (m_bonus_failed && !m_params.dialog_after_task_fail_id.empty()) {
        start_dialog(m_params.dialog_after_task_fail_id, &Person::on_dialog_after_closed);
        m_dialog_after_started = true;
    } else {
        // No dialogue for this outcome, for example a failed bonus with only a success dialogue
        // named: leave at once.
        restore_tasks_list_and_leave();
    }
}

void Person::update_picture_person(float dt)
{
    switch (m_state) {
    case State::appearing:
        m_movement.update(dt);
        m_pos = between(m_hidden_pos, m_shown_pos, m_movement.value);
        if (m_movement.finished)
            m_state = State::shown;
        break;
    case State::shown:
        break;  // waits to be pressed
    case State::leaving:
        m_movement.update(dt);
        m_pos = between(m_shown_pos, m_hidden_pos, m_movement.value);
        if (m_movement.finished)
            m_state = State::gone;
        break;
    case State::gone:
        // Tested first: after the second press the list is already back, so is_task_finished is
        // true and the person would otherwise appear again.
        if (m_finished)
            game()->remove_obj(this);
        else if (!is_task_finished())
            break;
        else if (!m_bonus_failed && skin_exists(complete_task_key()))
            start_appearing();  // back for the second press, with thanks
        else  // a lost bonus earns no thanks: the person goes without coming back
            restore_tasks_list_and_leave();
        break;
    }
}

bool Person::on_click()
{
    if (!KOVRA_EXPECT(game()))
        return false;
    // A person with only a bonus task holds no list, so its second press skips the restoring,
    // which would report an error.
    if (!m_task_given)
        give_task();
    else if (m_task_list_orig)
        restore_tasks_list();
    start_leaving();
    // The flag still has its value from before this press: the first press marks the task as
    // given, the second marks the person as finished. Setting it earlier would finish the person
    // at the first press.
    if (m_task_given)
        m_finished = true;
    else
        m_task_given = true;
    return true;
}

void Person::on_dialog_before_closed()
{
    if (!KOVRA_EXPECT(game()))
        return;
    m_task_given = true;
    give_task();
}

void Person::on_dialog_after_closed()
{
    if (!KOVRA_EXPECT(game()))
        return;
    m_finished = true;
    restore_tasks_list_and_leave();
}

void Person::start_dialog(const std::string& dialog_id, void (Person::*on_closed)())
{
    // The dialogue may close after the person has left the level.
    const std::weak_ptr<Obj> self = game()->obj_shared_ptr(this);
    // Locking keeps the person alive during the call; one that is alive but already out of its
    // game is skipped.
    auto closed = [self, on_closed] {
        if (const std::shared_ptr<Obj> obj = self.lock(); obj && obj->game())
            (static_cast<Person&>(*obj).*on_closed)();
    };
    game()->post_action(GameAction::with<GameActionId::start_dialog>(std::make_shared<GameActionData_StartDialog>(dialog_id, closed)));
}

void Person::give_task()
{
    PersonsContext& level = *context();
    if (m_params.task_list) {
        (void)KOVRA_EXPECT(!m_task_list_orig);
        // Suspended before the swap, so that the mission is already on hold when the person's list
        // takes over.
        level.suspend_mission_auto_complete();
        m_task_list_orig = level.tasks_list();
        level.set_tasks_list(m_params.task_list);
        // Kept before the next line overwrites it; restore_tasks_list puts it back.
        m_saved_title_key = level.play_params().tasks_list_title_key;
        level.play_params().tasks_list_title_key = m_params.task_list_title_key;
    }
    if (m_params.bonus_task_size > 0) {
        // A bonus task that cannot start never ends: count it as failed, so the person still
        // finishes and gives the level's list back.
        const std::shared_ptr<BonusTaskManager> manager = level.bonus_task_manager();
        if (!KOVRA_EXPECT(manager) || !manager->start_bonus_task(m_params.bonus_task_size))
            m_bonus_failed = true;
    }
}

void Person::restore_tasks_list()
{
    if (!KOVRA_EXPECT(m_task_list_orig))
        return;
    PersonsContext& level = *context();
    // The level's list returns before the mission resumes; otherwise the mission could see the
    // person's emptied list and complete.
    level.set_tasks_list(m_task_list_orig);
    level.resume_mission_auto_complete();
    level.play_params().tasks_list_title_key = m_saved_title_key;
    // An empty pointer marks that nothing is held back, which on_click and is_task_finished rely
    // on.
    m_task_list_orig.reset();
    m_saved_title_key.clear();
}

void Person::restore_tasks_list_and_leave()
{
    // Done before the removal, because restoring needs the game through context().
    if (m_task_list_orig)
        restore_tasks_list();
    game()->remove_obj(this);
}

bool Person::is_task_finished() const
{
    if (!m_task_given)
        return false;
    const std::shared_ptr<TasksList>& current = context()->tasks_list();
    if (m_params.bonus_task_size != 0) {
        // A running bonus keeps the task open whatever the list says; the size check below only
        // reports.
        if (!m_bonus_done && !m_bonus_failed) {
            // Checked while the bonus task runs; once it is over the bonus group is emptied.
            if (!current || current->output_group_1_src().size() != m_params.bonus_task_size)
                (void)report_expectation("params().bonus_task_size == 0 || game()->tasks_list()->output_group_1_src().size() == "
                                         "params().bonus_task_size");
            return false;
        }
    }
    // Once any bonus is over, the task is done if there was no own list, if the level's list is
    // already back, or if the own list has no elements left. A failed bonus therefore does not
    // excuse an unfinished list.
    return !m_params.task_list || !m_task_list_orig || (current && current->num_elements_left() == 0);
}

}  // namespace kovra::game::logic
