#pragma once
// The sign-in and player-record service. `cloudd` serves it over HTTP; a game with no cloud
// address runs it in-process on its data folder. Both hand it the same requests:
//
//   POST /v1/accounts        {"email", "password"}  -> 201 {"accountId", "email", "token"}
//   POST /v1/sessions        {"email", "password"}  -> 200 {"accountId", "email", "token"}
//   GET  /v1/records/<id>    (token)                -> 200 the record | 404 NoRecord
//   PUT  /v1/records/<id>    (token) the record     -> 200 {"ok": true}
//
// A refusal answers {"error": <code>, "message": <fixed text>}. Passwords are kept only as
// Argon2id hashes and tokens only as their hashes. A record is read and written only with a
// token of its own account; a write that has less time played than the stored record is
// refused, so a device that fell behind never replaces the progress of another. After a few
// failed sign-ins of one account every further attempt from an address that has failed must
// wait, twice as long each time; an address that fails at many accounts waits the same way.
// Password hashes run a few at a time, and sign-ups of one address are counted.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/services/cloud/CloudStore.hpp"

struct CloudRequest {
    std::string method;  // "GET", "POST", "PUT"
    std::string path;
    std::string token;   // the bearer token, empty when none was sent
    std::string body;
    std::string client = {};  // the caller's address; empty for the game's own in-process calls
};

struct CloudResponse {
    int status = 200;
    std::string body;
    int64_t retryAfterSeconds = 0;  // with 429
};

struct CloudServiceOptions {
    // Seconds on a clock that does not go back; the wall clock when empty.
    std::function<int64_t()> clock;
    // Argon2id cost; 0 takes libsodium's interactive limits.
    unsigned long long hashOpsLimit = 0;
    size_t hashMemLimit = 0;
    // Failed sign-ins of one account, and of one client address, before attempts are slowed,
    // and the longest wait.
    int32_t freeFailures = 5;
    int32_t freeAddressFailures = 20;
    int64_t maxRetryDelaySeconds = 15 * 60;
    int64_t sessionSeconds = 30 * 24 * 3600;
    // Whether a record's JSON text is a whole player record; the game's own record checks
    // (this layer knows no game). Unset: any JSON object is taken.
    std::function<bool(std::string_view record)> recordCheck;
    // Counts untouched this long are forgotten.
    int64_t countsKeptSeconds = 24 * 3600;
    // New accounts one client address may create in one window.
    int32_t signUpsPerWindow = 10;
    int64_t signUpWindowSeconds = 3600;
    // Password hashes that run at once, and that may wait for a turn (beyond: 503).
    int32_t hashesAtOnce = 2;
    int32_t hashesWaiting = 16;
};

class CloudService {
public:
    explicit CloudService(std::unique_ptr<CloudStore> store, CloudServiceOptions options = {});
    ~CloudService();

    // Thread-safe; never throws (a store failure answers 503).
    CloudResponse Handle(const CloudRequest& request);

    // The refusals of a body too large to take, or cut off: for a front that refuses it
    // before the service sees it.
    static CloudResponse TooLarge();
    static CloudResponse BadRequest();

    // Libsodium's smallest Argon2id cost, for tests that create many accounts.
    static CloudServiceOptions CheapHashing(CloudServiceOptions options = {});

private:
    class HashQueue;
    CloudResponse CreateAccount(const std::string& body, const std::string& client);
    CloudResponse SignIn(const std::string& body, const std::string& client);
    // The hash a sign-in of an address with no account is checked against, made once.
    const std::string& StandInHash();
    CloudResponse ReadRecord(const std::string& accountId, const std::string& token);
    CloudResponse WriteRecord(const std::string& accountId, const std::string& token, const std::string& body);
    // The account of a live session, or an answer that refuses the request.
    bool Authorise(const std::string& accountId, const std::string& token, CloudResponse& refusal);
    CloudResponse NewSession(const CloudAccount& account, int status);
    int64_t Now() const;

    std::unique_ptr<CloudStore> store_;
    CloudServiceOptions options_;
    std::unique_ptr<HashQueue> hashes_;
    std::once_flag standInOnce_;
    std::string standInHash_;
    std::atomic<int64_t> nextSweepAt_{0};
};

namespace cloud {
// The error of a refusal ("InvalidCredential", ...), empty for a success or a body that is not one.
std::string ErrorCodeOf(const std::string& body);
}  // namespace cloud
