#pragma once
// The factory a stream reader makes on the spot for the counting block that follows a
// counted handle's object: the block is rebuilt around the object just read. Never registered.

#include "base/objects/abstract_factory.h"
#include "base/objects/ptr_ref.h"

#include <cstdint>

namespace kovra {

template <class T>
class RefsIoFactory final : public AbstractFactory {
public:
    explicit RefsIoFactory(T* object) : m_object(object) {}

    void* allocate() override { return ::operator new(sizeof(PtrRefsImpl<T>)); }
    void deallocate(void* storage) override { ::operator delete(storage); }
    // A block for the object with both counts 0; answers the address of its use counter.
    void* create_obj() override
    {
        auto* block = new PtrRefsImpl<T>(m_object);
        block->use_count = 0;
        block->weak_count = 0;
        m_made = block;
        return &block->use_count;
    }
    // Gives back a block that could not be read; the object stays with whoever has it.
    void delete_obj(void* counter) override
    {
        if (!counter)
            return;
        auto* block = static_cast<PtrRefsImpl<T>*>(PtrRefs::from_use_counter(counter));
        if (block == m_made)
            m_made = nullptr;
        block->abandon();
        block->destroy();
    }
    void uninitialized_copy(void*, const void*) override
    {
        throw_factory_exception("k::Factory::uninitialized_copy(): The factory does not support this method.");
    }
    std::size_t object_size() const override { return sizeof(std::int32_t); }

    // The block create_obj made, or null.
    PtrRefs* made() const { return m_made; }

private:
    T* m_object = nullptr;
    PtrRefs* m_made = nullptr;
};

}  // namespace kovra
