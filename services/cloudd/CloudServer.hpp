#pragma once
// cloudd's HTTP front: every request goes, as it came, to the cloud service core, and its
// answer goes back. It faces the internet, so each connection is held to account: a body is
// capped while it streams in (chunked ones too) and never held past the biggest record, each
// request must arrive whole within a deadline however slowly its bytes trickle, and one client
// address keeps only a few connections open at once.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

class CloudService;
class GuardedHttpServer;

struct CloudServerOptions {
    // Connections served at once, and of them from one client address.
    int threads = 64;
    int connectionsPerAddress = 8;
    // A request's head and body must have arrived, and its answer gone, within this time.
    int requestSeconds = 10;
    // The longest pause within a request, and between requests on one connection.
    int readSeconds = 5;
    int keepAliveSeconds = 5;
};

class CloudServer {
public:
    explicit CloudServer(CloudService& service, CloudServerOptions options = {});
    ~CloudServer();
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    // Binds host:port (0: any free port); the port bound, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); on this thread, or on a thread of its own.
    bool Listen();
    void Start();
    void Stop();

private:
    std::unique_ptr<GuardedHttpServer> server_;
    std::thread thread_;
    std::atomic<bool> ended_{false};
};
