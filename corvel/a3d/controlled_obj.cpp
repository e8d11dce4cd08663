#include "corvel/a3d/controlled_obj.h"

#include "base/objects/clone_context.h"
#include "base/io/boost_registry.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"

#include <memory>

namespace kovra::g {

ControlledObjMixin::ControlledObjMixin(const ControlledObjMixin& other, io::Object* new_owner)
{
    for (const Handle& entry : other.m_controllers) {
        if (!entry)
            continue;
        add_controller(clone_handle(entry), new_owner);
    }
}

ControlledObjMixin::ControlledObjMixin(ControlledObjMixin&& other, io::Object* new_owner) noexcept
    : m_controllers(std::move(other.m_controllers))
{
    for (Handle& entry : m_controllers)
        if (entry)
            entry->set_target(new_owner);
}

ControlledObjMixin::List::iterator ControlledObjMixin::add_controller(Handle controller, io::Object* owner)
{
    if (controller)
        controller->set_target(owner);
    return m_controllers.insert(m_controllers.begin(), std::move(controller));
}

void ControlledObjMixin::update_controllers(float time, io::Object* owner)
{
    for (auto it = m_controllers.begin(); it != m_controllers.end();) {
        Controller* controller = it->get();
        if (!controller) {
            ++it;
            continue;
        }
        if (controller->expired()) {
            it = m_controllers.erase(it);
            continue;
        }
        controller->set_target(owner);
        controller->update(time);
        ++it;
    }
}

void ControlledObjMixin::save_controllers(io::OStream& out) const
{
    io::write_u32(out, static_cast<std::uint32_t>(m_controllers.size()));
    for (const Handle& entry : m_controllers)
        out.write_object(entry.get());
}

namespace {

// The one handle a stream gives an object it made: an object that a stream names twice (a
// controller in two lists, a material as the target of several controllers) is shared, never
// owned twice. The stream keeps a reference until it ends; it also marks the object as owned,
// so a failed read elsewhere does not destroy it under its handle.
template <class T>
PtrRef<T> stream_handle(io::IStream& in, T* object)
{
    const void* identity = dynamic_cast<const void*>(object);
    io::stream::BoostRegistry& owners = in.boost_registry();
    if (const std::shared_ptr<void> known = owners.find(identity))
        return *static_cast<PtrRef<T>*>(known.get());
    PtrRef<T> handle(object);
    if (!in.keep_counting_block(handle.refs(), identity)) {
        // Owned by a counting block from elsewhere in the stream: this one must own nothing.
        static_cast<PtrRefsImpl<T>*>(handle.refs())->abandon();
        handle.release();
        in.refuse_reference("an animation object owned twice");
        return {};
    }
    owners.find_or_add(identity, std::make_shared<PtrRef<T>>(handle));
    return handle;
}

bool is_controlled_obj(const io::Object& object)
{
    return dynamic_cast<const ControlledObj*>(&object) != nullptr;
}

bool is_controller(const io::Object& object)
{
    return dynamic_cast<const Controller*>(&object) != nullptr;
}

}  // namespace

void ControlledObjMixin::load_controllers(io::IStream& in, io::Object* owner)
{
    std::uint32_t count = 0;
    io::read_u32(in, count);
    for (std::uint32_t i = 0; i < count && in; ++i) {
        auto* controller = static_cast<Controller*>(in.read_object(nullptr, is_controller));
        // Owned at once, so that a controller whose reading failed the stream is let go here.
        Handle handle = controller ? stream_handle(in, controller) : Handle();
        if (!in)
            break;
        if (handle)
            handle->set_target(owner);
        m_controllers.push_back(std::move(handle));
    }
}

io::Object* read_driven_object(io::IStream& in)
{
    io::Object* target = in.read_object(nullptr, is_controlled_obj);
    // Not kept by the controller (its list gives it the real target): the stream owns it.
    return target && stream_handle(in, target) ? target : nullptr;
}

}  // namespace kovra::g
