#pragma once
// A one-connection HTTP server on 127.0.0.1 for the transfer tests: it reads the request
// (expected_bytes of it), answers with the scripted pieces and closes, or holds the connection
// open until it is destroyed when hold_open is set.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace Tulo::testing {

class HttpTestServer {
public:
    HttpTestServer(std::size_t expected_bytes, std::vector<std::string> answer, bool hold_open = false)
        : m_expected(expected_bytes), m_answer(std::move(answer)), m_hold_open(hold_open)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~HttpTestServer()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    [[nodiscard]] int port() const { return m_port; }
    // Holds the answer back until release_answer(), so a test sees the transfer in progress.
    void hold_answer() { m_answer_held = true; }
    void release_answer() { m_answer_held = false; }
    // What the client sent; read it after the transfer has finished.
    [[nodiscard]] const std::string& request() const { return m_request; }

private:
    bool WaitFor(int fd, short events)
    {
        pollfd entry{fd, events, 0};
        while (!m_done) {
            if (::poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }
    void Serve()
    {
        if (!WaitFor(m_listener, POLLIN))
            return;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        char chunk[512];
        while (m_request.size() < m_expected && WaitFor(client, POLLIN)) {
            const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
            if (got <= 0)
                break;
            m_request.append(chunk, static_cast<std::size_t>(got));
        }
        while (m_answer_held && !m_done)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (const std::string& piece : m_answer) {
            (void)::send(client, piece.data(), piece.size(), MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pieces arrive apart
        }
        if (m_hold_open)
            while (!m_done)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::close(client);
    }

    std::size_t m_expected;
    std::vector<std::string> m_answer;
    bool m_hold_open;
    int m_listener = -1;
    int m_port = 0;
    std::string m_request;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_answer_held{false};
    std::thread m_thread;
};

}  // namespace Tulo::testing
