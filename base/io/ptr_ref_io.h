#pragma once
// Counted handles and shared pointers in object streams: the object (by identity), then its
// counting block as a raw block of 4 bytes ("long", always written as 0). Handles that shared
// one block when written share one again when read; so do the owners of a std::shared_ptr.

#include "base/io/boost_registry.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/objects/ptr_ref.h"
#include "base/objects/refs_io_factory.h"

#include <memory>

namespace kovra::io {

template <class T>
OStream& write_ptr_ref(OStream& out, const PtrRef<T>& handle)
{
    out.write_object(handle.get());
    PtrRefs* refs = handle.refs();
    const UseCountGuard guard(refs);
    out.write_block(refs ? &refs->use_count : nullptr, 4, "long");
    return out;
}

template <class T>
IStream& read_ptr_ref(IStream& in, PtrRef<T>& handle)
{
    T* object = in.read_object<T>();
    RefsIoFactory<T> factory(object);
    const void* identity = object ? dynamic_cast<const void*>(object) : nullptr;
    void* counter = nullptr;
    try {
        counter = in.read_block(&factory);
    } catch (...) {
        // A stream cut inside the counting block: the object just made has no owner yet.
        in.discard_last_object(identity);
        throw;
    }
    PtrRefs* refs = counter ? PtrRefs::from_use_counter(counter) : nullptr;
    if (refs && refs == factory.made()) {
        refs->use_count = 0;  // the handles read count themselves; the stored value means nothing
        if (!in.keep_counting_block(refs, identity)) {
            // Two blocks for one object would destroy it twice.
            static_cast<PtrRefsImpl<T>*>(refs)->abandon();
            in.refuse_reference("a second counting block for one object");
            handle.release();
            return in;
        }
    }
    if (object && !refs) {
        // No block (a failed read or a damaged stream): a new block would own the object a
        // second time when another handle has it.
        in.discard_last_object(identity);
        handle.release();
        return in;
    }
    if (refs && refs->object_address() != identity) {
        in.discard_last_object(identity);
        in.refuse_reference("a counting block of another object");
        handle.release();
        return in;
    }
    handle.assign(object, refs);
    return in;
}

template <class T>
OStream& write_shared(OStream& out, const std::shared_ptr<T>& owner)
{
    // The registry first: making it (as the first write_object would) drops the owner table,
    // and with it a counting block taken before.
    out.default_registry();
    PtrRefs* refs = owner ? out.boost_registry().block_for(dynamic_cast<const void*>(owner.get())) : nullptr;
    out.write_object(owner.get());
    const UseCountGuard guard(refs);
    out.write_block(refs ? &refs->use_count : nullptr, 4, "long");
    return out;
}

// Every std::shared_ptr read for one object shares one owner, which holds the object's
// counted handle: the object goes when the last owner and the last handle are gone.
template <class T>
IStream& read_shared(IStream& in, std::shared_ptr<T>& owner)
{
    PtrRef<T> handle;
    read_ptr_ref(in, handle);
    if (!handle) {
        owner.reset();
        return in;
    }
    const void* identity = dynamic_cast<const void*>(handle.get());
    stream::BoostRegistry& table = in.boost_registry();
    if (std::shared_ptr<void> known = table.find(identity)) {
        owner = std::shared_ptr<T>(known, handle.get());
        return in;
    }
    std::shared_ptr<T> made(handle.get(), [kept = handle](T*) mutable { kept.release(); });
    table.find_or_add(identity, made);
    owner = std::move(made);
    return in;
}

// The object is kept alive by the stream until it is reset or ends.
template <class T>
IStream& read_weak(IStream& in, std::weak_ptr<T>& weak)
{
    std::shared_ptr<T> owner;
    read_shared(in, owner);
    if (owner)
        in.object_map().push_back(owner);
    weak = owner;
    return in;
}

}  // namespace kovra::io
