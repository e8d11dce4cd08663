#pragma once
// Brings the level's persons in one at a time, spread over the progress of the level's task
// list: person i (of n) comes once ⌊T ÷ (n + 1) × (i + 1)⌋ of the T elements are taken and the
// person before it has left. Added to the game as a level object when a new level starts.

#include "logic/objects/obj.h"
#include "logic/persons/persons_context.h"

#include <cstdint>
#include <memory>

namespace kovra::game::logic {

class Person;

class PersonsManager : public Obj {
public:
    // The Obj record; u8 version 0; u32 index of the next person; the person in the level as
    // a shared reference (empty when none lives). Loading reads the same, ignoring the version.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Brings the next person of the game's marking in when its share of the task list is
    // taken and no person is in the level. A game without a task list is reported.
    void on_update(float dt) override;

    [[nodiscard]] std::uint32_t next_person() const { return m_next_person; }
    [[nodiscard]] std::shared_ptr<Person> current_person() const { return m_current_person.lock(); }

private:
    // The game as the face this room asks for; null while detached.
    [[nodiscard]] PersonsContext* context() const { return game_as<PersonsContext>(); }

    std::uint32_t m_next_person = 0;
    std::weak_ptr<Person> m_current_person;
};

}  // namespace kovra::game::logic
