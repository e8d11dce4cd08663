/*
 * Holds settings as texts in m_elements, a map from element path to an ordered list of named
 * attributes, and moves them between XML files and typed callers. load() inspects the file, lets
 * read_elements() fill the map and moves a damaged file aside; save() writes the map back as
 * nested elements. The typed reads and writes find their entry through split_key() and
 * find_attribute(), where the first entry of a name counts. load() and save() share m_unwritable,
 * the names of files that must not be replaced. Registered value objects are loaded separately by
 * load_values(), after the store has its entries.
 */
#include "base/config/config_store.h"

#include "platform/user_folders.h"

#include "base/text/config_text.h"
#include "base/config/config_value.h"
#include "base/log/log.h"
#include "base/files/replace_file.h"
#include "base/files/save_failure.h"
#include "base/xml/xml_parser.h"
#include "base/xml/xml_text.h"
#include "platform/damaged_file.h"
#include "platform/last_error.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <span>
#include <vector>

namespace kovra::corvel {

namespace {
constexpr std::string_view k_line_end = "\r\n";

// There is at least one step, even for an empty path, so write_element() may use back(). "a/b"
// gives "a" and "b".
std::vector<std::string> config_split_path(std::string_view path)
{
    std::vector<std::string> steps(1);
    for (const char c : path) {
        if (c == '/')
            steps.emplace_back();
        else
            steps.back() += c;
    }
    return steps;
}

// One element: "  <path" and one line per entry, the last closed by "/>". A nested path is
// written as nested elements: a tag name holding "/" does not read back.
void write_element(std::string& out, const std::string& path,
                   std::span<const std::pair<std::string, ConfigAttribute>> entries)
{
    // For "a/b" the depth is 2: "<a>" is indented by 2 spaces, "<b" by 4 and its attributes by 6;
    // "</a>" follows at 2. The entries must not be empty, because the closing "/>" is written with
    // the last of them.
    const std::vector<std::string> steps = config_split_path(path);
    const std::size_t depth = steps.size();
    for (std::size_t i = 0; i + 1 < depth; ++i)
        out.append(2 * (i + 1), ' ').append("<").append(steps[i]).append(">").append(k_line_end);
    out.append(2 * depth, ' ').append("<").append(steps.back()).append(k_line_end);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out.append(2 * depth + 2, ' ').append(entries[i].first).append("=\"");
        // Only the value is escaped; attribute and element names are written as they stand.
        out.append(xml::escape(entries[i].second.str())).append("\"");
        if (i + 1 == entries.size())
            out += "/>";
        out += k_line_end;
    }
    // Closes the outer elements from the innermost out. Testing before the decrement lets the
    // unsigned index end at 0 without wrapping.
    for (std::size_t i = depth - 1; i-- > 0;)
        out.append(2 * (i + 1), ' ').append("</").append(steps[i]).append(">").append(k_line_end);
}

// The end of the run of entries from `begin` in which no name repeats.
template <class Entries>
std::size_t end_of_element(const Entries& entries, std::size_t begin)
{
    // The run holds at least the entry at begin, which must exist, so the loop in save() always
    // moves on. Names a, b, a give the runs 0 to 2 and 2 to 3.
    std::size_t end = begin + 1;
    while (end < entries.size()) {
        for (std::size_t i = begin; i < end; ++i)
            if (entries[i].first == entries[end].first)
                return end;
        ++end;
    }
    return end;
}

// The argument only selects the overload, so that get_as() can name its type in a warning.
const char* type_word(bool) { return "bool"; }
const char* type_word(int) { return "Int"; }
const char* type_word(unsigned int) { return "UInt"; }
const char* type_word(float) { return "float"; }

// No configuration file of ours comes near this; a larger one is not read but kept aside.
constexpr std::uint64_t k_largest_config_file = 4u << 20;

// Moves a damaged file aside, so that saving what was read cannot lose the rest; false (logged)
// when it cannot be moved, and the file must then not be written over.
bool keep_damaged_config(const std::string& file_name, const std::string& why)
{
    const std::string kept = platform::keep_damaged_file(file_name);
    if (kept.empty()) {
        error_log << "configuration file \"" << file_name << "\" " << why << "; it cannot be kept aside ("
                  << platform::error_text(platform::last_error()) << "), so it is left in place and not written over"
                  << std::endl;
        return false;
    }
    warning_log << "configuration file \"" << file_name << "\" " << why << "; kept as \"" << kept << '"' << std::endl;
    return true;
}
}  // namespace

std::string user_settings_folder()
{
    return platform::user_config_home();
}

std::string keep_config_aside(const std::string& file_name, std::string& why_not)
{
    std::string kept = platform::keep_damaged_file(file_name);
    if (kept.empty())
        why_not = platform::error_text(platform::last_error());
    return kept;
}

// Splits at the last '@' and drops the character before it, taken to be the slash: in "a/b/@c" the
// '@' is at 4, so the path is the first 3 characters, "a/b". For "@c" the path is empty. Both
// views point into the key's characters and must not outlive them.
std::pair<std::string_view, std::string_view> ConfigStore::split_key(std::string_view key)
{
    const std::size_t at = key.rfind('@');
    if (at == std::string_view::npos)
        return {key, key};
    return {key.substr(0, at == 0 ? 0 : at - 1), key.substr(at + 1)};
}

void ConfigStore::register_value(BasicConfigValue* value)
{
    m_values.push_back(value);
}

void ConfigStore::unregister_value(BasicConfigValue* value)
{
    // Removes every registration of the pointer; one that was never registered is ignored.
    std::erase(m_values, value);
}

bool ConfigStore::load(const std::string& file_name)
{
    // Cleared before anything can fail, so that no entry of an earlier file survives a failed
    // load. The old mark goes too: what is found at the path now decides whether save() may write
    // there.
    m_elements.clear();
    m_unwritable.erase(file_name);
    // Looked at first: a named pipe would block the parser, and a file that cannot be read is
    // no damage to keep aside but the player's, never to be written over.
    const platform::FileToRead look = platform::look_before_reading(file_name, k_largest_config_file);
    if (look.kind == platform::FileToRead::unreadable) {
        error_log << "configuration file \"" << file_name << "\" cannot be read: " << look.reason
                  << "; it is left as it is and not written over" << std::endl;
        m_unwritable.insert(file_name);
        return false;
    }
    // Answers true with an empty store: the file was found, but none of it is used. It is marked
    // only when it could not be moved out of the way.
    if (look.kind == platform::FileToRead::too_large) {
        if (!keep_damaged_config(file_name, "is too large (" + std::to_string(look.size) + " bytes) to be ours"))
            m_unwritable.insert(file_name);
        return true;
    }
    Tulo::XMLParser parser;
    if (!parser.OpenFile(file_name))  // a file missing on disk may still come from a pack file
        return false;
    const std::string damage = read_elements(parser);
    if (damage.empty())
        return true;
    // The document was parsed although the disk has no such file, so there is nothing to move
    // aside and a warning is enough.
    if (look.kind == platform::FileToRead::missing)
        warning_log << "configuration file \"" << file_name << "\" " << damage << std::endl;
    else if (!keep_damaged_config(file_name, damage))
        m_unwritable.insert(file_name);
    return true;
}

// Keys leave out the document's root. With section "root", an element "video" gives "root/video",
// and cutting through the first slash leaves "video"; inside it, "mode" gives "video/mode". The
// root's own attributes start from "/root" and so land under "root". Each start tag lengthens
// section, so the parser has to report an end tag for each, self-closing elements included.
std::string ConfigStore::read_elements(Tulo::XMLParser& parser)
{
    m_elements.clear();
    const Tulo::XMLEncoding encoding = parser.Encoding();
    // The records' section path in 8-bit text, changed step by step as the parser changes it,
    // so that no record converts the whole path again.
    std::string section;
    Tulo::XMLElement element;
    bool any_element = false;
    while (parser.NextElement(element)) {
        if (element.type == Tulo::XMLElement::EndTag) {
            // Drops the last step: "root/video" becomes "root", and "root" becomes empty.
            const std::size_t slash = section.rfind('/');
            section.resize(slash == std::string::npos ? 0 : slash);
            continue;
        }
        if (element.type != Tulo::XMLElement::StartTag)
            continue;
        any_element = true;
        const std::string name = xml::to_ansi(element.value, encoding);
        // An element without attributes gets no entry in the map, but still counts as content and
        // still extends the path for its children.
        if (!element.attributes.empty()) {
            std::string path = section + "/" + name;
            path.erase(0, path.find('/') + 1);
            // Elements that repeat a path add to the same list in document order, which is how the
            // pieces save() splits come together again.
            Entries& entries = m_elements[path];
            for (const auto& [attribute, value] : element.attributes)
                entries.emplace_back(xml::to_ansi(attribute, encoding), ConfigAttribute(xml::to_ansi(value, encoding)));
        }
        if (!section.empty())
            section += '/';
        section += name;
    }
    // Entries read before the error stay in m_elements; the caller decides what to do with the
    // file.
    if (parser.IsFailed())
        return "is damaged at line " + std::to_string(parser.CurrentLine()) + ": " +
               platform::utf16_to_utf8(parser.ErrorMessage());
    return any_element ? std::string() : std::string("holds no settings (no element)");
}

bool ConfigStore::save(const std::string& file_name, std::string* why) const
{
    // Refused before any output is built. The mark lasts until a load() of the same name lifts it,
    // and names are compared as text, so another spelling of the path is not recognised.
    if (m_unwritable.contains(file_name)) {
        constexpr const char* kept = "the file there could not be read and would be lost; move it away first";
        error_log << "Cannot save configuration file \"" << file_name << "\": " << kept << std::endl;
        if (why)
            *why = kept;
        return false;
    }
    // The texts go out as the 8-bit characters the store holds, without conversion, so this
    // declaration tells a reader how to decode them.
    std::string out = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    out += k_line_end;
    // The outer element that read_elements() strips from each path, so keys stay the same through
    // save and load. It is written even for an empty store, which therefore does not load back as
    // a file without elements.
    out += "<root>";
    out += k_line_end;
    // The map is sorted, so elements come out in path order, not in the order of the file that was
    // loaded. "a/b" and "a/c" each get an "<a>" of their own, which reads back to the same keys.
    for (const auto& [path, entries] : m_elements) {
        // A name met again starts another element of the same path: within one element the
        // reader keeps the last duplicate, and the first entry must stay the one that is read.
        std::size_t begin = 0;
        while (begin < entries.size()) {
            const std::size_t end = end_of_element(entries, begin);
            write_element(out, path, std::span(entries).subspan(begin, end - begin));
            begin = end;
        }
    }
    out += "</root>";
    out += k_line_end;
    // An error number left by an earlier call must not pass for the reason of this save.
    errno = 0;
    if (replace_file(file_name, out))
        return true;
    if (why)
        *why = last_save_reason();
    return false;
}

bool ConfigStore::load_values()
{
    bool any = false;
    for (BasicConfigValue* value : m_values) {
        try {
            // The call stands left of the "||" so that it runs for each value; the other way
            // round, the first success would skip the loading of all later ones.
            any = value->load() || any;
        } catch (const ConfigValueError&) {
            // ConfigValueError is itself a domain_error, so it is caught first and passed on with
            // the key it already carries. Either way the exception ends the loop, and the values
            // after it are not loaded.
            throw;
        } catch (const std::domain_error& failure) {
            throw ConfigValueError(value->key(), failure.what());
        }
    }
    return any;
}

void ConfigStore::take_over(const ConfigStore& other)
{
    for (const auto& [path, entries] : other.m_elements) {
        // Creates the element when this store lacks it. Entries only this store has are kept.
        Entries& own = m_elements[path];
        for (const auto& entry : entries) {
            // Looks for the first entry of the name, the one find_attribute() answers, so the
            // replaced text is the one that later reads see.
            const auto same =
                std::find_if(own.begin(), own.end(), [&](const auto& mine) { return mine.first == entry.first; });
            if (same != own.end())
                same->second = entry.second;
            else
                own.push_back(entry);
        }
    }
}

const ConfigAttribute* ConfigStore::find_attribute(std::string_view key) const
{
    const auto [path, name] = split_key(key);
    // The map's transparent comparison lets the view be looked up without building a string.
    const auto element = m_elements.find(path);
    if (element == m_elements.end())
        return nullptr;
    for (const auto& entry : element->second)
        if (entry.first == name)
            return &entry.second;
    return nullptr;
}

ConfigAttribute* ConfigStore::find_attribute(std::string_view key)
{
    // as_const picks the const overload; without it this function would call itself without end.
    // Casting const away is allowed because this store is not const here.
    return const_cast<ConfigAttribute*>(std::as_const(*this).find_attribute(key));
}

// When the name is already there, the new entry goes behind it and reads still give the older one;
// set_as() therefore looks for an entry first.
void ConfigStore::set_value(std::string_view key, const ConfigAttribute& attribute)
{
    const auto [path, name] = split_key(key);
    auto element = m_elements.find(path);
    if (element == m_elements.end())
        element = m_elements.emplace(std::string(path), Entries{}).first;
    element->second.emplace_back(std::string(name), attribute);
}

template <class T>
T ConfigStore::get_as(std::string_view key, const T& default_value) const
{
    const ConfigAttribute* attribute = find_attribute(key);
    if (!attribute)
        return default_value;
    // A forgiving store tries the conversion itself and falls back to the default with a warning.
    // A strict one goes on to the attribute's own conversion below, whose exception reaches the
    // caller. A missing key gives the default in both, without a warning.
    if (m_forgiving) {
        T value{};
        if (parse_config_text(attribute->str(), value))
            return value;
        warning_log << "configuration value \"" << std::string(key) << "\" = \"" << attribute->str()
                    << "\" is not a valid " << type_word(value) << "; the default is used" << std::endl;
        return default_value;
    }
    return static_cast<T>(*attribute);
}

bool ConfigStore::get(std::string_view key, bool default_value) const { return get_as(key, default_value); }
int ConfigStore::get(std::string_view key, int default_value) const { return get_as(key, default_value); }
unsigned int ConfigStore::get(std::string_view key, unsigned int default_value) const
{
    return get_as(key, default_value);
}
float ConfigStore::get(std::string_view key, float default_value) const { return get_as(key, default_value); }

std::string ConfigStore::get(std::string_view key, const std::string& default_value) const
{
    const ConfigAttribute* attribute = find_attribute(key);
    // Text needs no conversion, so forgiving and strict stores answer alike.
    return attribute ? attribute->str() : default_value;
}

std::string ConfigStore::get(std::string_view key, const char* default_value) const
{
    // A null default counts as empty text. The explicit std::string selects the overload above; a
    // plain pointer would lead back here.
    return get(key, std::string(default_value ? default_value : ""));
}

template <class T>
void ConfigStore::set_as(std::string_view key, const T& value)
{
    // Changes the first entry in place, so that repeated writes of a key do not pile up duplicates
    // and its position in the element stays the same.
    if (ConfigAttribute* attribute = find_attribute(key)) {
        *attribute = format_config_text(value);
        return;
    }
    ConfigAttribute attribute;
    attribute = value;
    set_value(key, attribute);
}

void ConfigStore::set(std::string_view key, bool value) { set_as(key, value); }
void ConfigStore::set(std::string_view key, int value) { set_as(key, value); }
void ConfigStore::set(std::string_view key, unsigned int value) { set_as(key, value); }
void ConfigStore::set(std::string_view key, float value) { set_as(key, value); }
void ConfigStore::set(std::string_view key, const std::string& value) { set_as(key, value); }
// Without this overload a string literal would go to the bool one, since the language prefers
// turning a pointer into bool over building a std::string. Null is stored as empty text.
void ConfigStore::set(std::string_view key, const char* value) { set_as(key, std::string(value ? value : "")); }
void ConfigStore::set(std::string_view key, const ConfigValueReadOnly<int>& value) { set_as(key, value.value()); }

// A strict store: get() throws on a text that does not convert. A global whose constructor calls
// this function is destroyed before the store, so its destructor can still use it.
ConfigStore& application_config()
{
    static const std::shared_ptr<ConfigStore> store = std::make_shared<ConfigStore>(false);
    return *store;
}

// Created and destroyed by the same rules as application_config(), but a mistyped number costs
// get() only a warning and the default.
ConfigStore& user_config()
{
    static const std::shared_ptr<ConfigStore> store = std::make_shared<ConfigStore>(true);
    return *store;
}

}  // namespace kovra::corvel
