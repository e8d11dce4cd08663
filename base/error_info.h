#pragma once
// Error records: small stack objects that describe a failure into a caller's buffer.
// A record may wrap a nested record (the cause) and a context text (a file or stream name);
// subclasses write their own part first and then let the base append the rest.

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace kovra {

class ErrorInfo {
public:
    explicit ErrorInfo(const char* context = nullptr, const ErrorInfo* nested = nullptr)
        : m_context(context), m_nested(nested) {}
    virtual ~ErrorInfo() = default;

    // Writes a zero-terminated text of at most size-1 characters; returns the characters
    // written. A null buffer or size 0 writes nothing and returns 0.
    virtual std::size_t describe(char* buffer, std::size_t size) const;

    const char* context() const { return m_context; }
    const ErrorInfo* nested() const { return m_nested; }
    void set_context(const char* context) { m_context = context; }

private:
    const char* m_context = nullptr;
    const ErrorInfo* m_nested = nullptr;
};

// A fixed text, then the base part.
class TextualErrorInfo : public ErrorInfo {
public:
    explicit TextualErrorInfo(const char* text, const char* context = nullptr,
                              const ErrorInfo* nested = nullptr)
        : ErrorInfo(context, nested), m_text(text) {}
    std::size_t describe(char* buffer, std::size_t size) const override;
    const char* text() const { return m_text; }

private:
    const char* m_text = nullptr;
};

// A system error code (errno here, the platform's "last error"); 0 means "the calling
// thread's last error" at construction and in set_code.
class SystemErrorInfo : public ErrorInfo {
public:
    explicit SystemErrorInfo(std::uint32_t code = 0, const char* context = nullptr,
                             const ErrorInfo* nested = nullptr);
    std::size_t describe(char* buffer, std::size_t size) const override;
    void set_code(std::uint32_t code);
    std::uint32_t code() const { return m_code; }

private:
    std::uint32_t m_code = 0;
};

namespace io {
// A zlib status: ": " and zlib's text for it, then the base part.
class ZipError : public ErrorInfo {
public:
    explicit ZipError(std::int32_t status, const char* context = nullptr,
                      const ErrorInfo* nested = nullptr)
        : ErrorInfo(context, nested), m_status(status) {}
    std::size_t describe(char* buffer, std::size_t size) const override;
    std::int32_t status() const { return m_status; }

private:
    std::int32_t m_status = 0;
};
}  // namespace io

// Describes the record into a 4096-byte buffer and writes the text (how log lines quote a record).
std::ostream& operator<<(std::ostream& out, const ErrorInfo& info);

// Appends printf-style text at buffer+offset within size; returns the characters appended
// (clamped to what fit). Shared by the records' describe operations.
std::size_t append_format(char* buffer, std::size_t size, std::size_t offset, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

}  // namespace kovra
