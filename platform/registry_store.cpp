/*
 * Keeps a product's settings in memory as a map of keys and mirrors that map in a text file. Reads
 * and changes first run load, which takes in the file once through parse and decode_value. A
 * change is made on a copy of the map and handed to commit, which saves it at once through save
 * and write_file or, with deferred writes, holds it until flush. Lookups use lower-cased names,
 * while the spelling first given is stored beside them for the file. Once load marks the file
 * unwritable, changes are refused.
 */
#include "platform/registry_store.h"

#include "platform/damaged_file.h"
#include "platform/debug_output.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/last_error.h"
#include "platform/user_folders.h"
#include "platform/ascii_case.h"

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

// Escaping "%" itself keeps the text reversible for unescape: "50%" becomes "50%25", and a line
// end becomes "%0a", so a value never spreads over two lines.
std::string escape(std::string_view text)
{
    std::string out;
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; as unsigned they are written unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']') {
            out += '%';
            out += hex_digits[c >> 4];
            out += hex_digits[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" is refused, while "%41" passes with i + 2 at
        // 2 and a size of 3.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Picks a form that decode_value turns back into the same type and bytes. A reg_dword whose data
// is not four bytes long cannot be written as a number and goes out as "hex(4):" with its bytes.
std::string encode_value(const RegistryValue& value)
{
    if (value.type == reg_dword && value.data.size() == 4) {
        // The lowest byte comes first: 2a 00 00 00 gives "dword:0000002a". The last byte is
        // widened before its shift because a set top bit would not fit a signed int.
        const std::uint32_t v = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                                (std::uint32_t{value.data[3]} << 24);
        char text[16];
        std::snprintf(text, sizeof text, "%08x", v);
        return std::string("dword:") + text;
    }
    if (value.type == reg_sz)
        return "sz:" + escape(std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size()));
    std::string out = "hex(" + std::to_string(value.type) + "):";
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        if (i)
            out += ',';
        out += hex_digits[value.data[i] >> 4];
        out += hex_digits[value.data[i] & 15];
    }
    return out;
}

// The reverse of encode_value. Text that fits none of the three forms gives nullopt, which makes
// parse give up the whole file.
std::optional<RegistryValue> decode_value(std::string_view text)
{
    RegistryValue value;
    if (text.starts_with("dword:")) {
        const std::string_view digits = text.substr(6);
        if (digits.size() != 8)
            return std::nullopt;
        std::uint32_t v = 0;
        for (const char c : digits) {
            const int d = hex_value(c);
            if (d < 0)
                return std::nullopt;
            v = v * 16 + static_cast<std::uint32_t>(d);
        }
        value.type = reg_dword;
        value.data = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                      static_cast<std::uint8_t>(v >> 24)};
        return value;
    }
    if (text.starts_with("sz:")) {
        const auto bytes = unescape(text.substr(3));
        if (!bytes)
            return std::nullopt;
        value.type = reg_sz;
        value.data.assign(bytes->begin(), bytes->end());
        return value;
    }
    if (!text.starts_with("hex("))
        return std::nullopt;
    const std::size_t close = text.find("):");
    // "hex(" takes four characters, so a close of 4 means there is no type number, and 14 leaves
    // room for ten digits, enough for 4294967295. Ten digits cannot overflow the 64-bit sum below,
    // which is then checked against 32 bits.
    if (close == std::string_view::npos || close == 4 || close > 14)
        return std::nullopt;
    std::uint64_t type = 0;
    for (const char c : text.substr(4, close - 4)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        type = type * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (type > 0xFFFFFFFFu)
        return std::nullopt;
    value.type = static_cast<std::uint32_t>(type);
    const std::string_view bytes = text.substr(close + 2);
    // Each step covers two digits and the comma after them: for "00,ff", i is 0 and then 3, where
    // the text ends without a comma. An empty list gives a value without data.
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        if (i + 2 > bytes.size() || (i + 2 < bytes.size() && bytes[i + 2] != ','))
            return std::nullopt;
        const int high = hex_value(bytes[i]), low = hex_value(bytes[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        value.data.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return value;
}

// Far beyond what the settings of a product take; a larger file is not read but kept aside.
constexpr std::uint64_t kLargestSettingsFile = 1u << 20;

// The whole file, which has been found no larger than kLargestSettingsFile; false when reading
// fails (the last error tells why).
bool read_whole_file(const std::string& path, std::string& out)
{
    File file;
    if (!file.open(path, File::in | File::binary))
        return false;
    char buffer[4096];
    for (;;) {
        const std::int64_t got = file.read(buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (out.size() + static_cast<std::size_t>(got) > kLargestSettingsFile)
            return set_last_error(EFBIG), false;  // it grew since it was looked at
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

// Creates the folder and its missing parents.
bool make_folders(const std::string& folder)
{
    if (folder.empty() || is_directory(folder))
        return true;
    // Parents come first: for "/a/b" the inner call makes "/a", and a slash at position 0 ends the
    // recursion at the root.
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make_folders(folder.substr(0, slash)))
        return false;
    // A failed make_directory still counts as success when the folder exists by now, for instance
    // because another process made it in the meantime.
    return make_directory(folder) || is_directory(folder);
}

}  // namespace

// Both parts are views into the given text and are valid only as long as it is.
std::pair<std::string_view, std::string_view> split_registry_name(std::string_view name)
{
    const std::size_t slash = name.find_last_of('\\');
    if (slash == std::string_view::npos)
        return {std::string_view{}, name};
    return {name.substr(0, slash), name.substr(slash + 1)};
}

// One damaged line discards the whole text, so load never works with half of the settings. A key
// opened twice continues the same entry, and a later value of the same folded name replaces the
// earlier one.
std::optional<RegistryStore::Keys> RegistryStore::parse(std::string_view text)
{
    Keys keys;
    std::string current;  // folded path of the open key
    bool have_key = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // A lone "[" fails the test for the closing bracket, so the size minus two cannot wrap
            // below zero; "[]" gives the empty path.
            const auto path = line.back() == ']' ? unescape(line.substr(1, line.size() - 2)) : std::nullopt;
            if (!path)
                return std::nullopt;
            current = ascii_lower(*path);
            keys[current].name = *path;
            have_key = true;
            continue;
        }
        // The first "=" separates name and value, as escape writes one inside a name as "%3d".
        const std::size_t equals = line.find('=');
        const auto name = equals == std::string_view::npos ? std::nullopt : unescape(line.substr(0, equals));
        const auto value = name ? decode_value(line.substr(equals + 1)) : std::nullopt;
        // A value before the first key line has no place to go and counts as damage, as does a
        // line without "=", which leaves both name and value unset.
        if (!have_key || !value)
            return std::nullopt;
        keys[current].values[ascii_lower(*name)] = {*name, *value};
    }
    return keys;
}

void RegistryStore::load()
{
    if (m_loaded)
        return;
    // Set before the file is looked at, so there is a single attempt: whatever happens below,
    // later calls work with the map as it then stands.
    m_loaded = true;
    const auto refuse = [this](const std::string& why) {
        m_unwritable = true;
        m_unwritable_reason = "the settings file " + why + ", so it is not written over";
        output_debug_string("settings file \"" + m_path + "\" " + why +
                            "; it is left as it is and not written over\r\n");
    };
    const FileToRead look = look_before_reading(m_path, kLargestSettingsFile);
    std::string text;
    std::optional<Keys> keys;
    switch (look.kind) {
    case FileToRead::missing:
        // A missing file is a normal start: the map stays empty and writes remain allowed.
        return;
    case FileToRead::unreadable:
        return refuse("cannot be read: " + look.reason);
    case FileToRead::too_large:
        break;  // damaged
    case FileToRead::readable:
        // A failed read is no damage: what is there may be whole.
        if (!read_whole_file(m_path, text))
            return refuse("cannot be read: " + error_text(last_error()));
        keys = parse(text);
        break;
    }
    if (keys) {
        m_keys = std::move(*keys);
        return;
    }
    // Kept aside for a look later; never overwritten by the empty settings.
    const std::string why = look.kind == FileToRead::too_large
                                ? "is too large (" + std::to_string(look.size) + " bytes) to be read"
                                : std::string("is damaged");
    const std::string kept = keep_damaged_file(m_path);
    // With the damaged file still at its path, the next save would replace it, so the store turns
    // unwritable. Once it has been moved, the settings start empty and can be written.
    if (kept.empty())
        return refuse(why + " and cannot be kept aside (" + error_text(last_error()) + ")");
    output_debug_string("settings file \"" + m_path + "\" " + why + "; kept as \"" + kept + "\"\r\n");
}

std::optional<RegistryValue> RegistryStore::read(std::string_view key, std::string_view name)
{
    load();
    const auto k = m_keys.find(ascii_lower(key));
    if (k == m_keys.end())
        return std::nullopt;
    const auto v = k->second.values.find(ascii_lower(name));
    if (v == k->second.values.end())
        return std::nullopt;
    return v->second.second;
}

bool RegistryStore::write(std::string_view key, std::string_view name, std::uint32_t type,
                          std::span<const std::uint8_t> data)
{
    load();
    RegistryValue value{type, {data.begin(), data.end()}};
    // Type and bytes are compared, not the spelling of the name: writing the same value under
    // "NAME" instead of "Name" changes nothing.
    if (const auto held = read(key, name); held && *held == value)
        return true;  // nothing changed: the file stays as it is
    // The change goes into a copy, so m_keys still holds the previous settings if commit fails.
    auto keys = m_keys;
    Key& k = keys[ascii_lower(key)];
    // A new key takes the caller's spelling; an existing one keeps the spelling it has.
    if (k.name.empty())
        k.name = key;
    k.values[ascii_lower(name)] = {std::string(name), std::move(value)};
    return commit(std::move(keys));
}

bool RegistryStore::commit(Keys keys)
{
    if (m_deferred) {
        // Checked here because save does not run until flush: the caller would otherwise be told
        // true for a change that can never reach the file.
        if (m_unwritable) {
            m_write_failure = m_unwritable_reason;
            return set_last_error(EACCES), false;
        }
        m_keys = std::move(keys);
        m_dirty = true;
        // A new change lifts the block a failed flush has set, so the next flush tries the file
        // again.
        m_batch_failed = false;
        return true;
    }
    // The file comes first and memory second, so after a failed save both still hold the old
    // settings.
    if (!save(keys))
        return false;
    m_keys = std::move(keys);
    return true;
}

bool RegistryStore::flush()
{
    if (!m_dirty)
        return true;
    // The error is EIO here whatever the first failure was; its reason stays in m_write_failure.
    if (m_batch_failed)
        return set_last_error(EIO), false;
    if (!save(m_keys)) {
        m_batch_failed = true;
        return false;
    }
    m_dirty = false;
    return true;
}

RegistryStore::~RegistryStore()
{
    (void)flush();
}

bool RegistryStore::erase(std::string_view key, std::string_view name)
{
    load();
    auto keys = m_keys;
    const auto k = keys.find(ascii_lower(key));
    // Erasing the last value leaves an empty key in the map, which write_file leaves out of the
    // file.
    if (k == keys.end() || k->second.values.erase(ascii_lower(name)) == 0)
        return false;
    return commit(std::move(keys));
}

bool RegistryStore::save(const Keys& keys)
{
    if (m_unwritable) {
        m_write_failure = m_unwritable_reason;
        return set_last_error(EACCES), false;
    }
    if (const std::uint32_t error = write_file(keys); error != 0) {
        m_write_failure = error_text(error);
        set_last_error(error);
        return false;
    }
    m_write_failure.clear();
    return true;
}

std::uint32_t RegistryStore::write_file(const Keys& keys) const
{
    // parse skips this line because of its "#". The keys follow in the map's order, sorted by
    // folded path, so equal settings give equal text.
    std::string text = "# Settings; rewritten by the program.\n";
    for (const auto& [folded, key] : keys) {
        if (key.values.empty())
            continue;
        text += '[' + escape(key.name) + "]\n";
        for (const auto& [folded_name, entry] : key.values)
            text += escape(entry.first) + '=' + encode_value(entry.second) + '\n';
    }
    const std::size_t slash = m_path.find_last_of('/');
    if (slash != std::string::npos && !make_folders(m_path.substr(0, slash)))
        return last_error();
    const std::string temporary = m_path + ".tmp";
    File file;
    if (!file.open(temporary, File::out | File::truncate | File::binary))
        return last_error();
    const bool written = file.write(text.data(), text.size()) == text.size() && file.flush();
    // The error is taken before close and the removal of the temporary file, either of which could
    // change it.
    std::uint32_t error = written ? 0 : last_error();
    (void)file.close();
    // Only a completely written temporary file takes the place of the settings; after a short
    // write or a failed flush the old file stays as it was.
    if (written && !move(temporary, m_path))
        error = last_error();
    if (error != 0)
        (void)remove_file(temporary);
    return error;
}

// Turns each part between backslashes into a folder: "Company\Product" ends in
// "/Company/Product/settings.reg" below the settings folder.
std::string registry_file_path(std::string_view product_key)
{
    std::string path = user_config_home();
    if (path.empty())
        return {};
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = product_key.find('\\', start);
        const std::string_view part = product_key.substr(start, end == std::string_view::npos ? end : end - start);
        std::string safe;
        // Dots are escaped only when they are the whole part; a name such as "v1.2" keeps its dot.
        if (part == "." || part == "..") {
            for (std::size_t i = 0; i < part.size(); ++i)
                safe += "%2e";
        } else {
            // "%" is escaped too, so different parts stay different folders: ".." becomes
            // "%2e%2e", while a part spelled "%2e%2e" becomes "%252e%252e".
            for (const char c : part)
                safe += c == '/' ? std::string("%2f") : c == '%' ? std::string("%25") : std::string(1, c);
        }
        if (!safe.empty())
            path += '/' + safe;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return path + "/settings.reg";
}

}  // namespace platform
