/*
 * Keeps the numbers found in a damaged factory reference, so that the message can be formatted
 * later, when the failure is described.
 */
#pragma once
// Error records of damaged factory references.

#include "base/error_info.h"

#include <cstdint>

namespace kovra::io {

class InvalidFactoryNameLengthError : public ErrorInfo {
public:
    explicit InvalidFactoryNameLengthError(std::uint32_t length) : m_length(length) {}
    std::size_t describe(char* buffer, std::size_t size) const override;

private:
    std::uint32_t m_length;
};

class InvalidFactoryIdError : public ErrorInfo {
public:
    // Both arguments have the same type, so swapping them compiles and merely produces a
    // misleading message.
    InvalidFactoryIdError(std::uint32_t id, std::uint32_t count) : m_id(id), m_count(count) {}
    std::size_t describe(char* buffer, std::size_t size) const override;

private:
    std::uint32_t m_id;
    std::uint32_t m_count;
};

}  // namespace kovra::io
