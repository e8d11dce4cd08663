/*
 * Composes messages into the fixed array inside each Exception, from a text or an error record. A
 * message that ends up empty stays so until what() is called, which fills in the type name that
 * readable_type_name() demangles and caches.
 */
#include "base/exception.h"

#include "base/error_info.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

namespace kovra {

namespace {
void copy_truncated(char* buffer, const char* text)
{
    std::size_t n = text ? std::strlen(text) : 0;
    // The last byte is left for the terminator: a text of 3000 characters is cut to 2047.
    if (n > Exception::message_capacity - 1)
        n = Exception::message_capacity - 1;
    if (n)
        std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}
}  // namespace

Exception::Exception(const char* text) noexcept
{
    copy_truncated(m_message, text);
}

Exception::Exception(const ErrorInfo& info) noexcept
{
    m_message[0] = '\0';
    info.describe(m_message, message_capacity);
}

const char* Exception::what() const noexcept
{
    // Filling waits for this call because typeid in the base constructor would still name
    // Exception, not the derived class.
    if (m_message[0] == '\0')
        fill_default_message(m_message);
    return m_message;
}

void Exception::fill_default_message(char* buffer) const noexcept
{
    copy_truncated(buffer, readable_type_name(typeid(*this)));
}

void throw_exception(const char* text)
{
    throw Exception(text);
}

const char* readable_type_name(const std::type_info& type)
{
    // Names are kept for the run so that the returned pointer stays valid.
    static std::mutex lock;
    static std::map<std::string, std::string> names;
    std::lock_guard guard(lock);
    // An existing entry is left alone, so each type is demangled once. Map nodes do not move on
    // later insertions, which keeps the pointers handed out usable.
    auto [it, inserted] = names.try_emplace(type.name());
    if (inserted) {
        int status = 0;
        // __cxa_demangle allocates its result with malloc, so free has to release it.
        std::unique_ptr<char, void (*)(void*)> plain(
            abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
        const std::string name = status == 0 && plain ? plain.get() : type.name();
        it->second = "class " + name;
    }
    return it->second.c_str();
}

namespace io {
Failure::Failure(const char* text) noexcept
    : Exception((text && text[0]) ? text : "i/o error")
{
}
}  // namespace io

}  // namespace kovra
