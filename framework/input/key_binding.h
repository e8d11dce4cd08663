#pragma once
// A line of a key table: which key, with which of Shift, Ctrl and Alt, under which switches, does
// what. Each layer keeps one table of the keys it binds (the framework's developer keys, the layout
// editor's keys, the play screen's and the mini-game host's cheat keys, the level editor's keys);
// its handler looks the pressed key up there, and a test checks that no key means two things at
// once on one screen.

#include <cstdint>
#include <span>

namespace Tulo {

// The modifiers held with a key: bits of a plain unsigned, as the tables and handlers combine them
// (`held ? kShiftHeld : 0`) without mixing an enumeration with a number.
inline constexpr unsigned kNoModifier = 0;
inline constexpr unsigned kShiftHeld = 1;
inline constexpr unsigned kCtrlHeld = 2;
inline constexpr unsigned kAltHeld = 4;

// The switches a key may need on or off.
inline constexpr unsigned kDeveloperKeys = 1;  // the framework's developer keys (Ctrl+Alt+K)
inline constexpr unsigned kCheating = 2;       // "debug/@cheating"
inline constexpr unsigned kEditing = 4;        // the play screen's level editor in editor mode
inline constexpr unsigned kLayoutEditor = 8;   // "app/@use_visual_property_holders"

struct KeyCondition {
    std::uint32_t key = 0;   // a virtual-key code (platform/window_messages.h)
    unsigned cares = 0;      // the modifiers that matter; the others may be held or not
    unsigned held = 0;       // of those, the ones that must be held
    unsigned needsOn = 0;    // KeySwitch bits that must be on
    unsigned needsOff = 0;   // and those that must be off

    [[nodiscard]] constexpr bool Matches(std::uint32_t pressed, unsigned heldNow, unsigned switches) const
    {
        return pressed == key && (heldNow & cares) == held && (switches & needsOn) == needsOn && (switches & needsOff) == 0;
    }
    // Whether one press under some switches matches both.
    [[nodiscard]] constexpr bool Overlaps(const KeyCondition& other) const
    {
        return key == other.key && (held & other.cares) == (other.held & cares) && (needsOn & other.needsOff) == 0 &&
               (other.needsOn & needsOff) == 0;
    }
};

template <class Action>
struct KeyBinding {
    KeyCondition when;
    Action action;
    const char* does;  // for people reading the table and for the test's messages
};

// The first binding of the table that the press matches; null when none does.
template <class Action>
[[nodiscard]] const KeyBinding<Action>* FindKeyBinding(std::span<const KeyBinding<Action>> table, std::uint32_t key,
                                                       unsigned held, unsigned switches)
{
    for (const KeyBinding<Action>& binding : table)
        if (binding.when.Matches(key, held, switches))
            return &binding;
    return nullptr;
}

}  // namespace Tulo
