/*
 * Binds an item id to its set in one registered property manager and reads that set as text or as
 * typed values. The typed getters share typed_read, which writes the default as text, calls
 * get_value and parses the answer. get_value moves the property over before the base read, so a
 * value held by the other standard manager wins over the caller's default.
 */
#include "corvel/look/corvel_property_holder.h"

#include "corvel/look/property_text.h"

#include "base/properties/corvel_property_manager.h"
#include "base/properties/property_manager_registry.h"

namespace kovra::corvel {

namespace {

// The pointer is borrowed from the registry's smart pointer; null means no registry or nothing
// found.
properties::PropertyManager* manager_of(const std::string& manager_id)
{
    PropertyManagerRegistry* registry = property_managers();
    return registry ? registry->find(manager_id).get() : nullptr;
}

const char* standard_id(bool common) { return common ? common_property_manager_id : lang_property_manager_id; }

}  // namespace

CorvelPropertyHolder::CorvelPropertyHolder(const std::string& id, bool common)
    : CorvelPropertyHolder(id, std::string(standard_id(common)))
{
}

// The base is initialised before m_manager_id, so manager_of still reads the id before it is moved
// from.
CorvelPropertyHolder::CorvelPropertyHolder(const std::string& id, std::string manager_id)
    : PropertyHolder(manager_of(manager_id), id), m_manager_id(std::move(manager_id))
{
}

std::string CorvelPropertyHolder::get_value(const std::string& name, const std::string& default_value,
                                            UpdaterPtr updater)
{
    // Must precede the base read, which would otherwise create the property here with the default.
    if (m_manager_id == common_property_manager_id)
        move_property(id(), name, true);
    else if (m_manager_id == lang_property_manager_id)
        move_property(id(), name, false);
    return PropertyHolder::get_value(name, default_value, std::move(updater));
}

template <class T, class Parse>
T CorvelPropertyHolder::typed_read(const std::string& name, const T& default_value, UpdaterPtr updater, Parse parse)
{
    // Returning before get_value also means that nothing is moved and the updater is not called.
    if (!properties())
        return default_value;
    // Starts as the default because parse_point and parse_dimensions leave it untouched on
    // failure.
    T value = default_value;
    parse(get_value(name, to_property_text(default_value), std::move(updater)), value);
    return value;
}

math::Point2i CorvelPropertyHolder::get_point(const std::string& name, math::Point2i default_value, UpdaterPtr updater)
{
    return typed_read(name, default_value, std::move(updater),
                      [](std::string_view t, math::Point2i& v) { parse_point(t, v); });
}

math::Dimensions2i CorvelPropertyHolder::get_dimensions(const std::string& name, math::Dimensions2i default_value,
                                                        UpdaterPtr updater)
{
    return typed_read(name, default_value, std::move(updater),
                      [](std::string_view t, math::Dimensions2i& v) { parse_dimensions(t, v); });
}

Tulo::Color CorvelPropertyHolder::get_color(const std::string& name, const Tulo::Color& default_value,
                                            UpdaterPtr updater)
{
    // A stored text with too few numbers reads as opaque black, not as the default.
    return typed_read(name, default_value, std::move(updater),
                      [](std::string_view t, Tulo::Color& v) { parse_color(t, v); });
}

}  // namespace kovra::corvel
