/*
 * Keeps a deep copy consistent by mapping source addresses to their copies, and counted ones also
 * to their counting block. Copying finds the factory by the class's registered name, takes storage
 * from it, records that storage and only then runs the copy constructor, whose members consult the
 * same maps through current(). Contexts nest through m_outer, so they must end in reverse order of
 * construction.
 */
#include "base/objects/clone_context.h"

#include "base/exception.h"

#include <string>

namespace kovra {

namespace {
CloneContext* g_clone_context_current = nullptr;
}  // namespace

CloneContext::CloneContext() : m_outer(g_clone_context_current)
{
    g_clone_context_current = this;
}

CloneContext::~CloneContext()
{
    for (auto& [source, shared] : m_shared)
        shared.refs->release();
    g_clone_context_current = m_outer;
}

CloneContext* CloneContext::current()
{
    return g_clone_context_current;
}

void* CloneContext::find_clone(const void* source) const
{
    const auto it = m_copies.find(source);
    return it != m_copies.end() ? it->second : nullptr;
}

CloneContext::SharedClone CloneContext::find_shared_clone(const void* source) const
{
    const auto it = m_shared.find(source);
    return it != m_shared.end() ? it->second : SharedClone{};
}

void CloneContext::add_shared_clone(const void* source, void* copy, PtrRefs* refs)
{
    m_copies[source] = copy;
    if (!refs)
        return;
    // Adds before the old entry is released, so recording the same block again cannot bring its
    // count to 0 in between.
    refs->add_reference();
    auto& entry = m_shared[source];
    if (entry.refs)
        entry.refs->release();
    entry = SharedClone{copy, refs};
}

void CloneContext::forget(const void* source)
{
    m_copies.erase(source);
    if (const auto it = m_shared.find(source); it != m_shared.end()) {
        // When the copy in clone_handle fails, the block counts 2, the handle's and this one; the
        // release leaves 1 for the handle to drop.
        PtrRefs* refs = it->second.refs;
        m_shared.erase(it);
        refs->release();
    }
}

CloneContext::Target CloneContext::prepare(const std::type_info& type)
{
    const std::string* name = AbstractFactory::registered_name(type);
    AbstractFactory* factory = name ? AbstractFactory::find(*name) : nullptr;
    // A factory found by the name must make this very class: its copy casts the source.
    if (!factory || !factory->type() || *factory->type() != type)
        throw_factory_exception(name ? name->c_str() : readable_type_name(type));
    void* storage = factory->allocate();
    if (!storage)
        throw_factory_exception(factory->name());
    return Target{factory, storage};
}

void* CloneContext::copy_object(const void* source, const std::type_info& type)
{
    const Target target = prepare(type);
    m_copies[source] = target.storage;  // before copying: a cycle back to the source finds it
    try {
        target.factory->uninitialized_copy(target.storage, source);
    } catch (...) {
        // The entry goes before the storage, so no later lookup returns a freed address.
        m_copies.erase(source);
        target.factory->deallocate(target.storage);
        throw;
    }
    return target.storage;
}

}  // namespace kovra
