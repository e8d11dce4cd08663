#pragma once
// Global configuration values: each is bound to a key of a configuration store and a default,
// registers itself when constructed (typically as a global), fetches its value when the store
// calls load_values(), and is then read like a constant.
//   const kovra::corvel::ConfigValueReadOnly<bool> cheating("debug/@cheating", false);
//   if (cheating.value()) ...
// To add a kind: derive from BasicConfigValue, register in the constructor, implement load().

#include <string>
#include <string_view>

namespace kovra::corvel {

class ConfigStore;

class BasicConfigValue {
public:
    virtual ~BasicConfigValue() = default;
    // Fetches the value from the store; the meaning of the result is the kind's.
    virtual bool load() = 0;
    // The store's key the value is bound to ("debug/@cheating").
    [[nodiscard]] virtual const std::string& key() const = 0;
};

// A value of the application store (T: bool, int, unsigned int, float, std::string). load()
// writes the default when the key is missing (and then answers true) and keeps the store's
// value; a stored text that does not convert is the conversion's error.
template <class T>
class ConfigValueReadOnly : public BasicConfigValue {
public:
    ConfigValueReadOnly(const char* key, T default_value);
    ~ConfigValueReadOnly() override;
    ConfigValueReadOnly(const ConfigValueReadOnly&) = delete;
    ConfigValueReadOnly& operator=(const ConfigValueReadOnly&) = delete;
    bool load() override;
    [[nodiscard]] const T& value() const { return m_value; }
    [[nodiscard]] const std::string& key() const override { return m_key; }

    // The key's value in the store, or the default when the key is missing or its text does not
    // convert; nothing is written.
    [[nodiscard]] static T read(const ConfigStore& store, std::string_view key, T default_value);

private:
    T m_default;
    T m_value{};
    std::string m_key;
};

// A value of the user store (T: bool, int), kept when the store loads. A missing key, or a text
// that does not convert (logged), gets the default written; load() answers true.
template <class T>
class UserConfigValueReadOnly : public BasicConfigValue {
public:
    UserConfigValueReadOnly(const char* key, T default_value);
    ~UserConfigValueReadOnly() override;
    UserConfigValueReadOnly(const UserConfigValueReadOnly&) = delete;
    UserConfigValueReadOnly& operator=(const UserConfigValueReadOnly&) = delete;
    bool load() override;
    [[nodiscard]] const T& value() const { return m_value; }
    [[nodiscard]] const std::string& key() const override { return m_key; }

private:
    T m_default;
    T m_value{};
    std::string m_key;
};

// A user-store switch whose users read and write the store's key themselves; load() only
// writes the default when the key is missing and answers true.
template <class T>
class UserConfigValue;

template <>
class UserConfigValue<bool> : public BasicConfigValue {
public:
    UserConfigValue(const char* key, bool default_value);
    ~UserConfigValue() override;
    UserConfigValue(const UserConfigValue&) = delete;
    UserConfigValue& operator=(const UserConfigValue&) = delete;
    bool load() override;
    // The store's current value (read afresh), or the default.
    [[nodiscard]] bool value() const;
    [[nodiscard]] const std::string& key() const override { return m_key; }

private:
    bool m_default;
    std::string m_key;
};

// The value the GUI framework reads for the mouse hover delay ("app/@mouse_hover_time", -1).
extern ConfigValueReadOnly<int> mouse_hover_time;

}  // namespace kovra::corvel
