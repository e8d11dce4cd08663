/*
 * Reads an attribute's text from the common skin and lets the string parser split it into two
 * components. A missing skin and an empty text look the same from here on: both become an empty
 * string.
 */
#include "core/skin/skin_vectors.h"

#include "base/log/report.h"
#include "core/game_lib_strings.h"
#include "core/skin/skin_attributes.h"

namespace kovra::game::core {

namespace {

// The attribute's text, with an empty one reported under the vector's kind.
std::string vector_text(const char* kind, const std::string& skin_path, const std::string& attr_name)
{
    const SkinAttributes* skin = common_skin_attributes();
    std::string text = skin ? skin->string_value(skin_path, attr_name) : std::string();
    // The report does not stop the read: the empty text still goes on to the parser, and the
    // caller gets the parser's result.
    if (text.empty())
        report_expectation((std::string("Empty value for ") + kind + " in skin_common. skin_path = " + skin_path +
                            " attr_name = " + attr_name)
                               .c_str());
    return text;
}

}  // namespace

math::Point2<int> skin_common_vector2i(const std::string& skin_path, const std::string& attr_name)
{
    const auto v = lib::str_to_vector2i(vector_text("Vector2I", skin_path, attr_name), true);
    return {v.x(), v.y()};
}

math::Point2<float> skin_common_vector2f(const std::string& skin_path, const std::string& attr_name)
{
    const auto v = lib::str_to_vector2f(vector_text("Vector2F", skin_path, attr_name), true);
    return {v.x(), v.y()};
}

}  // namespace kovra::game::core
