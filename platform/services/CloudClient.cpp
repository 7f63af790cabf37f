/*
 * Sends each request on a worker thread and hands back a CloudCall that the caller polls. Send
 * picks the source of the answer: an HTTP exchange when there is a base URL, else the service core
 * in this process, else a fixed 503. The worker ends in Finish, which stores the answer, raises
 * the done flag and then takes the call off the process-wide count that WaitForAllDone watches.
 * Status 0 stands for no usable answer, and errorCode and message supply their own texts for it.
 */
#include "platform/services/CloudClient.hpp"

#include <curl/curl.h>

#include <condition_variable>
#include <nlohmann/json.hpp>

#include "platform/services/cloud/CloudRules.hpp"
#include "platform/services/cloud/SqliteCloudStore.hpp"

namespace {
std::mutex g_flightMutex;
std::condition_variable g_flightCv;
// Calls constructed but not yet finished, in the whole process; read and changed only under
// g_flightMutex.
int g_inFlight = 0;

void FlightChange(int by) {
    {
        std::lock_guard lock(g_flightMutex);
        g_inFlight += by;
    }
    // Notified after the lock is released, so a woken waiter does not block on it at once. Waiters
    // test the count themselves, so a wake-up at a count above zero does no harm.
    g_flightCv.notify_all();
}

// Our own texts for answers that did not come from the service.
const char* kNetworkMessage = "The sign-in service cannot be reached.";

// Larger than any answer of the service: a record and its envelope.
constexpr size_t kMaxAnswerBytes = cloud::kMaxRecordBytes + 4096;

struct Transfer {
    std::string body;
    bool oversize = false;
    const std::atomic<bool>* abort = nullptr;
};

size_t OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    // The body never grows past the cap, so the subtraction cannot wrap, while adding n to the
    // size could. With 100 bytes of room left, a chunk of 100 is taken and one of 101 is refused.
    if (n > kMaxAnswerBytes - t->body.size()) {
        t->oversize = true;
        // n is above zero here, so 0 is a short count, which makes libcurl end the transfer with
        // an error.
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// A non-zero result makes libcurl give up the transfer; this is how the flag set in ~CloudCall
// reaches a worker that is still waiting on the network.
int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(self)->abort->load(std::memory_order_acquire) ? 1 : 0;
}

// One HTTP exchange; status 0 when no answer came.
std::pair<int, std::string> Exchange(const std::string& url, const CloudRequest& request, HttpTimeouts t,
                                     const std::atomic<bool>& abort) {
    // A local static is initialised once even when several workers arrive together, and its result
    // is kept, so after a failure each later exchange ends here with status 0.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) return {0, {}};
    CURL* h = curl_easy_init();
    if (!h) return {0, {}};
    Transfer transfer;
    transfer.abort = &abort;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Accept: application/json");
    std::string auth;
    if (!request.token.empty()) {
        auth = "Authorization: Bearer " + request.token;
        headers = curl_slist_append(headers, auth.c_str());
    }
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(h, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // A redirect is not followed: a 302 comes back as the answer itself, and ok() is false for it.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Transfers run on worker threads, where libcurl's signal-based time-outs must not be used.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, t.connectSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, t.totalSeconds);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method != "GET") {
        // libcurl keeps this pointer without copying the bytes, so request must stay alive and
        // unchanged until the transfer has ended.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    // libcurl skips the progress callback by default; without this line an abort would go
    // unnoticed.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(h);
    // A transfer that broke off counts as no answer even if a status line had arrived, so a
    // cut-off body never passes for a 200.
    if (code != CURLE_OK || transfer.oversize) return {0, {}};
    return {static_cast<int>(status), std::move(transfer.body)};
}
}  // namespace

// ---------------------------------------------------------------- calls

CloudCall::CloudCall() { FlightChange(+1); }

CloudCall::~CloudCall() {
    // The flag must be set before the join, or the join would wait for the transfer to run its
    // full course.
    abort_.store(true, std::memory_order_release);
    if (worker_.joinable()) worker_.join();
}

void CloudCall::Finish(int status, std::string body) {
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        // Set after the answer is stored, so whoever sees isDone() also finds the final status and
        // body.
        done_.store(true, std::memory_order_release);
    }
    // Counted off only after done_ is set: once WaitForAllDone returns true, the calls it waited
    // for report isDone().
    FlightChange(-1);
}

int CloudCall::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string CloudCall::body() const {
    std::lock_guard lock(mutex_);
    return body_;
}

std::string CloudCall::errorCode() const {
    if (!isDone()) return {};
    if (status() == 0) return "NetworkError";
    if (ok()) return {};
    std::string code = cloud::ErrorCodeOf(body());
    // An error status whose body yields no code, such as a proxy's HTML page with a 502, still
    // gets a non-empty code.
    return code.empty() ? "ServiceError" : code;
}

std::string CloudCall::message() const {
    if (!isDone() || ok()) return {};
    if (status() == 0) return kNetworkMessage;
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // falls through to the fixed text.
    nlohmann::json j = nlohmann::json::parse(body(), nullptr, false);
    if (j.is_object())
        if (auto m = j.find("message"); m != j.end() && m->is_string()) return m->get<std::string>();
    return "The service gave an answer the game does not understand.";
}

bool CloudCall::WaitForAllDone(std::chrono::milliseconds limit) {
    std::unique_lock lock(g_flightMutex);
    return g_flightCv.wait_for(lock, limit, [] { return g_inFlight == 0; });
}

// ---------------------------------------------------------------- client

CloudClient::CloudClient(const std::filesystem::path& databaseFile, CloudServiceOptions options) {
    try {
        service_ = std::make_shared<CloudService>(std::make_unique<SqliteCloudStore>(databaseFile), std::move(options));
    } catch (const std::exception&) {
        // The failure is kept as a null service_, which available() reports and Send turns into a
        // 503.
        service_.reset();
    }
}

CloudClient::CloudClient(std::string baseUrl, HttpTimeouts timeouts)
    : baseUrl_(std::move(baseUrl)), timeouts_(timeouts) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

CloudClient::~CloudClient() = default;

std::shared_ptr<CloudCall> CloudClient::Send(CloudRequest request) {
    // The constructor is private, so make_shared cannot call it.
    std::shared_ptr<CloudCall> call(new CloudCall());
    CloudCall* c = call.get();
    if (remote()) {
        // The worker gets a bare pointer: a shared one could make the worker the last owner, and
        // the destructor would then join its own thread. Captures are initialised in order, so
        // request.path is read before request is moved.
        c->worker_ = std::thread([c, url = baseUrl_ + request.path, request = std::move(request), t = timeouts_] {
            auto [status, body] = Exchange(url, request, t, c->abort_);
            c->Finish(status, std::move(body));
        });
    } else if (service_) {
        // The worker shares ownership of the service, so the client may be destroyed while a call
        // is running. Nothing here reads abort_, so destroying the call waits until Handle
        // returns.
        c->worker_ = std::thread([c, service = service_, request = std::move(request)] {
            CloudResponse answer = service->Handle(request);
            c->Finish(answer.status, std::move(answer.body));
        });
    } else {
        // Answered before Send returns and without a worker, so the destructor has nothing to
        // join.
        c->Finish(503, R"({"error":"ServiceUnavailable","message":"The service cannot answer right now."})");
    }
    return call;
}
