// The skin's typed layout readers and the editable look they pass through.

#include "corvel/skins/skin.h"

#include "corvel/look/corvel_property_holder.h"
#include "corvel/look/property_text.h"
#include "corvel/skins/skin_value_text.h"

#include "base/text/code_page.h"
#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "base/properties/property_manager_registry.h"
#include "base/log/report.h"
#include "framework/util/text_utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kovra::corvel {

namespace {

// The message names where the text came from after the key, so the bad file can be found.
[[noreturn]] void report_cast_error(const std::string& path, const std::string& name, const std::string& source)
{
    const std::string message =
        "Attempt to read incorrect value of parameter '" + name + "' on a path '" + path + "' in " + source;
    throw_runtime_error(KOVRA_HERE, message.c_str());
}

// The property's own or inherited text in the holder's set, when there is one.
bool edited_text(const CorvelPropertyHolder& holder, const std::string& name, std::string& text)
{
    // A holder can be without a property set, and then nothing counts as edited.
    if (!holder.properties())
        return false;
    const auto property = holder.properties()->find_property(name);
    if (!property)
        return false;
    // An edited text that is empty still counts as found, so it hides the file's value.
    text = property->value();
    return true;
}

// Two numbers exactly, else (0, 0).
math::Point2i two_ints(const std::string& text)
{
    // The third slot is there to notice a surplus number: 10, 20 and 30 count as three and give
    // (0, 0), where an array of two could not tell them from a proper pair.
    int numbers[3] = {};
    return parse_ints(text, numbers, 3) == 2 ? math::Point2i(numbers[0], numbers[1]) : math::Point2i();
}

Tulo::Color file_color(const std::string& text)
{
    int n[5] = {};
    const int count = parse_ints(text, n, 5);
    // Three numbers make an opaque colour, so 255, 128, 0 gets alpha 255, and a fourth number
    // replaces that alpha. Unlike in two_ints, a surplus number does not reject the text; it is
    // ignored.
    if (count < 3)
        return Tulo::Color();
    return Tulo::Color(n[0], n[1], n[2], count > 3 ? n[3] : 255);
}

// A reader of a two-int value: the edited text, else the file's value offered to the look.
template <class T, class FromPoint, class Parse>
T read_pair(bool common, const std::string& path, const char* name, const std::string& raw, FromPoint from_point,
            Parse parse)
{
    CorvelPropertyHolder holder(path, common);
    T value{};
    std::string text;
    // An edit ends the read before the file's text is parsed. The result of parse is not checked,
    // so a malformed edit raises no error here, unlike in read_float.
    if (edited_text(holder, name, text)) {
        parse(text, value);
        return value;
    }
    value = from_point(two_ints(raw));
    // The file's value goes to the holder as text and the holder's answer is parsed back, so
    // to_property_text has to write a form that parse can read.
    parse(holder.get_value(name, to_property_text(value)), value);
    return value;
}

}  // namespace

std::string Skin::raw_value(const std::string& path, const std::string& name) const
{
    const auto found = m_values.find(path + "/@" + name);
    if (found == m_values.end())
        return {};
    std::string text;
    // The look and the number parsers work on 8-bit strings, so the stored Unicode goes back to
    // the 8-bit code page. Characters outside that page cannot be represented in the result.
    wide_to_multibyte(found->second.data(), found->second.size(), text, kAnsiCodePage);
    return text;
}

math::Dimensions2i Skin::dimensions(const std::string& path)
{
    return read_pair<math::Dimensions2i>(
        m_common, path, "dimensions", raw_value(path, "dimensions"), [](math::Point2i p) { return math::to_dimensions(p); },
        [](const std::string& t, math::Dimensions2i& v) { parse_dimensions(t, v); });
}

math::Point2i Skin::position(const std::string& path)
{
    return read_pair<math::Point2i>(
        m_common, path, "position", raw_value(path, "position"), [](math::Point2i p) { return p; },
        [](const std::string& t, math::Point2i& v) { parse_point(t, v); });
}

math::Point2i Skin::offset(const std::string& path)
{
    return read_pair<math::Point2i>(
        m_common, path, "offset", raw_value(path, "offset"), [](math::Point2i p) { return p; },
        [](const std::string& t, math::Point2i& v) { parse_point(t, v); });
}

Tulo::Color Skin::color(const std::string& path)
{
    CorvelPropertyHolder holder(path, m_common);
    Tulo::Color value;
    std::string text;
    if (edited_text(holder, "color", text)) {
        parse_color(text, value);
        return value;
    }
    // The file's text goes through file_color and the look's text through parse_color;
    // to_property_text links the two forms.
    value = file_color(raw_value(path, "color"));
    parse_color(holder.get_value("color", to_property_text(value)), value);
    return value;
}

// A null default_value marks the value as required. The edited text comes first, then the file,
// then the default, and whichever of the last two is used is offered to the look.
float Skin::read_float(const std::string& path, const std::string& name, const float* default_value)
{
    CorvelPropertyHolder holder(path, m_common);
    float value = 0.0f;
    std::string text;
    if (edited_text(holder, name, text)) {
        if (!to_float(text, value))
            report_cast_error(path, name, "the layout properties");
        return value;
    }
    // A missing attribute arrives as an empty text and takes the same branch as a malformed one.
    // With a default of 1.5 and "abc" in the file, 1.5 is what the look is offered.
    if (!to_float(raw_value(path, name), value)) {
        if (!default_value)
            report_cast_error(path, name, "\"" + m_skin_file + "\"");
        value = *default_value;
    }
    if (!to_float(holder.get_value(name, float_text(value)), value))
        report_cast_error(path, name, "the layout properties");
    return value;
}

float Skin::float_value(const std::string& path, const std::string& name) { return read_float(path, name, nullptr); }

float Skin::float_value(const std::string& path, const std::string& name, float default_value)
{
    return read_float(path, name, &default_value);
}

int Skin::int_value(const std::string& path, const std::string& name)
{
    // 2.9 gives 2 and -2.9 gives -2. The value passes through a float, so whole numbers above
    // 16777216 may lose their last digits: 16777217 is read as 16777216.
    return static_cast<int>(std::trunc(read_float(path, name, nullptr)));
}

int Skin::int_value(const std::string& path, const std::string& name, int default_value)
{
    const float fallback = static_cast<float>(default_value);
    return static_cast<int>(std::trunc(read_float(path, name, &fallback)));
}

std::string Skin::look_or_file_text(const std::string& path, const std::string& name, const char* empty_as)
{
    CorvelPropertyHolder holder(path, m_common);
    std::string text;
    if (edited_text(holder, name, text))
        return text;
    text = raw_value(path, name);
    // A switch missing from the file is therefore listed in the look as "false" instead of a
    // blank.
    if (text.empty())
        text = empty_as;
    // Called only so that the look lists the value; its answer is not used, and the file's text is
    // returned.
    holder.get_value(name, text);
    return text;
}

bool Skin::bool_value(const std::string& path, const std::string& name)
{
    return Tulo::LowerCase(look_or_file_text(path, name, "false")) == "true";
}

std::string Skin::string_value(const std::string& path, const std::string& name)
{
    return look_or_file_text(path, name, "");
}

bool Skin::try_string_value(const std::string& path, const std::string& name, std::string& out)
{
    // Existence is tested first because string_value gives an empty text both for a missing
    // attribute and for an empty one. An attribute present but empty returns true and clears out.
    if (!attribute_exist(path, name))
        return false;
    out = string_value(path, name);
    return true;
}

bool Skin::attribute_exist(const std::string& path, const std::string& name)
{
    return value_exist(path + "/@" + name);
}

bool Skin::value_exist(const std::string& attribute_path)
{
    const auto at = attribute_path.rfind('@');
    if (at == std::string::npos)
        throw_runtime_error(KOVRA_HERE, "Invalid path at attempt to check up existence of attribute");
    // Drops the "/" in front of "@": in "menu/x/@title" the "@" is at 7, so the element is the
    // first 6 characters, "menu/x". For "@title" the position is 0, and the test keeps at - 1 from
    // wrapping round to a huge length.
    const std::string element = attribute_path.substr(0, at == 0 ? 0 : at - 1);
    const std::string attribute = attribute_path.substr(at + 1);
    move_property(element, attribute, m_common);
    CorvelPropertyHolder holder(element, m_common);
    std::string text;
    if (edited_text(holder, attribute, text))
        return true;
    if (m_values.find(attribute_path) == m_values.end())
        return false;
    // Even a mere existence check gets the value listed in the look.
    holder.get_value(attribute, raw_value(element, attribute));
    return true;
}

}  // namespace kovra::corvel
