#pragma once
// cloudd's HTTP front: every request goes, as it came, to the cloud service core, and its
// answer goes back. Bodies larger than the biggest record are refused before they are read
// whole.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

class CloudService;
namespace httplib {
class Server;
}

class CloudServer {
public:
    explicit CloudServer(CloudService& service);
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
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> ended_{false};
};
