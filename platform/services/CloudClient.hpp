#pragma once
// The game's side of the cloud service: requests go to cloudd over HTTP when a cloud address
// is set, otherwise to the same service core running in-process on the data folder. Either
// way a request runs on a worker thread; the game polls its call once per frame and reads
// the answer on the main thread.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/HttpGet.hpp"
#include "platform/services/cloud/CloudService.hpp"

// One request, in flight or answered. Destroying it waits for its worker (an HTTP transfer
// is aborted first).
class CloudCall {
public:
    ~CloudCall();
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // After isDone(): the HTTP status, 0 when the service was not reached.
    int status() const;
    std::string body() const;
    bool ok() const { return isDone() && status() >= 200 && status() < 300; }
    // The service's error code ("InvalidCredential", ...), "NetworkError" when it was not reached.
    std::string errorCode() const;
    // The service's fixed text for it.
    std::string message() const;

    // Blocks until every call of the process has been answered, or `limit` has passed.
    static bool WaitForAllDone(std::chrono::milliseconds limit);

private:
    friend class CloudClient;
    CloudCall();
    void Finish(int status, std::string body);
    std::atomic<bool> done_{false};
    std::atomic<bool> abort_{false};
    mutable std::mutex mutex_;
    int status_ = 0;
    std::string body_;
    std::thread worker_;
};

class CloudClient {
public:
    // In-process, on a SQLite file (in memory for an empty path).
    CloudClient(const std::filesystem::path& databaseFile, CloudServiceOptions options);
    // Over HTTP to cloudd at baseUrl ("http://127.0.0.1:8470").
    CloudClient(std::string baseUrl, HttpTimeouts timeouts);
    ~CloudClient();

    bool remote() const { return !baseUrl_.empty(); }
    // False when the in-process database could not be opened; every call then answers 503.
    bool available() const { return remote() || service_ != nullptr; }

    std::shared_ptr<CloudCall> Send(CloudRequest request);

private:
    std::string baseUrl_;
    HttpTimeouts timeouts_;
    std::shared_ptr<CloudService> service_;
};
