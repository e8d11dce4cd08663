#pragma once
// The library's own counted handle: an object pointer plus a separate counting block with a
// use count and a weak count (plain counters: a handle and its copies stay on one thread).
// Handles travel through object streams with their sharing kept (io/ptr_ref_io.h).

#include <cstdint>
#include <type_traits>
#include <utility>

namespace kovra {

struct PtrRefsData {
    std::int32_t use_count = 1;  // first member: streams address the block by this counter
    std::int32_t weak_count = 1;
};
static_assert(std::is_standard_layout_v<PtrRefsData>);

class PtrRefs : public PtrRefsData {
public:
    virtual ~PtrRefs() = default;
    // Destroys the object.
    virtual void dispose() = 0;
    // Deletes the counting block itself.
    virtual void destroy() { delete this; }
    // The start of the owned object (its most-derived address), null once disposed.
    virtual const void* object_address() const = 0;

    void add_reference()
    {
        ++use_count;
        ++weak_count;
    }
    // Use count - 1 (dispose at 0), then weak count - 1 (destroy at 0); the new use count.
    std::int32_t release();

    // The block whose use counter lies at `counter`.
    static PtrRefs* from_use_counter(void* counter)
    {
        return static_cast<PtrRefs*>(reinterpret_cast<PtrRefsData*>(counter));
    }
};

inline std::int32_t PtrRefs::release()
{
    const std::int32_t left = --use_count;
    if (left <= 0)
        dispose();
    if (--weak_count <= 0)
        destroy();
    return left;
}

template <class T>
struct CheckedDeleter {
    void operator()(T* object) const
    {
        static_assert(sizeof(T) > 0, "deleting an incomplete type");
        delete object;
    }
};

template <class T, class Deleter = CheckedDeleter<T>>
class PtrRefsImpl final : public PtrRefs {
public:
    explicit PtrRefsImpl(T* object) : m_object(object) {}
    void dispose() override
    {
        T* object = std::exchange(m_object, nullptr);
        if (object)
            Deleter()(object);
    }
    const void* object_address() const override
    {
        if constexpr (std::is_polymorphic_v<T>)
            return m_object ? dynamic_cast<const void*>(m_object) : nullptr;
        else
            return m_object;
    }
    // Lets go of the object without destroying it (it was never made, or belongs elsewhere).
    void abandon() { m_object = nullptr; }

private:
    T* m_object = nullptr;
};

template <class T>
class PtrRef {
public:
    PtrRef() = default;
    explicit PtrRef(T* object) { assign(object); }
    PtrRef(T* object, PtrRefs* refs) { assign(object, refs); }
    PtrRef(const PtrRef& other) { copy_from(other.m_object, other.m_refs); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    PtrRef(const PtrRef<U>& other)  // NOLINT: converts like a pointer
    {
        copy_from(other.get(), other.refs());
    }
    PtrRef(PtrRef&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_refs(std::exchange(other.m_refs, nullptr))
    {
    }
    PtrRef& operator=(PtrRef other) noexcept
    {
        std::swap(m_object, other.m_object);
        std::swap(m_refs, other.m_refs);
        return *this;
    }
    ~PtrRef() { release(); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool holds(const T* object) const { return m_object == object; }
    PtrRefs* refs() const { return m_refs; }
    std::int32_t use_count() const { return m_refs ? m_refs->use_count : 0; }

    // Empties the handle; the use count its release left (0 without block).
    std::int32_t release()
    {
        PtrRefs* refs = std::exchange(m_refs, nullptr);
        m_object = nullptr;
        return refs ? refs->release() : 0;
    }
    // A new counting block for a non-null object; nothing when the handle holds it already.
    void assign(T* object)
    {
        if (holds(object))
            return;
        release();
        if (object) {
            m_refs = new PtrRefsImpl<T>(object);
            m_object = object;
        }
    }
    // Shares an existing block (null: a new one); nothing when the handle holds the object.
    void assign(T* object, PtrRefs* refs)
    {
        if (holds(object))
            return;
        release();
        if (!refs) {
            assign(object);
            return;
        }
        refs->add_reference();
        m_object = object;
        m_refs = refs;
    }

    // Takes over a block's reference without adding one (the maker's own).
    static PtrRef adopt(T* object, PtrRefs* refs)
    {
        PtrRef handle;
        handle.m_object = object;
        handle.m_refs = refs;
        return handle;
    }

private:
    void copy_from(T* object, PtrRefs* refs)
    {
        m_object = object;
        m_refs = refs;
        if (m_refs)
            m_refs->add_reference();
    }

    T* m_object = nullptr;
    PtrRefs* m_refs = nullptr;
};

// Copies both pointers and adds a reference to the block.
template <class T>
PtrRef<T> copy_ptr_refs_handle(const PtrRef<T>& handle)
{
    return PtrRef<T>(handle);
}

// Sets a block's use count to 0 while it lives and restores it afterwards (a null block is
// ignored): a written handle stores the count 0.
class UseCountGuard {
public:
    explicit UseCountGuard(PtrRefs* refs) : m_refs(refs), m_saved(refs ? refs->use_count : 0)
    {
        if (m_refs)
            m_refs->use_count = 0;
    }
    ~UseCountGuard()
    {
        if (m_refs)
            m_refs->use_count = m_saved;
    }
    UseCountGuard(const UseCountGuard&) = delete;
    UseCountGuard& operator=(const UseCountGuard&) = delete;

private:
    PtrRefs* m_refs;
    std::int32_t m_saved;
};

}  // namespace kovra
