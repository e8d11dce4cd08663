/*
 * Brings a level's persons in one after another as the player works through the task list. Each
 * update waits until the previous person is gone, then compares the elements taken with the next
 * person's share and adds that person to the game. The index of the next person and a weak link to
 * the current one are saved, so a loaded level continues the sequence.
 */
#include "logic/persons/persons_manager.h"

#include "base/objects/factory.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/level/level_marking.h"
#include "logic/persons/person.h"
#include "logic/persons/persons_context.h"
#include "logic/tasks/tasks_list.h"

#include <cmath>

namespace kovra::game::logic {

namespace {
const Factory<PersonsManager, 3> persons_manager_factory("class kovra::game::logic::PersonsManager");
}  // namespace

void PersonsManager::save(io::OStream& out) const
{
    Obj::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_u32(out, m_next_person);
    // A person already gone is written as null.
    io::write_shared(out, m_current_person.lock());
}

void PersonsManager::load(io::IStream& in)
{
    Obj::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_u32(in, m_next_person);
    io::read_weak(in, m_current_person);
}

void PersonsManager::on_update(float)
{
    // The link is weak, so it expires by itself once nothing owns the person.
    if (!m_current_person.expired())
        return;
    const std::vector<PersonParams>& persons = context()->marking().persons();
    const auto count = static_cast<std::uint32_t>(persons.size());
    if (m_next_person >= count)
        return;
    const std::shared_ptr<TasksList>& tasks_list = context()->tasks_list();
    if (!KOVRA_EXPECT(tasks_list))
        return;
    // The share is computed in doubles and cut toward zero: 7 elements, one person -> 3.
    const double share = static_cast<double>(tasks_list->size()) / static_cast<double>(count + 1) *
                         static_cast<double>(m_next_person + 1);
    // With 10 elements and two persons the shares 3.33 and 6.67 are cut to 3 and 6 taken elements.
    if (static_cast<double>(tasks_list->num_taken()) < std::trunc(share))
        return;
    auto person = std::make_shared<Person>(persons[m_next_person]);
    ++m_next_person;
    m_current_person = person;
    game()->add_obj(person);
}

}  // namespace kovra::game::logic
