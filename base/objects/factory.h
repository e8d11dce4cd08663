#pragma once
// The factory of one persistent class, defined as a global beside the class:
//   static const kovra::Factory<Profile, 3> profile_factory("class kovra::game::core::Profile");
// The name is the one written into streams; spell it as the saved files do: the class's
// "class "/"struct " word, template arguments with theirs, "," without blanks, "> >" between
// closers.

#include "base/objects/abstract_factory.h"

#include <new>
#include <type_traits>

namespace kovra {

template <class T, int Kind>
class Factory final : public AbstractFactory {
    static_assert(Kind == 3, "only the kind 3 of factories is used");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned classes are not supported");

public:
    explicit Factory(const char* name) : AbstractFactory(name, typeid(T)) {}

    // Storage and objects pair with `new T` / `delete`, so counted handles may delete what
    // a factory made.
    void* allocate() override { return ::operator new(sizeof(T)); }
    void deallocate(void* storage) override { ::operator delete(storage); }
    void delete_obj(void* object) override { delete static_cast<T*>(object); }
    void* create_obj() override { return new T(); }
    void uninitialized_copy(void* storage, const void* source) override
    {
        ::new (storage) T(*static_cast<const T*>(source));
    }
    // io::Object may stay incomplete here: a T derived from it was defined after it.
    io::Object* as_object(void* object) const override
    {
        if constexpr (std::is_base_of_v<io::Object, T>)
            return static_cast<T*>(object);
        else
            return nullptr;
    }
    std::size_t object_size() const override { return sizeof(T); }
};

}  // namespace kovra
