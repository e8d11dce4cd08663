#pragma once
// The per-stream table through which objects owned by std::shared_ptr members pass a stream
// as counted handles: writing gives each object one counting block for the stream's life;
// reading gives every handle of one object the same shared owner.

#include "base/base_fwd.h"

#include <memory>
#include <unordered_map>

namespace kovra::io::stream {

class BoostRegistry {
public:
    BoostRegistry();
    ~BoostRegistry();
    BoostRegistry(const BoostRegistry&) = delete;
    BoostRegistry& operator=(const BoostRegistry&) = delete;

    // Writing: the counting block that stands for the owners of the object (by its
    // most-derived address); it never destroys the object.
    PtrRefs* block_for(const void* object);

    // Reading: the owner entered for the object, or null.
    std::shared_ptr<void> find(const void* object) const;
    // Enters the owner for the object, replacing what the entry held.
    void find_or_add(const void* object, std::shared_ptr<void> owner);

private:
    std::unordered_map<const void*, std::unique_ptr<PtrRefs>> m_blocks;
    std::unordered_map<const void*, std::shared_ptr<void>> m_owners;
};

}  // namespace kovra::io::stream
