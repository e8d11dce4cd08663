#pragma once
// Exceptions of the library: a ready-made message of at most 2047 characters, composed
// when the exception is built (from a text or from an error record).

#include <exception>

namespace kovra {

class ErrorInfo;

class Exception : public std::exception {
public:
    static constexpr int message_capacity = 2048;

    Exception() noexcept { m_message[0] = '\0'; }
    explicit Exception(const char* text) noexcept;
    explicit Exception(const ErrorInfo& info) noexcept;
    ~Exception() override = default;

    // The message; when it is empty, the default message (the type name) is stored first.
    const char* what() const noexcept override;

protected:
    // Writes the most derived class's readable type name into a buffer of 2048 bytes.
    virtual void fill_default_message(char* buffer) const noexcept;

private:
    mutable char m_message[message_capacity];
};

// Builds an Exception from the text and throws it; nothing is logged first.
[[noreturn]] void throw_exception(const char* text);

// The readable, demangled name of an object's dynamic type with its "class "/"struct " word
// ("class std::runtime_error"), as error reports and exception captions show it.
const char* readable_type_name(const std::type_info& type);

namespace io {
class Failure : public Exception {
public:
    explicit Failure(const ErrorInfo& info) noexcept : Exception(info) {}
    // A null or empty text becomes "i/o error".
    explicit Failure(const char* text) noexcept;
};
}  // namespace io

}  // namespace kovra
