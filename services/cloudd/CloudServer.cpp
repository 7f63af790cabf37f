#include "services/cloudd/CloudServer.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/services/cloud/CloudRules.hpp"
#include "platform/services/cloud/CloudService.hpp"

namespace {
constexpr std::string_view kBearer = "Bearer ";
// A request's head is a request line and a few headers; with the largest body, this is all a
// request may send before the connection is dropped.
constexpr size_t kMaxHeadBytes = 16 * 1024;
constexpr size_t kMaxRequestBytes = cloud::kMaxRecordBytes + kMaxHeadBytes;
using Clock = std::chrono::steady_clock;

// The socket of one connection, read through a small buffer. Every wait ends at the request's
// deadline as well as at the pause limit, and a request that sends more than any request may
// is cut off, so neither a trickle nor a flood holds a thread for long.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int sock, std::string ip, int port, int pauseSeconds)
        : sock_(sock), ip_(std::move(ip)), port_(port), pause_(std::chrono::seconds(pauseSeconds)) {}

    void StartRequest(Clock::time_point deadline) {
        deadline_ = deadline;
        readThisRequest_ = 0;
    }
    bool HasBuffered() const { return at_ < end_; }

    bool is_readable() const override { return HasBuffered() || Wait(POLLIN); }
    bool is_writable() const override { return Wait(POLLOUT); }
    ssize_t read(char* ptr, size_t size) override {
        if (!HasBuffered()) {
            if (readThisRequest_ >= kMaxRequestBytes || !Wait(POLLIN)) return -1;
            const size_t room = std::min(sizeof buffer_, kMaxRequestBytes - readThisRequest_);
            ssize_t n;
            do n = ::recv(sock_, buffer_, room, 0);
            while (n < 0 && errno == EINTR);
            if (n <= 0) return n < 0 ? -1 : 0;
            readThisRequest_ += static_cast<size_t>(n);
            at_ = 0;
            end_ = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, end_ - at_);
        std::memcpy(ptr, buffer_ + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!Wait(POLLOUT)) return -1;
        ssize_t n;
        do n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = ip_;
        port = port_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) Describe(addr, ip, port);
    }
    socket_t socket() const override { return sock_; }

    // The address and port of a socket address, as text.
    static void Describe(const sockaddr_storage& addr, std::string& ip, int& port) {
        char text[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            const auto& a = reinterpret_cast<const sockaddr_in&>(addr);
            ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
            port = ntohs(a.sin_port);
        } else if (addr.ss_family == AF_INET6) {
            const auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
            ::inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
            port = ntohs(a.sin6_port);
        }
        ip = text;
    }

private:
    bool Wait(short events) const {
        const auto left = std::min<Clock::duration>(pause_, deadline_ - Clock::now());
        if (left <= Clock::duration::zero()) return false;
        pollfd p{sock_, events, 0};
        int rc;
        do rc = ::poll(&p, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        while (rc < 0 && errno == EINTR);
        return rc > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
    }

    int sock_;
    std::string ip_;
    int port_;
    Clock::duration pause_;
    Clock::time_point deadline_ = Clock::now();
    size_t readThisRequest_ = 0;
    char buffer_[4096];
    size_t at_ = 0, end_ = 0;
};
}  // namespace

// httplib's server with our own connection loop: the deadline stream above in place of its
// socket stream, and a count of the open connections of every client address.
class GuardedHttpServer : public httplib::Server {
public:
    explicit GuardedHttpServer(const CloudServerOptions& options) : options_(options) {
        const size_t threads = static_cast<size_t>(std::max(1, options.threads));
        new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    }

private:
    bool process_and_close_socket(socket_t sock) override {
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        std::string ip;
        int port = 0;
        if (::getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &len) == 0) DeadlineStream::Describe(peer, ip, port);
        bool ret = false;
        if (Admit(ip)) {
            ret = Serve(sock, ip, port);
            Release(ip);
        } else {
            static constexpr char kBusy[] =
                "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nRetry-After: 1\r\nContent-Length: 0\r\n\r\n";
            [[maybe_unused]] ssize_t sent = ::send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL);
            // What the client sent already is read and dropped, so closing does not reset the
            // connection before the answer is read.
            char drain[4096];
            for (int i = 0; i < 16 && ::recv(sock, drain, sizeof drain, MSG_DONTWAIT) > 0; ++i) {
            }
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ret;
    }

    bool Serve(socket_t sock, const std::string& ip, int port) {
        DeadlineStream stream(sock, ip, port, options_.readSeconds);
        bool ret = false;
        for (size_t left = std::max<size_t>(1, keep_alive_max_count_); left > 0; --left) {
            if (!stream.HasBuffered() && !NextRequestComes(sock)) break;
            stream.StartRequest(Clock::now() + std::chrono::seconds(options_.requestSeconds));
            bool closed = false;
            ret = process_request(stream, left == 1, closed, nullptr);
            if (!ret || closed) break;
        }
        return ret;
    }

    // Waits for the next request on a kept-alive connection, but not past a stop.
    bool NextRequestComes(socket_t sock) const {
        const auto until = Clock::now() + std::chrono::seconds(options_.keepAliveSeconds);
        while (svr_sock_ != INVALID_SOCKET && Clock::now() < until) {
            pollfd p{sock, POLLIN, 0};
            const int rc = ::poll(&p, 1, 100);
            if (rc > 0) return true;
            if (rc < 0 && errno != EINTR) return false;
        }
        return false;
    }

    bool Admit(const std::string& ip) {
        std::lock_guard lock(mutex_);
        int& open = open_[ip];
        if (open >= options_.connectionsPerAddress) {
            if (open == 0) open_.erase(ip);
            return false;
        }
        ++open;
        return true;
    }
    void Release(const std::string& ip) {
        std::lock_guard lock(mutex_);
        auto it = open_.find(ip);
        if (it != open_.end() && --it->second <= 0) open_.erase(it);
    }

    CloudServerOptions options_;
    std::mutex mutex_;
    std::map<std::string, int> open_;
};

CloudServer::CloudServer(CloudService& service, CloudServerOptions options)
    : server_(std::make_unique<GuardedHttpServer>(options)) {
    server_->set_payload_max_length(cloud::kMaxRecordBytes + 1024);
    server_->set_read_timeout(options.readSeconds, 0);
    server_->set_write_timeout(options.readSeconds, 0);
    server_->set_keep_alive_timeout(options.keepAliveSeconds);
    auto answer = [&service](const httplib::Request& req, httplib::Response& res, std::string body) {
        CloudRequest request;
        request.method = req.method;
        request.path = req.path;
        request.body = std::move(body);
        request.client = req.remote_addr;
        const std::string auth = req.get_header_value("Authorization");
        if (auth.size() <= kBearer.size() + cloud::kTokenLength && auth.compare(0, kBearer.size(), kBearer) == 0)
            request.token = auth.substr(kBearer.size());
        const CloudResponse answered = service.Handle(request);
        res.status = answered.status;
        if (answered.retryAfterSeconds > 0) res.set_header("Retry-After", std::to_string(answered.retryAfterSeconds));
        res.set_content(answered.body, "application/json");
    };
    // Only the service's own methods get as far as a body; any other is answered unread and
    // the connection closed, so no body of another method is ever held.
    server_->set_pre_routing_handler([answer](const httplib::Request& req, httplib::Response& res) {
        const bool ours = req.method == "GET" || req.method == "POST" || req.method == "PUT";
        // A body announced larger than the biggest record is refused before a byte of it is read.
        const std::string length = req.get_header_value("Content-Length");
        const bool tooLarge = !length.empty() && (length.size() > 12 ||
                                                  std::strtoull(length.c_str(), nullptr, 10) > cloud::kMaxRecordBytes);
        if (ours && !tooLarge) return httplib::Server::HandlerResponse::Unhandled;
        if (tooLarge) {
            const CloudResponse refused = CloudService::TooLarge();
            res.status = refused.status;
            res.set_content(refused.body, "application/json");
        } else {
            answer(req, res, {});
        }
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    });
    server_->Get(".*", [answer](const httplib::Request& req, httplib::Response& res) { answer(req, res, {}); });
    // Bodies are taken as they stream in and refused at the first byte past the cap.
    auto withBody = [answer](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
        std::string body;
        bool tooLarge = false;
        const bool whole = read([&](const char* data, size_t length) {
            if (length > cloud::kMaxRecordBytes - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (!whole) {
            const CloudResponse refused =
                tooLarge || res.status == 413 ? CloudService::TooLarge() : CloudService::BadRequest();
            res.status = refused.status;
            res.set_content(refused.body, "application/json");
            res.set_header("Connection", "close");
            return;
        }
        answer(req, res, std::move(body));
    };
    server_->Post(".*", withBody);
    server_->Put(".*", withBody);
}

CloudServer::~CloudServer() { Stop(); }

int CloudServer::Bind(const std::string& host, int port) {
    if (port == 0) return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

bool CloudServer::Listen() { return server_->listen_after_bind(); }

void CloudServer::Start() {
    ended_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        ended_ = true;
    });
    // Once running, Stop() is sure to end the loop.
    while (!server_->is_running() && !ended_) std::this_thread::yield();
}

void CloudServer::Stop() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}
