/*
 * Runs one GET on a worker thread and publishes its outcome to the polling thread. Start checks
 * its arguments, counts the request as in flight and launches run, which sets up a libcurl handle,
 * performs the transfer and passes a Result to finish. While the transfer runs, the body gathers
 * in a buffer that only the worker touches, and the other side sees just an atomic byte count.
 * finish stores the result under the lock, sets the done flag and then lowers the process-wide
 * count behind WaitForAllDone.
 */
#include "platform/services/HttpGet.hpp"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// curl_global_init is not thread-safe and must run once per process before any
// other libcurl call. The matching cleanup is left to process exit: another
// transfer may start at any time until then.
void ensureCurlInitialised() {
    // The result is kept, so if initialisation failed once, each later Start throws as well
    // without trying again.
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        throw std::runtime_error(std::string("libcurl initialisation failed: ") +
                                 curl_easy_strerror(code));
    }
}

// Frees the handle on each way out of run, the early returns included.
struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

constexpr long kMaxRedirects = 5;
constexpr const char* kAllowedSchemes = "http,https";

// Restricts both the first request and redirect targets to http and https.
bool restrictSchemes(CURL* h) {
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85.0 added the string form
    return curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kAllowedSchemes) == CURLE_OK &&
           curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedSchemes) == CURLE_OK;
#else
    const long mask = CURLPROTO_HTTP | CURLPROTO_HTTPS;
    return curl_easy_setopt(h, CURLOPT_PROTOCOLS, mask) == CURLE_OK &&
           curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS, mask) == CURLE_OK;
#endif
}

}  // namespace

HttpGet::HttpGet(std::size_t maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {}

HttpGet::~HttpGet() {
    // Must come before the join: onProgress reads this flag, and without it the join could last
    // until the total time-out.
    abort_.store(true, std::memory_order_release);
    if (worker_.joinable()) {
        worker_.join();
    }
}

namespace {
std::mutex g_flightMutex;
std::condition_variable g_flightCv;
// Requests started and not yet finished, over all objects; guarded by g_flightMutex, which is
// separate from each object's own mutex_.
int g_inFlight = 0;
}  // namespace

void HttpGet::Start(const std::string& url, HttpTimeouts t) {
    // These checks throw before the count is raised, so a refused request leaves nothing for
    // WaitForAllDone to wait on.
    if (started_) {
        throw std::logic_error("HttpGet::Start called twice; use a new HttpGet per request");
    }
    if (t.connectSeconds <= 0 || t.totalSeconds <= 0) {
        throw std::invalid_argument("HttpGet time-outs must be positive");
    }
    ensureCurlInitialised();
    {
        // Counted before the thread exists. If the worker were counted later, a quick one could
        // lower the count first and WaitForAllDone could see a wrong value.
        std::lock_guard lock(g_flightMutex);
        ++g_inFlight;
    }
    // The thread gets its own copies of url and t, so the caller's string may go away at once.
    worker_ = std::thread(&HttpGet::run, this, url, t);
    started_ = true;
}

std::string HttpGet::text() const {
    std::lock_guard lock(mutex_);
    return result_.body;
}

bool HttpGet::failed() const {
    std::lock_guard lock(mutex_);
    return result_.failed;
}

long HttpGet::status() const {
    std::lock_guard lock(mutex_);
    return result_.status;
}

std::string HttpGet::error() const {
    std::lock_guard lock(mutex_);
    return result_.error;
}

bool HttpGet::waitUntilDone(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting and after each wake-up, so a finished request returns
    // at once and a spurious wake-up does not end the wait. A request that was never started waits
    // out the limit and gives false.
    return doneCv_.wait_for(lock, limit, [this] { return isDone(); });
}


bool HttpGet::WaitForAllDone(std::chrono::milliseconds limit) {
    std::unique_lock lock(g_flightMutex);
    return g_flightCv.wait_for(lock, limit, [] { return g_inFlight == 0; });
}

int HttpGet::inFlight() {
    std::lock_guard lock(g_flightMutex);
    return g_inFlight;
}

// The order matters: the result is stored before done_ is set, and the count falls last, so after
// WaitForAllDone succeeds the requests it waited for can be read.
void HttpGet::finish(Result r) {
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(r);
        // Published under the lock so that waitUntilDone cannot miss the change.
        done_.store(true, std::memory_order_release);
    }
    doneCv_.notify_all();
    {
        // Taken after mutex_ has been released, so the two locks are never held together here.
        std::lock_guard lock(g_flightMutex);
        --g_inFlight;
    }
    g_flightCv.notify_all();
}

std::size_t HttpGet::onWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto* get = static_cast<HttpGet*>(self);
    const std::size_t n = size * count;
    // The buffer never exceeds the cap, so the subtraction cannot wrap. With the default cap of
    // 1048576 and 1048000 bytes held, 576 more are accepted and 577 are refused whole.
    if (n > get->maxBodyBytes_ - get->buffer_.size()) {
        get->oversize_ = true;
        return 0;  // anything other than n makes libcurl stop with CURLE_WRITE_ERROR
    }
    get->buffer_.append(data, n);
    // The polling thread may not touch buffer_ while the worker appends to it, so it reads the
    // size from this atomic.
    get->bytes_.store(get->buffer_.size(), std::memory_order_release);
    return n;
}

int HttpGet::onProgress(void* self, long long, long long, long long, long long) {
    // Non-zero aborts the transfer with CURLE_ABORTED_BY_CALLBACK. libcurl calls
    // this at least once a second even while the connection is idle.
    return static_cast<HttpGet*>(self)->abort_.load(std::memory_order_acquire) ? 1 : 0;
}

// Each path ends in finish, also when set-up fails; otherwise isDone() would stay false and the
// count would never fall.
void HttpGet::run(std::string url, HttpTimeouts t) {
    Result r;
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        r.failed = true;
        r.error = "could not create a transfer handle";
        finish(std::move(r));
        return;
    }
    CURL* h = handle.get();

    char errorBuffer[CURL_ERROR_SIZE] = {};
    const curl_off_t maxFileSize = static_cast<curl_off_t>(maxBodyBytes_);
    // The chain stops at the first option libcurl refuses, and no transfer starts then. This way a
    // request never runs without its scheme limits, time-outs or size cap.
    const bool configured =
        restrictSchemes(h) &&
        curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, t.connectSeconds) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_TIMEOUT, t.totalSeconds) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
        // Refuses early when the server announces a larger body; onWrite enforces
        // the cap for bodies without a length.
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, maxFileSize) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpGet::onWrite) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_WRITEDATA, this) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &HttpGet::onProgress) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this) == CURLE_OK;
    if (!configured) {
        r.failed = true;
        r.error = "could not configure the transfer";
        finish(std::move(r));
        return;
    }

    const CURLcode code = curl_easy_perform(h);

    long httpStatus = 0;
    // Read even after a failure: a time-out in the middle of a body can leave status 200 together
    // with failed true.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &httpStatus);
    r.status = httpStatus;
    r.body = std::move(buffer_);
    // A moved-from string has no specified content, so it is emptied explicitly.
    buffer_.clear();
    bytes_.store(r.body.size(), std::memory_order_release);

    // Tested before the general error branch: a stop by onWrite comes back as a plain write error,
    // and only oversize_ tells that the cap was the cause.
    if (oversize_ || code == CURLE_FILESIZE_EXCEEDED) {
        r.failed = true;
        r.error = "response body exceeds " + std::to_string(maxBodyBytes_) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        r.failed = true;
        r.error = "transfer cancelled";
    } else if (code != CURLE_OK) {
        r.failed = true;
        // libcurl may leave the buffer empty; the general text for the code is used then.
        r.error = errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code);
    } else if (httpStatus >= 400) {
        r.failed = true;
        // libcurl reports a completed 404 as success, so the status is judged here; the error
        // page's body stays in r.body.
        r.error = "HTTP status " + std::to_string(httpStatus);
    }
    finish(std::move(r));
}
