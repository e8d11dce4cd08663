#pragma once
// What the game remembers of one finished play (a game's score or time, a level's score).
// A kind of result derives from PlayResultI, saves its body, and says how two results of its
// own kind compare; results of different kinds never rank against each other.

#include "base/io/object.h"

#include <typeinfo>

namespace kovra::game::core {

class PlayResultI : public io::Object {
public:
    // True when the other result is of the same class and ranks equal to this one.
    [[nodiscard]] virtual bool equal_to(const PlayResultI& other) const = 0;
    // True when the other result is of the same class and this one ranks below it.
    [[nodiscard]] virtual bool worse_than(const PlayResultI& other) const = 0;

protected:
    // The other result as the receiver's own class, or null when it is of another class (a
    // file may hold any kind of result where the caller expects one).
    template <class T>
    static const T* same_kind(const T& self, const PlayResultI& other)
    {
        return typeid(other) == typeid(self) ? static_cast<const T*>(&other) : nullptr;
    }
};

}  // namespace kovra::game::core
