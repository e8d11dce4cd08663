#pragma once
// Deep copies of object graphs: copy constructors copy their polymorphic members through the
// factories (the class found by its registered name). One context, current during a top-level
// copy, remembers every object copied, so an object reached twice is copied once and a member
// leading back to an object being copied receives that copy: sharing and cycles are kept.
//   Copy constructor of a class with a member `Interpolator* m_x` and `PtrRef<Path> m_path`:
//     m_x(other.m_x ? kovra::clone_ptr(other.m_x) : nullptr), m_path(kovra::clone_handle(other.m_path))

#include "base/objects/abstract_factory.h"
#include "base/objects/ptr_ref.h"

#include <optional>
#include <typeinfo>
#include <unordered_map>

namespace kovra {

class CloneContext {
public:
    CloneContext();  // becomes current
    ~CloneContext();  // the outer context becomes current again
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    // The context of the running deep copy, or null. One for the process: deep copies run on
    // one thread at a time.
    static CloneContext* current();

    // Sources and copies are the objects' most-derived addresses.
    void* find_clone(const void* source) const;
    struct SharedClone {
        void* copy = nullptr;
        PtrRefs* refs = nullptr;
    };
    // The counted copy of the source, or an empty answer.
    SharedClone find_shared_clone(const void* source) const;
    // Remembers a counted copy (the context holds a reference until it ends).
    void add_shared_clone(const void* source, void* copy, PtrRefs* refs);

    // Copies the source (its most-derived address and class) within this context: FactoryExc
    // when the class has no factory.
    void* copy_object(const void* source, const std::type_info& type);

    // The factory and fresh storage for a class; FactoryExc when there is none.
    struct Target {
        AbstractFactory* factory = nullptr;
        void* storage = nullptr;
    };
    static Target prepare(const std::type_info& type);
    // Drops what was remembered for a source whose copy failed.
    void forget(const void* source);

private:
    std::unordered_map<const void*, void*> m_copies;
    std::unordered_map<const void*, SharedClone> m_shared;
    CloneContext* m_outer = nullptr;
};

// The copy's pointer of type T, at the offset T has in the source's most-derived object.
template <class T>
T* clone_cast(void* copy, const T* source)
{
    static_assert(std::is_polymorphic_v<T>, "deep copies go through polymorphic classes");
    const auto* whole = static_cast<const char*>(dynamic_cast<const void*>(source));
    return reinterpret_cast<T*>(static_cast<char*>(copy) + (reinterpret_cast<const char*>(source) - whole));
}

// A copy of a non-null source within the context.
template <class T>
T* clone_object(const T* source, CloneContext& context)
{
    return clone_cast(context.copy_object(dynamic_cast<const void*>(source), typeid(*source)), source);
}

// A copy of a non-null source within a fresh context.
template <class T>
T* clone_object(const T* source)
{
    CloneContext context;
    return clone_object(source, context);
}

// What copy constructors call for a non-null pointer member: the copy made already in the
// running deep copy, else a new copy in it (or in a fresh one when none runs).
template <class T>
T* clone_ptr(const T* source)
{
    if (CloneContext* context = CloneContext::current()) {
        if (void* copy = context->find_clone(dynamic_cast<const void*>(source)))
            return clone_cast(copy, source);
        return clone_object(source, *context);
    }
    return clone_object(source);
}

// What copy constructors call for a counted-handle member: handles that shared one object
// share one copy.
template <class T>
PtrRef<T> clone_handle(const PtrRef<T>& source)
{
    if (!source)
        return {};
    std::optional<CloneContext> fresh;
    CloneContext* context = CloneContext::current();
    if (!context)
        context = &fresh.emplace();
    const void* whole = dynamic_cast<const void*>(source.get());
    if (const auto shared = context->find_shared_clone(whole); shared.refs)
        return PtrRef<T>(clone_cast(shared.copy, source.get()), shared.refs);
    if (void* copy = context->find_clone(whole)) {
        PtrRef<T> handle(clone_cast(copy, source.get()));
        context->add_shared_clone(whole, copy, handle.refs());
        return handle;
    }
    const CloneContext::Target target = CloneContext::prepare(typeid(*source.get()));
    T* typed = clone_cast(target.storage, source.get());
    auto* refs = new PtrRefsImpl<T>(typed);
    PtrRef<T> handle = PtrRef<T>::adopt(typed, refs);
    context->add_shared_clone(whole, target.storage, refs);  // before copying: cycles find it
    try {
        target.factory->uninitialized_copy(target.storage, whole);
    } catch (...) {
        refs->abandon();  // never made: nothing to destroy
        context->forget(whole);
        handle.release();
        target.factory->deallocate(target.storage);
        throw;
    }
    return handle;
}

}  // namespace kovra
