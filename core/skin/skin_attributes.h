#pragma once
// What the session and the campaign player read of the two skins (the main skin and
// "common_skin.xml"): attributes by element path and name, and texts. The GUI framework's
// skins implement it and install it once they are loaded; until then (and in tests that
// install nothing) every attribute is absent.

#include <string>

namespace kovra::game::core {

class SkinAttributes {
public:
    virtual ~SkinAttributes() = default;
    [[nodiscard]] virtual bool attribute_exist(const std::string& path, const std::string& attribute) const = 0;
    // The attribute's text; empty when absent.
    [[nodiscard]] virtual std::string string_value(const std::string& path, const std::string& attribute) const = 0;
    // The attribute's number truncated toward zero; 0 when absent (the skin reports that).
    [[nodiscard]] virtual int int_value(const std::string& path, const std::string& attribute) const = 0;
    // The attribute's number; the default when absent.
    [[nodiscard]] virtual float float_value(const std::string& path, const std::string& attribute,
                                            float default_value) const = 0;
    // "true" is true; anything else, or absent, false.
    [[nodiscard]] virtual bool bool_value(const std::string& path, const std::string& attribute) const = 0;
    // The text at the path; the path itself when absent.
    [[nodiscard]] virtual std::u16string text(const std::string& path) const = 0;
};

// The installed skins, or null while none is installed. Not owned. Main thread only.
[[nodiscard]] const SkinAttributes* main_skin_attributes();
[[nodiscard]] const SkinAttributes* common_skin_attributes();
void set_main_skin_attributes(const SkinAttributes* skin);
void set_common_skin_attributes(const SkinAttributes* skin);
// Counts the installations of a common skin: a value read once from the common skin is read
// again only after another skin is installed.
[[nodiscard]] unsigned common_skin_generation();

}  // namespace kovra::game::core
