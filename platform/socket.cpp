/*
 * Wraps one non-blocking IPv4 TCP socket and the lookup of a host's address. A transfer calls
 * open(), then connect(); if that is in progress, it waits until writable and asks
 * connect_failed() for the outcome. After that, wait() tells when send() and receive() can move
 * data. Addresses and ports are passed in host byte order and converted here.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::optional<std::uint32_t> resolve_ipv4(const std::string& host)
{
    in_addr dotted{};
    // A dotted address is recognised first, which spares it a name lookup.
    if (inet_pton(AF_INET, host.c_str(), &dotted) == 1)
        return ntohl(dotted.s_addr);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const std::uint32_t result = ntohl(address->sin_addr.s_addr);
    freeaddrinfo(found);
    return result;
}

bool TcpSocket::open()
{
    // Closes a descriptor still held, so opening again does not leak it.
    close();
    m_descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return m_descriptor >= 0;
}

void TcpSocket::close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

TcpSocket::Connect TcpSocket::connect(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(address);
    if (::connect(m_descriptor, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
        return Connect::connected;
    // A non-blocking connect normally returns before the handshake ends and reports EINPROGRESS,
    // which is no failure.
    return errno == EINPROGRESS ? Connect::in_progress : Connect::failed;
}

// Reading SO_ERROR also clears it, so a failure is reported once; it is copied to errno for the
// caller.
bool TcpSocket::connect_failed() const
{
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return true;
    if (error != 0)
        errno = error;
    return error != 0;
}

TcpSocket::Wait TcpSocket::wait(bool readable, bool writable, int timeout_ms) const
{
    pollfd entry{};
    entry.fd = m_descriptor;
    entry.events = static_cast<short>((readable ? POLLIN : 0) | (writable ? POLLOUT : 0));
    const int ready = ::poll(&entry, 1, timeout_ms);
    // A signal that interrupts the wait counts as a timeout, so the caller simply waits again.
    if (ready < 0)
        return errno == EINTR ? Wait::timeout : Wait::error;
    if (ready == 0)
        return Wait::timeout;
    // A closed peer is readable (the read then returns 0); only a real error fails.
    if ((entry.revents & (POLLERR | POLLNVAL)) != 0)
        return Wait::error;
    if ((readable && (entry.revents & (POLLIN | POLLHUP))) || (writable && (entry.revents & POLLOUT)))
        return Wait::ready;
    return Wait::error;  // hung up while only writing
}

std::int64_t TcpSocket::send(const void* bytes, std::size_t count)
{
    // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE, which
    // by default ends the process.
    return ::send(m_descriptor, bytes, count, MSG_NOSIGNAL);
}

std::int64_t TcpSocket::receive(void* bytes, std::size_t count)
{
    // With nothing to read yet this returns -1 with errno EAGAIN, which does not mean the
    // connection is lost.
    return ::recv(m_descriptor, bytes, count, 0);
}

}  // namespace platform
