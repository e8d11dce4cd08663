/*
 * Keeps named byte strings in a map and answers the pack layer's file calls from them. Opening a
 * known path creates a handle with its own position, passed out as an opaque PakFile pointer; the
 * other file calls turn that pointer back into the handle. The handles borrow the bytes from the
 * map, so both belong to the same object, and a pointer is good until close or the object's end.
 */
#pragma once
// A pack-file layer that serves files from memory, registered for the life of the object:
// shows that readers go through the pack layer, and feeds them bytes without a disk.

#include "base/files/pak_interface.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::testing {

class MemoryPak final : public PakInterfaceBase {
public:
    MemoryPak() { m_registered = register_pak_interface(this); }
    ~MemoryPak() override { unregister_pak_interface(this); }
    [[nodiscard]] bool registered() const { return m_registered; }

    // Replace a path only while no handle is open on it: a handle points at the stored string and
    // keeps its position.
    void add(const std::string& path, std::string bytes) { m_files[path] = std::move(bytes); }
    // Counts successful opens; closing does not lower it.
    [[nodiscard]] int open_count() const { return m_opens; }

    // The mode is ignored, and an unknown path gives null without being counted.
    PakFile* open(const char* path, const char* mode) override
    {
        const auto found = m_files.find(path);
        if (found == m_files.end())
            return nullptr;
        ++m_opens;
        // Each handle is allocated on its own, so its address stays valid when the vector grows.
        m_handles.push_back(std::make_unique<Handle>(Handle{&found->second, 0, {}}));
        return reinterpret_cast<PakFile*>(m_handles.back().get());
    }
    int close(PakFile* file) override
    {
        std::erase_if(m_handles, [&](const auto& h) { return reinterpret_cast<PakFile*>(h.get()) == file; });
        return 0;
    }
    int seek(PakFile* file, std::int64_t offset, int origin) override
    {
        Handle& h = handle(file);
        const std::int64_t size = static_cast<std::int64_t>(h.bytes->size());
        // Origin 0 counts from the start and 1 from the position; any other counts back from the
        // end, so offset 3 in 10 bytes gives 7.
        std::int64_t pos = origin == 0 ? offset : origin == 1 ? static_cast<std::int64_t>(h.pos) + offset : size - offset;
        // read subtracts the position from the size as unsigned numbers, so it must never pass the
        // end.
        h.pos = static_cast<std::size_t>(std::clamp<std::int64_t>(pos, 0, size));
        h.put_back.clear();
        return 0;
    }
    std::int64_t tell(PakFile* file) override { return static_cast<std::int64_t>(handle(file).pos); }
    std::size_t read(void* buffer, std::size_t item_size, std::size_t count, PakFile* file) override
    {
        Handle& h = handle(file);
        // Hands out whole items: with 10 bytes left, items of 4 give 2 and leave 2 bytes unread.
        // item_size must not be 0.
        const std::size_t items = std::min(count, (h.bytes->size() - h.pos) / item_size);
        std::memcpy(buffer, h.bytes->data() + h.pos, items * item_size);
        h.pos += items * item_size;
        return items;
    }
    int getc(PakFile* file) override
    {
        Handle& h = handle(file);
        // Bytes put back come out first, the latest one leading, without moving the position.
        if (!h.put_back.empty()) {
            const int c = h.put_back.back();
            h.put_back.pop_back();
            return c;
        }
        // The cast keeps byte 0xFF at 255, distinct from the -1 that marks the end.
        return h.pos < h.bytes->size() ? static_cast<unsigned char>((*h.bytes)[h.pos++]) : -1;
    }
    int ungetc(int byte, PakFile* file) override
    {
        handle(file).put_back.push_back(byte);
        return byte;
    }
    bool file_exists(const char* path) override { return m_files.count(path) != 0; }

private:
    struct Handle {
        const std::string* bytes;
        std::size_t pos;
        std::vector<int> put_back;
    };
    // Undoes the cast made in open, so it needs a pointer from there that is not closed yet.
    static Handle& handle(PakFile* file) { return *reinterpret_cast<Handle*>(file); }

    // Map entries stay where they are when others are added, which keeps the handles' pointers
    // valid.
    std::map<std::string, std::string> m_files;
    std::vector<std::unique_ptr<Handle>> m_handles;
    int m_opens = 0;
    bool m_registered = false;
};

}  // namespace kovra::testing
