/*
 * Serves raw memory through a process-wide stack of allocators linked by m_previous, with
 * g_current at its top. The static calls make sure the default allocator exists, then go to the
 * virtual hooks of whichever allocator is on top. A null from get_memory becomes a reported
 * exception.
 */
#include "base/objects/allocator.h"

#include "base/exception.h"
#include "base/log/report.h"

#include <new>

namespace kovra {

namespace {
Allocator* g_current = nullptr;
}  // namespace

Allocator& Allocator::default_allocator()
{
    static Allocator allocator{DefaultTag{}};
    return allocator;
}

Allocator::Allocator(DefaultTag)
{
    g_current = this;
}

Allocator::Allocator()
{
    // Builds the default allocator first, so m_previous is non-null for every stacked one.
    default_allocator();
    m_previous = g_current;
    g_current = this;
}

Allocator::~Allocator()
{
    if (m_previous)
        g_current = m_previous;
    else if (g_current == this)
        g_current = nullptr;  // the default allocator at exit
}

void* Allocator::allocate(std::uint32_t size)
{
    default_allocator();
    if (void* memory = g_current->get_memory(size))
        return memory;
    const Exception failure("Allocator: Memory allocation failed.");
    report_exception(SourceLocation{"Allocator", 25, "kovra::Allocator::allocate"}, failure);
    throw failure;
}

void Allocator::deallocate(void* memory)
{
    default_allocator();
    g_current->release_memory(memory);
}

void* Allocator::get_memory(std::uint32_t size)
{
    return ::operator new(size);
}

void Allocator::release_memory(void* memory)
{
    ::operator delete(memory);
}

}  // namespace kovra
