#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

// Limits of one transfer, in whole seconds. Both must be positive: a zero would
// mean "no limit" to the transfer library, and a stalled server would then hold
// the request forever.
struct HttpTimeouts {
    long connectSeconds = 5;  // name resolution plus TCP (and TLS) connect
    long totalSeconds = 10;   // the whole transfer, connect included
};

// An asynchronous HTTP(S) GET for small text files (version strings, probe pages).
//
// Start() is called on the main thread; the transfer then runs on a worker thread
// and the main thread polls isDone() / bytesDownloaded() once per frame. When
// isDone() turns true, text(), failed(), status() and error() hold the final result
// and never change again.
//
// Semantics:
//  - Only the http and https schemes are accepted, on the first request and on
//    redirects (which are followed, up to a few hops).
//  - failed() is true for a connection error, a time-out, a cancelled transfer, a
//    body larger than the size cap, or an HTTP status >= 400.
//  - text() holds the body bytes that were received, exactly (no trimming), even
//    when the request failed: an error page's body, or the part of a body that
//    arrived before a time-out or the size cap. Check failed() before trusting it.
//    Once done, bytesDownloaded() == text().size().
//  - One object runs one request: calling Start() a second time throws
//    std::logic_error. Create a new HttpGet to fetch again.
//  - Destroying the object while the transfer runs aborts it (within about a
//    second, the transfer library's progress tick) and joins the worker.
class HttpGet {
public:
    static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{1} << 20;  // 1 MiB

    explicit HttpGet(std::size_t maxBodyBytes = kDefaultMaxBodyBytes);
    ~HttpGet();

    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;
    HttpGet(HttpGet&&) = delete;
    HttpGet& operator=(HttpGet&&) = delete;

    // Begins the request. Throws std::logic_error if this object was started
    // before, std::invalid_argument if a time-out is not positive. A request that
    // cannot even be set up ends at once as done and failed.
    void Start(const std::string& url, HttpTimeouts t = {});

    bool isStarted() const { return started_; }
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // Body bytes received so far; grows while the body arrives.
    std::size_t bytesDownloaded() const { return bytes_.load(std::memory_order_acquire); }

    // Final results; empty / false / 0 until isDone().
    std::string text() const;
    bool failed() const;
    long status() const;  // last HTTP status seen, 0 when no response arrived
    std::string error() const;  // empty unless failed()

    // Blocks until every request of the process has finished, or `limit` has
    // passed. Tests use it to let the network catch up between fixed frames.
    static bool WaitForAllDone(std::chrono::milliseconds limit);
    static int inFlight();

    // Blocks until the transfer is done or `limit` has passed; returns isDone().
    // For code off the frame loop (tools, tests); the game itself polls.
    bool waitUntilDone(std::chrono::milliseconds limit) const;

    std::size_t maxBodyBytes() const { return maxBodyBytes_; }

private:
    struct Result {
        std::string body;
        long status = 0;
        bool failed = false;
        std::string error;
    };

    void run(std::string url, HttpTimeouts t);
    void finish(Result r);

    // Callbacks of the transfer library, run on the worker thread.
    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, long long dlTotal, long long dlNow, long long ulTotal,
                          long long ulNow);

    const std::size_t maxBodyBytes_;
    bool started_ = false;  // main thread only

    std::atomic<bool> done_{false};
    std::atomic<bool> abort_{false};
    std::atomic<std::size_t> bytes_{0};

    // Worker-only while the transfer runs.
    std::string buffer_;
    bool oversize_ = false;

    mutable std::mutex mutex_;
    mutable std::condition_variable doneCv_;
    Result result_;  // guarded by mutex_, written once by finish()

    std::thread worker_;
};
