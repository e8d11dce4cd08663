#pragma once
// The handle through which one item of the editable look reaches its properties: bound to the
// set of the item's id in one of the application's property managers (the common or the
// language one, or any registered manager by id). A property asked for through a holder of
// one standard manager is first taken over from the other standard manager when it lives there.
// Without a registered manager the holder is detached and answers every read with the default.

#include "base/properties/property_holder.h"
#include "base/properties/property_value_updater.h"

#include "framework/image/color.h"
#include "framework/image/color_property_value.h"

#include "base/math/dimensions2.h"
#include "base/math/point2.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {

class CorvelPropertyHolder : public properties::PropertyHolder {
public:
    using UpdaterPtr = std::shared_ptr<properties::PropertyValueUpdaterBase>;

    // The set of that id in the common (true) or the language manager.
    CorvelPropertyHolder(const std::string& id, bool common);
    // The set of that id in the manager registered under manager_id.
    CorvelPropertyHolder(const std::string& id, std::string manager_id);

    // Moves the property from the other standard manager when it lives there, then the base
    // read: the property's text, created with default_value when missing; a given updater is
    // kept for the name and called at once with that text.
    std::string get_value(const std::string& name, const std::string& default_value,
                          UpdaterPtr updater = nullptr) override;

    // Typed reads: the default is declared in its text form; a detached holder returns it as is.
    // A stored text with fewer than two numbers also gives the default (a colour: opaque black).
    math::Point2i get_point(const std::string& name, math::Point2i default_value, UpdaterPtr updater = nullptr);
    math::Dimensions2i get_dimensions(const std::string& name, math::Dimensions2i default_value,
                                      UpdaterPtr updater = nullptr);
    Tulo::Color get_color(const std::string& name, const Tulo::Color& default_value, UpdaterPtr updater = nullptr);

    [[nodiscard]] const std::string& manager_id() const { return m_manager_id; }

private:
    // The default declared in its text form and the answer parsed back; a detached holder
    // returns the default as is.
    template <class T, class Parse>
    T typed_read(const std::string& name, const T& default_value, UpdaterPtr updater, Parse parse);

    std::string m_manager_id;
};

// An updater that hands the parsed value to a setter (T: a point, a size, a colour, a text).
template <class T>
[[nodiscard]] CorvelPropertyHolder::UpdaterPtr make_updater(std::function<void(const T&)> setter)
{
    return properties::make_property_updater<T>(std::move(setter));
}

}  // namespace kovra::corvel
