#pragma once
// The replaceable source of raw memory for blocks the stream reader makes without a factory.
// Allocators stack: constructing one makes it current for the process, destroying it makes
// the previous one current again; destroy them in reverse order of construction.

#include <cstdint>

namespace kovra {

class Allocator {
public:
    Allocator();
    virtual ~Allocator();
    Allocator(const Allocator&) = delete;
    Allocator& operator=(const Allocator&) = delete;

    // size bytes from the current allocator; a null answer throws kovra::Exception
    // "Allocator: Memory allocation failed." after reporting it.
    static void* allocate(std::uint32_t size);
    // Back to the current allocator, which must be the one that handed it out.
    static void deallocate(void* memory);

    // The allocator at the bottom of the stack (global operator new and delete).
    static Allocator& default_allocator();

protected:
    // That much memory or null (the default allocator throws std::bad_alloc instead).
    virtual void* get_memory(std::uint32_t size);
    virtual void release_memory(void* memory);

private:
    struct DefaultTag {};
    explicit Allocator(DefaultTag);

    Allocator* m_previous = nullptr;
};

}  // namespace kovra
