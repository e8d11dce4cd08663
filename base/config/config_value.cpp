/*
 * Binds program settings to keys of the application or user store. A constructor registers the
 * object with its store and the destructor takes it out again, so the store can call load() on it
 * in between. load() first puts the default under a missing key; the ReadOnly kinds then cache
 * what the store holds, while UserConfigValue keeps no copy and asks the store on each value()
 * call.
 */
#include "base/config/config_value.h"

#include "base/config/config_store.h"
#include "base/text/config_text.h"
#include "base/log/log.h"

namespace kovra::corvel {

// value() gives 0, not -1, until load() has run, because m_value starts as T{} and the default
// reaches it through the store.
ConfigValueReadOnly<int> mouse_hover_time("app/@mouse_hover_time", -1);

template <class T>
ConfigValueReadOnly<T>::ConfigValueReadOnly(const char* key, T default_value)
    : m_default(std::move(default_value)), m_key(key ? key : "")
{
    application_config().register_value(this);
}

template <class T>
ConfigValueReadOnly<T>::~ConfigValueReadOnly()
{
    application_config().unregister_value(this);
}

template <class T>
bool ConfigValueReadOnly<T>::load()
{
    ConfigStore& store = application_config();
    const bool write_default = !store.exists(m_key);
    if (write_default)
        store.set(m_key, m_default);
    m_value = store.get(m_key, T{});
    return write_default;
}

template <class T>
T ConfigValueReadOnly<T>::read(const ConfigStore& store, std::string_view key, T default_value)
{
    const ConfigAttribute* attribute = store.find_attribute(key);
    T value{};
    // For an int with default 5, the text "12" gives 12, while a missing key or a text that fails
    // to parse gives 5.
    return attribute && parse_config_text(attribute->str(), value) ? value : default_value;
}

template <class T>
UserConfigValueReadOnly<T>::UserConfigValueReadOnly(const char* key, T default_value)
    : m_default(default_value), m_key(key ? key : "")
{
    user_config().register_value(this);
}

template <class T>
UserConfigValueReadOnly<T>::~UserConfigValueReadOnly()
{
    user_config().unregister_value(this);
}

template <class T>
bool UserConfigValueReadOnly<T>::load()
{
    ConfigStore& store = user_config();
    const ConfigAttribute* attribute = store.find_attribute(m_key);
    T value{};
    // The warning quotes the rejected text, so it has to come before set() replaces that text with
    // the default.
    if (attribute && !parse_config_text(attribute->str(), value)) {
        // A typing mistake in the player's own file must not stop the program.
        warning_log << "user configuration value \"" << m_key << "\" = \"" << attribute->str()
                    << "\" is not valid; the default is used" << std::endl;
        store.set(m_key, m_default);
    } else if (!attribute) {
        store.set(m_key, m_default);
    }
    m_value = store.get(m_key, T{});
    return true;
}

UserConfigValue<bool>::UserConfigValue(const char* key, bool default_value)
    : m_default(default_value), m_key(key ? key : "")
{
    user_config().register_value(this);
}

UserConfigValue<bool>::~UserConfigValue()
{
    user_config().unregister_value(this);
}

bool UserConfigValue<bool>::load()
{
    ConfigStore& store = user_config();
    if (!store.exists(m_key))
        store.set(m_key, m_default);
    return true;
}

bool UserConfigValue<bool>::value() const
{
    return user_config().get(m_key, m_default);
}

// The member templates are defined in this source file, so another T links only after it gets a
// line here.
template class ConfigValueReadOnly<bool>;
template class ConfigValueReadOnly<int>;
template class ConfigValueReadOnly<unsigned int>;
template class ConfigValueReadOnly<float>;
template class ConfigValueReadOnly<std::string>;
template class UserConfigValueReadOnly<bool>;
template class UserConfigValueReadOnly<int>;

}  // namespace kovra::corvel
