/*
 * Links the living witnesses of a thread into a stack through mOuter; notes go to the innermost
 * alone.
 */
#include "framework/input/key_binding.h"

#include <algorithm>

namespace Tulo {

namespace {

// The innermost witness of the thread; a test's, or none.
thread_local KeyPressWitness* gWitness = nullptr;

}  // namespace

KeyPressWitness::KeyPressWitness() : mOuter(gWitness) { gWitness = this; }

// Witnesses must end in reverse order of creation, on the thread that made them.
KeyPressWitness::~KeyPressWitness() { gWitness = mOuter; }

std::vector<std::string> KeyPressWitness::Found(std::uint32_t key) const
{
    std::vector<std::string> found;
    for (const Noted& note : mNotes)
        if (note.key == key)
            found.push_back(note.does);
    return found;
}

void KeyPressWitness::Note(std::uint32_t key, const void* binding, const char* does)
{
    if (!gWitness)
        return;
    std::vector<Noted>& notes = gWitness->mNotes;
    // One binding found for two different keys gives two notes.
    if (std::none_of(notes.begin(), notes.end(), [&](const Noted& n) { return n.key == key && n.binding == binding; }))
        notes.push_back({key, binding, does});
}

}  // namespace Tulo
