#pragma once
// What the game data core reads of the skins and of the language folders. The GUI framework's
// skin implements it and installs it at start-up, after the skins are loaded; until then
// (and in tests that install nothing) every value is absent.

#include <string>

namespace kovra::game::core {

class SkinValues {
public:
    virtual ~SkinValues() = default;
    // The attribute's number truncated toward zero; 0 when the skin lacks it (the skin reports that).
    [[nodiscard]] virtual int int_value(const std::string& path, const std::string& attribute) const = 0;
    // The same file's path inside the current language's folder; only forms the text.
    [[nodiscard]] virtual std::string language_data_path(const std::string& path) const = 0;
    // Whether the section has the attribute; asking reports nothing.
    [[nodiscard]] virtual bool attribute_exists(const std::string& /*path*/, const std::string& /*attribute*/) const
    {
        return false;
    }
    // The attribute as a number or a truth value ("true"/"false"); 0 or false when absent.
    [[nodiscard]] virtual float float_value(const std::string& /*path*/, const std::string& /*attribute*/) const
    {
        return 0.0f;
    }
    [[nodiscard]] virtual bool bool_value(const std::string& /*path*/, const std::string& /*attribute*/) const
    {
        return false;
    }
};

// The common skin ("common_skin.xml"), or null while none is installed. Not owned.
[[nodiscard]] const SkinValues* common_skin_values();
void set_common_skin_values(const SkinValues* skin);

}  // namespace kovra::game::core
