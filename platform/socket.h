#pragma once
// A non-blocking TCP client socket over POSIX, shaped for a transfer thread that waits in short
// slices so it can notice a stop request. Failures return false, -1 or `error`, with errno kept
// as the thread's last error.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The IPv4 address (host byte order) of a dotted address or, failing that, the first address
// the name resolves to; none when it resolves to nothing.
[[nodiscard]] std::optional<std::uint32_t> resolve_ipv4(const std::string& host);

class TcpSocket {
public:
    enum class Connect { connected, in_progress, failed };
    enum class Wait { ready, timeout, error };

    TcpSocket() = default;
    ~TcpSocket() { close(); }
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // A new non-blocking stream socket; false when none can be made.
    [[nodiscard]] bool open();
    void close();
    [[nodiscard]] bool is_open() const { return m_descriptor >= 0; }

    // Starts connecting; in_progress means: wait until writable, then ask connect_error().
    [[nodiscard]] Connect connect(std::uint32_t address, std::uint16_t port);
    // True when a connection started with connect() has failed.
    [[nodiscard]] bool connect_failed() const;
    // Waits up to timeout_ms for the asked directions; error when the socket reports one.
    [[nodiscard]] Wait wait(bool readable, bool writable, int timeout_ms) const;
    // Bytes sent or received; 0 from receive means the peer closed; -1 on failure.
    [[nodiscard]] std::int64_t send(const void* bytes, std::size_t count);
    [[nodiscard]] std::int64_t receive(void* bytes, std::size_t count);

private:
    int m_descriptor = -1;
};

}  // namespace platform
