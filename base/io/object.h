#pragma once
// Base of every class whose objects are written to object streams. A class saves its body
// with the typed value operations (stream_values.h) and reads it back in the same order; it
// is created again by name through its kovra::Factory (factory.h).

namespace kovra::io {

class IStream;
class OStream;

class Object {
public:
    virtual ~Object() = default;
    virtual void save(OStream& out) const = 0;
    virtual void load(IStream& in) = 0;
};

}  // namespace kovra::io
