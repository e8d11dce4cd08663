#pragma once
// Updaters: what a holder registers to hear of a property's new text. The typed updater
// converts the text and calls its function only when the text reads as a T. A type gains
// an updater by a parse_property_value (text, T&) overload found beside it (see the colour
// one in the framework layer).

#include "base/math/dimensions2.h"
#include "base/math/point2.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::properties {

class PropertyValueUpdaterBase {
public:
    virtual ~PropertyValueUpdaterBase() = default;
    // Called with the property's text whenever it may have changed.
    virtual void update(const std::string& value) = 0;
};

// The integers of a text such as "10; 20" or "255,0,0,128": after each integer one more
// character, whatever it is, is taken as its separator (white space before it skipped).
// Reading stops at the first text that is not an integer (or overflows an int), or when no
// character follows a number.
[[nodiscard]] std::vector<int> read_property_numbers(std::string_view text);

// The text itself; always succeeds.
bool parse_property_value(const std::string& text, std::string& value);
// Exactly two numbers: (x, y).
bool parse_property_value(const std::string& text, math::Point2<int>& value);
// Exactly two numbers: (width, height).
bool parse_property_value(const std::string& text, math::Dimensions2<int>& value);

template <class T>
class PropertyValueUpdater final : public PropertyValueUpdaterBase {
public:
    explicit PropertyValueUpdater(std::function<void(const T&)> apply) : m_apply(std::move(apply)) {}

    void update(const std::string& text) override
    {
        T value{};
        if (parse_property_value(text, value) && m_apply)
            m_apply(value);
    }

private:
    std::function<void(const T&)> m_apply;
};

template <class T>
[[nodiscard]] std::shared_ptr<PropertyValueUpdaterBase> make_property_updater(std::function<void(const T&)> apply)
{
    return std::make_shared<PropertyValueUpdater<T>>(std::move(apply));
}

}  // namespace kovra::properties
