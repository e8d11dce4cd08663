/*
 * Keeps two separate tables keyed by object address: counting blocks for writing and shared owners
 * for reading. Entries are made on demand and live as long as the registry, so repeated requests
 * for one address meet the same block.
 */
#include "base/io/boost_registry.h"

#include "base/objects/ptr_ref.h"

namespace kovra::io::stream {

namespace {
// Stands for owners that live elsewhere: disposing it leaves the object alone.
class SharedOwnerRefs final : public PtrRefs {
public:
    explicit SharedOwnerRefs(const void* object) : m_object(object) {}
    void dispose() override {}
    void destroy() override {}  // owned by the table
    const void* object_address() const override { return m_object; }

private:
    const void* m_object;
};
}  // namespace

BoostRegistry::BoostRegistry() = default;
// Defined here because deleting the blocks needs the complete PtrRefs type.
BoostRegistry::~BoostRegistry() = default;

PtrRefs* BoostRegistry::block_for(const void* object)
{
    // Indexing inserts an empty slot for a new address, which is filled at once.
    auto& block = m_blocks[object];
    if (!block)
        block = std::make_unique<SharedOwnerRefs>(object);
    return block.get();
}

std::shared_ptr<void> BoostRegistry::find(const void* object) const
{
    const auto it = m_owners.find(object);
    return it != m_owners.end() ? it->second : nullptr;
}

void BoostRegistry::find_or_add(const void* object, std::shared_ptr<void> owner)
{
    m_owners[object] = std::move(owner);
}

}  // namespace kovra::io::stream
