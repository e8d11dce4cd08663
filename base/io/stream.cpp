/*
 * Holds the state handling and the failure path common to the object streams. A change of state or
 * buffer refreshes the pointer copies kept by derived streams, and where an exception check
 * follows, the refresh comes first because the check may throw. Failures selected by the mask go
 * through throw_failure_, which wraps the cause, reports it and throws. The registry is made on
 * demand, and exchanging it for another drops the tables of shared and kept-alive objects.
 */
#include "base/io/stream.h"

#include "base/exception.h"
#include "base/io/boost_registry.h"
#include "base/io/registry.h"
#include "base/io/stream_buf_ex.h"
#include "base/log/report.h"

#include <typeinfo>

namespace kovra::io {

namespace {
// Indexed by the error code, so the order is fixed; entry 0 stands for no code and is skipped by
// describe.
constexpr const char* code_texts[] = {
    "",
    "reading rw1 header failed",
    "g1rw streams packed with dkpack are not supported",
    "Encrypted g1rw streams are not supported",
    "Unknown g1rw stream packer type",
    "z_uncompress() failed while opening g1rw stream",
};
}  // namespace

const char* Stream::Error::code_text(std::uint32_t code)
{
    return code < std::size(code_texts) ? code_texts[code] : "";
}

std::size_t Stream::Error::describe(char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    std::size_t n = 0;
    if (m_code != 0)
        n += append_format(buffer, size, n, " %s", code_text(m_code));
    if (const StreamBufEx* ex = m_stream ? m_stream->rdbuf_ex() : nullptr)
        if (const ErrorInfo* last = ex->error_info(); last && n + 1 < size)
            n += last->describe(buffer + n, size - n);
    if (n + 1 < size)
        n += ErrorInfo::describe(buffer + n, size - n);
    return n;
}

// Without a buffer the stream starts bad but does not throw here, although the default mask
// includes that bit.
Stream::Stream(std::streambuf* buffer) : m_buffer(buffer), m_state(buffer ? 0 : bad)
{
}

// Defined here because destroying the unique_ptr members needs the complete registry types, which
// the header only declares.
Stream::~Stream()
{
    clear_tables();
}

Registry& Stream::default_registry()
{
    if (!m_registry)
        own_registry(std::make_unique<Registry2>());
    return *m_registry;
}

void Stream::set_registry(Registry* registry)
{
    // When the registry passed is the one already owned, going on would destroy it and leave
    // m_registry dangling.
    if (registry == m_registry)
        return;
    clear_tables();
    m_owned_registry.reset();
    m_registry = registry;
}

void Stream::own_registry(std::unique_ptr<Registry> registry)
{
    // Also true when the first registry is made, so tables filled before that are lost.
    if (registry.get() != m_registry)
        clear_tables();
    m_owned_registry = std::move(registry);
    m_registry = m_owned_registry.get();
}

void Stream::clear_tables()
{
    m_boost_registry.reset();
    m_keep_alive.reset();
}

void Stream::reset()
{
    clear_tables();
    if (m_registry)
        m_registry->reset();
}

stream::BoostRegistry& Stream::boost_registry()
{
    if (!m_boost_registry)
        m_boost_registry = std::make_unique<stream::BoostRegistry>();
    return *m_boost_registry;
}

std::vector<std::shared_ptr<void>>& Stream::object_map()
{
    if (!m_keep_alive)
        m_keep_alive = std::make_unique<std::vector<std::shared_ptr<void>>>();
    return *m_keep_alive;
}

void Stream::set_buffer(StreamBufEx* buffer)
{
    // The state bits stay as they are: a stream built without a buffer remains bad until its state
    // is reset, for instance by clear().
    m_buffer = buffer;
    m_buffer_ex = buffer;
    copy_usable_buffer();
}

void Stream::check_exceptions()
{
    // With the default mask 13, end of data alone (2) does not throw, but failed (4) does.
    if (m_state & m_exceptions)
        throw_failure_();
}

void Stream::set_state(std::uint32_t bits)
{
    m_state |= bits | (m_buffer ? 0 : bad);
    copy_usable_buffer();
    check_exceptions();
}

void Stream::clear()
{
    m_state = m_buffer ? 0 : bad;
    copy_usable_buffer();
    check_exceptions();
}

void Stream::set_exceptions(std::uint32_t mask)
{
    m_exceptions = mask;
    if (!m_buffer)
        m_state |= bad;
    copy_usable_buffer();
    check_exceptions();
}

void Stream::fail_with(const ErrorInfo& cause)
{
    m_state |= failed | (m_buffer ? 0 : bad);
    copy_usable_buffer();
    if (m_state & m_exceptions)
        throw_failure_(&cause);
}

bool Stream::reading_check()
{
    if (!m_buffer) {
        set_state(bad | failed);
        return false;
    }
    // Reading again after a short read turns state 2 into 6, which throws under the default mask.
    // Object lost (8) alone lets reading go on.
    if (m_state & ~object_lost) {
        set_state(failed);
        return false;
    }
    return true;
}

bool Stream::writing_check()
{
    if (!m_buffer) {
        set_state(bad | failed);
        return false;
    }
    // Unlike reading_check, this refuses without adding the failed bit when a buffer exists.
    return (m_state & ~object_lost) == 0;
}

void Stream::throw_failure_(const ErrorInfo* cause) const
{
    const TextualErrorInfo default_cause("i/o error");
    if (!cause)
        cause = &default_cause;
    const char* name = "";
    // A cause that already has a context keeps it; the stream's name is looked up only when there
    // is none.
    if (!cause->context() || !cause->context()[0]) {
        if (m_buffer_ex)
            name = m_buffer_ex->name();
        else if (m_buffer)
            name = readable_type_name(typeid(*m_buffer));
        else
            name = m_name.c_str();
    }
    const ErrorInfo outer(name && name[0] ? name : nullptr, cause);
    const Failure failure(outer);
    report_exception(SourceLocation{"stream", 75, "kovra::io::Stream::throw_failure_"}, failure);
    throw failure;
}

}  // namespace kovra::io
