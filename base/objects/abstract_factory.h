#pragma once
// Factories create, copy and destroy objects of one class that is known by name: object
// streams write the name and create the object again by it; deep copies find a class's
// factory by its name. Each persistent class registers one kovra::Factory (factory.h),
// naming it explicitly as the streams spell it ("class kovra::game::core::Profile").

#include "base/exception.h"

#include <cstddef>
#include <string>
#include <typeinfo>

namespace kovra {

namespace io {
class Object;
}

class AbstractFactory {
public:
    // A registered factory for the class `type` under `name`; a later registration of the
    // same name (or the same class) wins until it is destroyed.
    AbstractFactory(const char* name, const std::type_info& type);
    virtual ~AbstractFactory();
    AbstractFactory(const AbstractFactory&) = delete;
    AbstractFactory& operator=(const AbstractFactory&) = delete;

    // Raw storage for one object, nothing constructed; freed with deallocate.
    virtual void* allocate() = 0;
    virtual void deallocate(void* storage) = 0;
    // Destroys and frees an object made by create_obj or uninitialized_copy; null is ignored.
    virtual void delete_obj(void* object) = 0;
    // A default-constructed object.
    virtual void* create_obj() = 0;
    // Copy-constructs the source (an object of the class) into storage from allocate.
    virtual void uninitialized_copy(void* storage, const void* source) = 0;
    // What create_obj made, as a stream object; null when the class is not one.
    virtual io::Object* as_object(void* object) const { return nullptr; }
    // The bytes a raw block made by this factory holds (streams read exactly that many).
    virtual std::size_t object_size() const = 0;

    // The class's name; empty for factories that are never registered.
    const std::string& name() const { return m_name; }
    // The class the factory makes; null for factories of blocks.
    const std::type_info* type() const { return m_type; }

    // The registered factory of a name; a name in the long namespace form ("graphics::")
    // also finds the one registered under the short form ("g::"). Null when none.
    [[nodiscard]] static AbstractFactory* find(const char* name);
    [[nodiscard]] static AbstractFactory* find(const std::string& name);
    // The name the class was registered under, or null when it was not.
    [[nodiscard]] static const std::string* registered_name(const std::type_info& type);

protected:
    // An unregistered factory with an empty name (factories made on the spot by readers).
    AbstractFactory() = default;

private:
    std::string m_name;
    const std::type_info* m_type = nullptr;
};

// Rewrites the long namespace forms to the short ones; true when the name changed.
bool normalize_factory_name(std::string& name);

// The exception of a missing factory: "Factory<name> not found".
class FactoryExc : public Exception {
public:
    explicit FactoryExc(std::string name, int code = 0) : m_name(std::move(name)), m_code(code) {}
    const std::string& name() const { return m_name; }
    int code() const { return m_code; }

protected:
    void fill_default_message(char* buffer) const noexcept override;

private:
    std::string m_name;
    int m_code = 0;
};

// Reports and throws FactoryExc for the name.
[[noreturn]] void throw_factory_exception(const char* name);
[[noreturn]] void throw_factory_exception(const std::string& name);

}  // namespace kovra
