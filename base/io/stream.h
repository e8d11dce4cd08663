#pragma once
// What every object stream shares: the byte buffer, the state bits with the exception mask
// that turns them into kovra::io::Failure, the format flags, and (for objects) the registry
// and per-stream tables. kovra::io::IStream and kovra::io::OStream add reading and writing.

#include "base/error_info.h"

#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace kovra::io {

class Registry;
class StreamBufEx;
namespace stream {
class BoostRegistry;
}

class Stream {
public:
    // State bits.
    static constexpr std::uint32_t bad = 0x1;          // no buffer
    static constexpr std::uint32_t end_of_data = 0x2;  // a read came short
    static constexpr std::uint32_t failed = 0x4;       // reading and writing stop
    static constexpr std::uint32_t object_lost = 0x8;  // an object was not skipped or not patched
    static constexpr std::uint32_t default_exceptions = bad | failed | object_lost;  // 13

    // Format flags (the stream header's flags word).
    static constexpr std::uint32_t flag_length_prefix = 0x2;  // object bodies carry their length
    static constexpr std::uint32_t flag_headerless = 0x4;     // file streams write and expect no header

    // A failure of this stream: a code text (table below), the buffer's last error, then the base part.
    class Error : public ErrorInfo {
    public:
        explicit Error(const Stream& stream, const ErrorInfo* nested = nullptr, std::uint32_t code = 0)
            : ErrorInfo(nullptr, nested), m_code(code), m_stream(&stream) {}
        std::size_t describe(char* buffer, std::size_t size) const override;
        // "" for 0 and for codes outside the table.
        static const char* code_text(std::uint32_t code);
        std::uint32_t code() const { return m_code; }

    private:
        std::uint32_t m_code = 0;
        const Stream* m_stream = nullptr;
    };

    explicit Stream(std::streambuf* buffer = nullptr);
    virtual ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Valid unless the failed bit is set; bad, end of data and object lost alone leave it valid.
    explicit operator bool() const { return (m_state & failed) == 0; }
    bool operator!() const { return (m_state & failed) != 0; }

    std::uint32_t state() const { return m_state; }
    // No bit but "object lost": reading and writing go on.
    bool is_usable() const { return (m_state & ~object_lost) == 0; }
    std::uint32_t exceptions() const { return m_exceptions; }
    std::uint32_t flags() const { return m_flags; }
    void set_flags(std::uint32_t flags) { m_flags = flags; }

    // Adds state bits (bad too when there is no buffer); throws kovra::io::Failure when a set
    // bit is in the exception mask.
    void set_state(std::uint32_t bits);
    // State 0 (bad without a buffer), then the same check.
    void clear();
    // Stores the mask and checks the state against it, so a failed stream throws at once.
    void set_exceptions(std::uint32_t mask);

    std::streambuf* rdbuf() const { return m_buffer; }
    StreamBufEx* rdbuf_ex() const { return m_buffer_ex; }
    // Binds one of the library's buffers (as buffer and as extended buffer); not owned.
    void set_buffer(StreamBufEx* buffer);

    // The name used in failure messages when the stream has no buffer.
    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }

    // The registry of object and factory references, or null until first needed.
    Registry* registry() const { return m_registry; }
    // The registry, made (a Registry2, owned) when the stream has none.
    Registry& default_registry();
    // Uses a registry the caller owns; the per-stream tables start over.
    void set_registry(Registry* registry);
    // Identities start over; the per-stream tables are emptied.
    virtual void reset();

    // The shared owners of objects read or written (made on first use).
    stream::BoostRegistry& boost_registry();
    // Objects read for weak pointers, kept alive until the stream is reset or ends.
    std::vector<std::shared_ptr<void>>& object_map();

    // Sets failed (and bad without a buffer); throws with the cause when the mask asks for it.
    void fail_with(const ErrorInfo& cause);

    // Throws kovra::io::Failure for the cause (null: "i/o error"), naming the stream: the
    // extended buffer's name, else the plain buffer's type name, else the stream's name.
    [[noreturn]] void throw_failure_(const ErrorInfo* cause = nullptr) const;

protected:
    // The buffer while reading and writing may go on (no bit but "object lost" set), else null.
    std::streambuf* usable_buffer() const { return (m_state & ~object_lost) == 0 ? m_buffer : nullptr; }
    // Replaces the registry by one the stream owns (null: none).
    void own_registry(std::unique_ptr<Registry> registry);
    void clear_tables();
    // The checks every typed operation starts with; true when it may go on.
    bool reading_check();
    bool writing_check();
    // The bits of the state that are also in the mask throw.
    void check_exceptions();
    // Without the check: the header probe saves and restores both around its reads.
    void set_exceptions_quietly(std::uint32_t mask) { m_exceptions = mask; }
    void restore_state_quietly(std::uint32_t state)
    {
        m_state = state;
        copy_usable_buffer();
    }
    // Keeps *copy equal to usable_buffer() from now on, through every change of state or buffer,
    // so that a derived stream reads it at a fixed place in its own object instead of through the
    // virtual base (its inline reads and writes would wait on two more loads per value). Null
    // stops it. One copy per stream direction.
    void keep_usable_buffer_in(std::streambuf** copy, bool writing)
    {
        m_usable_copy[writing ? 1 : 0] = copy;
        copy_usable_buffer();
    }

private:
    void copy_usable_buffer()
    {
        for (std::streambuf** copy : m_usable_copy)
            if (copy)
                *copy = usable_buffer();
    }

    std::string m_name;
    Registry* m_registry = nullptr;
    std::unique_ptr<Registry> m_owned_registry;
    std::unique_ptr<stream::BoostRegistry> m_boost_registry;
    std::unique_ptr<std::vector<std::shared_ptr<void>>> m_keep_alive;
    std::streambuf* m_buffer = nullptr;
    StreamBufEx* m_buffer_ex = nullptr;
    std::uint32_t m_state = 0;
    std::uint32_t m_exceptions = default_exceptions;
    std::uint32_t m_flags = flag_length_prefix;
    std::streambuf** m_usable_copy[2] = {nullptr, nullptr};  // reading, writing
};

}  // namespace kovra::io
