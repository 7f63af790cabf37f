#pragma once

// A minimal HTTP/1.1 server on 127.0.0.1 for tests of the game's network clients.
// Header-only, POSIX sockets, no dependencies beyond the C++ standard library.
//
// Each connection carries one request and is answered from a table of routes:
// a fixed response, a response that stops part-way and holds the connection, or a
// stall (the request is read and never answered). Unknown paths get 404. Held
// connections are released when the client hangs up or the server is destroyed,
// so a test never waits on a socket it cannot end.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        // With a Content-Length header; without one the body ends when the server
        // closes the connection.
        bool sendLength = true;
        std::vector<std::pair<std::string, std::string>> headers;
        // Sends the headers and only this many body bytes, then holds the
        // connection open without sending more.
        std::optional<std::size_t> stallAfterBytes;
    };

    LoopbackHttpServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listenFd_ < 0) throwErrno("socket");
        const int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;  // ephemeral
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            closeAll();
            throwErrno("bind");
        }
        if (::listen(listenFd_, 64) != 0) {
            closeAll();
            throwErrno("listen");
        }
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (::pipe2(wakeFds_, O_CLOEXEC) != 0) {
            closeAll();
            throwErrno("pipe2");
        }
        acceptThread_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackHttpServer() {
        // One byte left unread keeps the pipe readable for every waiting thread.
        const char byte = 'x';
        [[maybe_unused]] const auto n = ::write(wakeFds_[1], &byte, 1);
        acceptThread_.join();
        std::vector<std::thread> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers.swap(handlers_);
        }
        for (auto& t : handlers) t.join();
        closeAll();
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t port() const { return port_; }

    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    std::string url(std::string_view scheme, std::string_view path) const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

    void serve(const std::string& path, Response response) {
        std::lock_guard lock(mutex_);
        routes_[path] = Route{std::move(response), false};
    }
    void serve(const std::string& path, std::string body, int status = 200) {
        Response r;
        r.status = status;
        r.body = std::move(body);
        serve(path, std::move(r));
    }
    void redirect(const std::string& path, std::string location, int status = 302) {
        Response r;
        r.status = status;
        r.headers.emplace_back("Location", std::move(location));
        serve(path, std::move(r));
    }
    // Reads the request and never answers it.
    void stall(const std::string& path) {
        std::lock_guard lock(mutex_);
        routes_[path] = Route{Response{}, true};
    }

    // Connections accepted so far (counted before any byte is answered).
    std::size_t connections() const {
        std::lock_guard lock(mutex_);
        return connections_;
    }
    // Requests read for `path` so far.
    std::size_t requests(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto it = requestCounts_.find(path);
        return it == requestCounts_.end() ? 0 : it->second;
    }
    // Connections currently held open by a stall (either kind).
    std::size_t heldConnections() const {
        std::lock_guard lock(mutex_);
        return held_;
    }
    // Waits until at least `n` connections are held open; false on time-out.
    bool waitForHeld(std::size_t n, std::chrono::milliseconds limit) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return held_ >= n; });
    }
    // Waits until no connection is held any more (the clients hung up).
    bool waitForNoneHeld(std::chrono::milliseconds limit) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return held_ == 0; });
    }

private:
    struct Route {
        Response response;
        bool stall = false;
    };

    [[noreturn]] static void throwErrno(const char* what) {
        throw std::system_error(errno, std::generic_category(), what);
    }

    void closeAll() {
        if (listenFd_ >= 0) ::close(listenFd_);
        if (wakeFds_[0] >= 0) ::close(wakeFds_[0]);
        if (wakeFds_[1] >= 0) ::close(wakeFds_[1]);
        listenFd_ = wakeFds_[0] = wakeFds_[1] = -1;
    }

    // Waits until `fd` is ready for `events`; false when the server shuts down.
    bool waitReady(int fd, short events) const {
        for (;;) {
            pollfd fds[2] = {{fd, events, 0}, {wakeFds_[0], POLLIN, 0}};
            const int rc = ::poll(fds, 2, -1);
            if (rc < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (fds[1].revents != 0) return false;
            if (fds[0].revents != 0) return true;
        }
    }

    void acceptLoop() {
        for (;;) {
            if (!waitReady(listenFd_, POLLIN)) return;
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            ++connections_;
            handlers_.emplace_back([this, fd] {
                handle(fd);
                ::close(fd);
            });
        }
    }

    bool sendAll(int fd, std::string_view data) const {
        while (!data.empty()) {
            const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n > 0) {
                data.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (!waitReady(fd, POLLOUT)) return false;
            } else {
                return false;  // the client hung up
            }
        }
        return true;
    }

    // Reads up to the end of the request headers; empty if the client hung up
    // first or the server shuts down.
    std::string readRequest(int fd) const {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n > 0) {
                request.append(buf, static_cast<std::size_t>(n));
                if (request.size() > 64 * 1024) return {};
                // Not HTTP at all (a TLS hello, say): answer at once.
                if (request[0] < 'A' || request[0] > 'Z') return request;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (!waitReady(fd, POLLIN)) return {};
            } else {
                return {};
            }
        }
        return request;
    }

    // Keeps the connection open until the client hangs up or the server shuts down.
    void hold(int fd) {
        {
            std::lock_guard lock(mutex_);
            ++held_;
        }
        changed_.notify_all();
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n > 0) continue;  // anything more the client sends is ignored
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (!waitReady(fd, POLLIN)) break;
                continue;
            }
            break;
        }
        {
            std::lock_guard lock(mutex_);
            --held_;
        }
        changed_.notify_all();
    }

    static std::string reason(int status) {
        switch (status) {
            case 200: return "OK";
            case 204: return "No Content";
            case 301: return "Moved Permanently";
            case 302: return "Found";
            case 400: return "Bad Request";
            case 403: return "Forbidden";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            case 503: return "Service Unavailable";
            default: return "Status";
        }
    }

    void handle(int fd) {
        const std::string request = readRequest(fd);
        if (request.empty()) return;
        if (request[0] < 'A' || request[0] > 'Z') {
            sendAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        // Request line: METHOD SP target SP version
        const auto firstSpace = request.find(' ');
        const auto secondSpace = request.find(' ', firstSpace + 1);
        const std::string path = (firstSpace == std::string::npos || secondSpace == std::string::npos)
                                     ? std::string()
                                     : request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        Route route;
        {
            std::lock_guard lock(mutex_);
            ++requestCounts_[path];
            const auto it = routes_.find(path);
            if (it != routes_.end()) {
                route = it->second;
            } else {
                route.response.status = 404;
                route.response.body = "no route " + path;
            }
        }
        if (route.stall) {
            hold(fd);
            return;
        }
        const Response& r = route.response;
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
        for (const auto& [name, value] : r.headers) head += name + ": " + value + "\r\n";
        if (r.sendLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (!sendAll(fd, head)) return;
        if (r.stallAfterBytes) {
            const std::size_t n = std::min(*r.stallAfterBytes, r.body.size());
            if (sendAll(fd, std::string_view(r.body).substr(0, n))) hold(fd);
            return;
        }
        if (!sendAll(fd, r.body)) return;
        ::shutdown(fd, SHUT_WR);
    }

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, Route> routes_;
    std::map<std::string, std::size_t> requestCounts_;
    std::size_t connections_ = 0;
    std::size_t held_ = 0;
    std::vector<std::thread> handlers_;
    std::thread acceptThread_;
};

// A loopback port on which nothing listens: the socket is bound (so no other
// process can take the port) but never listens, and connections to it are
// refused at once.
class ClosedLoopbackPort {
public:
    ClosedLoopbackPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "socket");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            const int e = errno;
            ::close(fd_);
            throw std::system_error(e, std::generic_category(), "bind");
        }
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~ClosedLoopbackPort() { ::close(fd_); }
    ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
    ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};
