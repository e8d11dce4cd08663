#pragma once
// A keyed store of configuration texts read from an XML file, with typed reads (default when
// the key is missing) and writes, saved back as XML. Keys are "element/path/@attribute".
// Two stores exist: application_config() (the program's tuning values) and user_config()
// (the player's settings). Main thread only.

#include "base/text/config_attribute.h"
#include "base/base_fwd.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kovra::corvel {

class BasicConfigValue;
template <class T>
class ConfigValueReadOnly;

// A registered value whose stored text does not convert: what() is the conversion's failure
// ("Cannot convert value to UInt"), key() the key that holds the text.
class ConfigValueError : public std::domain_error {
public:
    ConfigValueError(std::string key, const std::string& failure) : std::domain_error(failure), m_key(std::move(key)) {}
    [[nodiscard]] const std::string& key() const { return m_key; }

private:
    std::string m_key;
};

// The user's settings folder (the XDG config home; see platform/user_folders.h), without a
// trailing separator; empty when the user has no home.
[[nodiscard]] std::string user_settings_folder();
// Moves a configuration file that cannot be used aside to a numbered ".bad" name; the new name,
// or empty with the system's reason in why_not.
[[nodiscard]] std::string keep_config_aside(const std::string& file_name, std::string& why_not);

class ConfigStore {
public:
    // A forgiving store answers a text that does not convert with a warning and the default
    // instead of the conversion error (the user's own file may hold typing mistakes).
    explicit ConfigStore(bool forgiving = false) : m_forgiving(forgiving) {}
    ConfigStore(const ConfigStore&) = delete;
    ConfigStore& operator=(const ConfigStore&) = delete;

    // The value object is not owned; it stays registered until it is destroyed.
    void register_value(BasicConfigValue* value);
    void unregister_value(BasicConfigValue* value);

    // Replaces the entries by the file's; false (store empty) when it is missing or cannot be
    // read. A parse error keeps what was read before it (true); a damaged file (a parse error, no
    // element at all, or far too large to be read) is moved aside to a numbered ".bad" name and
    // logged, so that a later save cannot lose its contents. A file that cannot be read (no
    // permission, a folder or named pipe in its place) or kept aside is left where it is, and
    // save refuses to write over it until a later load finds the path usable.
    bool load(const std::string& file_name);
    // Replaces the entries by what the opened parser gives, to its end or its first error; what
    // is wrong with the document ("is damaged at line 3: ..."), empty when nothing.
    std::string read_elements(Tulo::XMLParser& parser);
    // Writes the store through a temporary file renamed over the old one; false on failure,
    // with why in `why` when given (as the system says it, or that the file there is kept).
    bool save(const std::string& file_name, std::string* why = nullptr) const;
    // Loads every registered value; true when at least one of them reported true. A stored text
    // that does not convert throws ConfigValueError, which names the key.
    bool load_values();
    // Puts the other store's entries over this one's: a key of both takes the other's text.
    void take_over(const ConfigStore& other);

    [[nodiscard]] bool exists(std::string_view key) const { return find_attribute(key) != nullptr; }
    // The first entry under the key, or null.
    [[nodiscard]] const ConfigAttribute* find_attribute(std::string_view key) const;
    [[nodiscard]] ConfigAttribute* find_attribute(std::string_view key);
    // Appends an entry without looking for an existing one.
    void set_value(std::string_view key, const ConfigAttribute& attribute);

    // The key's text converted (a text that does not convert throws, see ConfigAttribute), or
    // the default when the key is missing.
    [[nodiscard]] bool get(std::string_view key, bool default_value) const;
    [[nodiscard]] int get(std::string_view key, int default_value) const;
    [[nodiscard]] unsigned int get(std::string_view key, unsigned int default_value) const;
    [[nodiscard]] float get(std::string_view key, float default_value) const;
    [[nodiscard]] std::string get(std::string_view key, const std::string& default_value) const;
    [[nodiscard]] std::string get(std::string_view key, const char* default_value) const;

    // Present key: its first entry's text becomes the value's plain text (bool "1"/"0");
    // missing key: a new entry assigned as ConfigAttribute does (bool "true"/"false").
    void set(std::string_view key, bool value);
    void set(std::string_view key, int value);
    void set(std::string_view key, unsigned int value);
    void set(std::string_view key, float value);
    void set(std::string_view key, const std::string& value);
    void set(std::string_view key, const char* value);
    void set(std::string_view key, const ConfigValueReadOnly<int>& value);  // its loaded int

    // "a/b/@c" -> element path "a/b", attribute "c"; a key without "@" is both.
    [[nodiscard]] static std::pair<std::string_view, std::string_view> split_key(std::string_view key);

private:
    using Entries = std::vector<std::pair<std::string, ConfigAttribute>>;

    template <class T>
    T get_as(std::string_view key, const T& default_value) const;
    template <class T>
    void set_as(std::string_view key, const T& value);

    std::vector<BasicConfigValue*> m_values;
    std::map<std::string, Entries, std::less<>> m_elements;
    std::set<std::string> m_unwritable;  // files load left in place unread: never written over
    bool m_forgiving = false;
};

// The two stores of the program, created on first use (also during the initialisation of
// globals). The user store is forgiving.
[[nodiscard]] ConfigStore& application_config();
[[nodiscard]] ConfigStore& user_config();

}  // namespace kovra::corvel
