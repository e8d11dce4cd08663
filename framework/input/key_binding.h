#pragma once
// A line of a key table: which key, with which of Shift, Ctrl and Alt, under which switches, does
// what. Every handler of key presses keeps its keys in one table (the application base's keys, the
// layout editor's, every screen's Return and Escape, the play desktop's, the lighting's, the level
// editor's, the mini-game host's, the main menu's, the brush effect editor's, the pause's wait)
// and looks the pressed key up there; a test checks that no key means two things at once on one
// screen, and that no handler names a key outside a table.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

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
inline constexpr unsigned kBrushEffectEditing = 16;  // "debug/@brush_effect_editing"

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

// What the presses on this thread found: while one lives, every binding a handler finds for a
// press (FindKeyBinding) is noted in it, with the key pressed; the same binding found again for
// the same key counts once. The key-table test watches presses through the program with it; the
// program itself never makes one.
class KeyPressWitness {
public:
    KeyPressWitness();
    ~KeyPressWitness();
    KeyPressWitness(const KeyPressWitness&) = delete;
    KeyPressWitness& operator=(const KeyPressWitness&) = delete;

    // What the bindings found for the key do, in the order they were found.
    [[nodiscard]] std::vector<std::string> Found(std::uint32_t key) const;
    void Clear() { mNotes.clear(); }
    // FindKeyBinding's note; nothing while no witness lives on the thread.
    static void Note(std::uint32_t key, const void* binding, const char* does);

private:
    struct Noted {
        std::uint32_t key;
        const void* binding;
        std::string does;
    };
    KeyPressWitness* mOuter;
    std::vector<Noted> mNotes;
};

// The first binding of the table that the press matches; null when none does.
template <class Action>
[[nodiscard]] const KeyBinding<Action>* FindKeyBinding(std::span<const KeyBinding<Action>> table, std::uint32_t key,
                                                       unsigned held, unsigned switches)
{
    for (const KeyBinding<Action>& binding : table) {
        if (binding.when.Matches(key, held, switches)) {
            KeyPressWitness::Note(key, &binding, binding.does);
            return &binding;
        }
    }
    return nullptr;
}

}  // namespace Tulo
