#pragma once
// Objects whose values controllers drive over time (the material and the mesh morph of an
// animation). The mixin keeps the list of controllers, owned through counted handles; the
// controlled object joins it to a stream object and hands itself over as every controller's
// target.

#include "base/io/object.h"
#include "base/objects/ptr_ref.h"
#include "corvel/a3d/controller.h"
#include "base/base_fwd.h"

#include <list>

namespace kovra::g {

class ControlledObjMixin {
public:
    using Handle = PtrRef<Controller>;
    using List = std::list<Handle>;

    virtual ~ControlledObjMixin() = default;
    ControlledObjMixin& operator=(const ControlledObjMixin&) = delete;

    // The controller drives the owner from now on; the entry goes to the front of the list.
    List::iterator add_controller(Handle controller, io::Object* owner);
    // Every controller, first to last, acts at the time on the owner; an expired one is
    // dropped instead, an empty entry passed over.
    void update_controllers(float time, io::Object* owner);
    // u32 count, then each controller as an object reference.
    void save_controllers(io::OStream& out) const;
    // Appends the controllers of a stored list; each drives the owner.
    void load_controllers(io::IStream& in, io::Object* owner);

    [[nodiscard]] const List& controllers() const { return m_controllers; }

protected:
    ControlledObjMixin() = default;
    // Clones each controller (one already cloned in the running deep copy is shared) and adds
    // the clone for the new owner: the copy's list is the source's in reverse order.
    ControlledObjMixin(const ControlledObjMixin& other, io::Object* new_owner);
    // Takes the list over; its controllers drive the new owner.
    ControlledObjMixin(ControlledObjMixin&& other, io::Object* new_owner) noexcept;

private:
    List m_controllers;
};

class ControlledObj : public io::Object, public ControlledObjMixin {
public:
    ControlledObj() = default;
    ControlledObj(const ControlledObj& other) : io::Object(other), ControlledObjMixin(other, this) {}
    ControlledObj(ControlledObj&& other) noexcept : io::Object(other), ControlledObjMixin(std::move(other), this) {}

    // The controller list (derived records end with it).
    void save(io::OStream& out) const override { save_controllers(out); }
    void load(io::IStream& in) override { load_controllers(in, this); }

    // Attaches a controller driving this object; its position in the list.
    virtual List::iterator add_controller(Handle controller) { return ControlledObjMixin::add_controller(std::move(controller), this); }
    // Every attached controller acts at time t on this object.
    virtual void update(float t) { update_controllers(t, this); }
};

// Reads the object reference of a controller's target. Only controlled objects are taken
// (anything else is refused as another class); one made here belongs to the stream until it
// ends, since the list a controller stands in gives it its real target.
[[nodiscard]] io::Object* read_driven_object(io::IStream& in);

}  // namespace kovra::g
