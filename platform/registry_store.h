#pragma once
// The settings of one product in place of its registry key: named values with the registry's
// value kinds in a tree of sub-keys, kept in one small text file. Every change rewrites the
// file through a temporary file and a rename, so a crash leaves the old file or the new one; a
// write that changes nothing leaves the file alone. A damaged file (or one far larger than
// settings take) is moved to a numbered ".bad" name and the settings start empty; a file that
// cannot be read (no permission, a folder or named pipe in its place) is left where it is and
// every write fails, so that it is never written over.
//
// File lines: `[sub\key]` opens a sub-key (`[]` is the product key itself), then
// `name=dword:0000002a`, `name=sz:text` or `name=hex(3):00,ff`; in names, keys and texts the
// bytes %, =, [, ], line ends and control characters are written as %XX. Names and keys are
// compared without regard to ASCII case, as the registry does.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum RegistryValueType : std::uint32_t { reg_none = 0, reg_sz = 1, reg_expand_sz = 2, reg_binary = 3, reg_dword = 4 };

struct RegistryValue {
    std::uint32_t type = reg_none;
    std::vector<std::uint8_t> data;
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

class RegistryStore {
public:
    using Values = std::map<std::string, std::pair<std::string, RegistryValue>>;  // folded name -> (name, value)
    struct Key {
        std::string name;
        Values values;
    };
    using Keys = std::map<std::string, Key>;  // folded key path -> key

    explicit RegistryStore(std::string file_path) : m_path(std::move(file_path)) {}
    // A store with deferred writes writes what it still holds.
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // From now on a change is kept in memory until flush, so a batch of changes costs one
    // rewrite of the file instead of one each (a change then answers true unless the file is
    // one that is never written over). Reads see the changes at once.
    void defer_writes() { m_deferred = true; }
    // Writes the changes kept since the last flush; true when there were none or they were
    // written, false (last error kept, the changes kept) otherwise. A batch that failed is tried
    // again only once something changes: a full disk is not written to on every frame.
    bool flush();
    // Why the settings could not be written last time ("No space left on device", or why the
    // file is never written over); empty when the last write went through or none failed.
    [[nodiscard]] const std::string& write_failure() const { return m_write_failure; }

    // The value `name` of the sub-key `key` ("" the product key, "A\B" nested); nullopt when
    // absent.
    [[nodiscard]] std::optional<RegistryValue> read(std::string_view key, std::string_view name);
    // Stores the value and rewrites the file (unless the value is stored already); false (last
    // error kept) when the file cannot be written, and the stored settings are then as before.
    [[nodiscard]] bool write(std::string_view key, std::string_view name, std::uint32_t type,
                             std::span<const std::uint8_t> data);
    // Removes the value; false when it was absent or the file cannot be written.
    bool erase(std::string_view key, std::string_view name);

    [[nodiscard]] const std::string& path() const { return m_path; }

    // The keys of a settings file's text; nullopt when it is damaged.
    [[nodiscard]] static std::optional<Keys> parse(std::string_view text);

private:
    void load();
    [[nodiscard]] bool save(const Keys& keys);
    // 0 when the file was written, else the system's error (a file object's end cannot change it).
    [[nodiscard]] std::uint32_t write_file(const Keys& keys) const;
    // Stores the changed keys: written at once, or kept for flush when writes are deferred.
    [[nodiscard]] bool commit(Keys keys);

    std::string m_path;
    bool m_loaded = false;
    bool m_unwritable = false;  // the file could not be read: it is never written over
    bool m_deferred = false;
    bool m_dirty = false;       // deferred changes not written yet
    bool m_batch_failed = false;  // the deferred changes could not be written, none came since
    std::string m_unwritable_reason;
    std::string m_write_failure;
    Keys m_keys;
};

// Splits a value name at its last backslash: ("Test3D", "RuntimeError") for
// "Test3D\RuntimeError", ("", name) without one.
[[nodiscard]] std::pair<std::string_view, std::string_view> split_registry_name(std::string_view name);

// The settings file of a product key such as "Company\Product": the user's settings folder
// (user_folders.h), then the key's parts as folders, then "settings.reg". The key comes from
// data, so it never leaves that folder: empty parts are skipped, and ".", ".." and the bytes
// "/" and "%" are written as %XX. Empty when there is no settings folder.
[[nodiscard]] std::string registry_file_path(std::string_view product_key);

}  // namespace platform
