#include "platform/services/cloud/CloudService.hpp"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/services/cloud/CloudRules.hpp"

using nlohmann::json;

namespace {
struct Refusal {
    int status;
    const char* code;
    const char* message;
};
// Fixed texts only: no answer ever repeats what a caller sent.
constexpr Refusal kInvalidEmail{400, "InvalidEmail", "The e-mail address is not valid."};
constexpr Refusal kWeakPassword{400, "WeakPassword", "The password must be 6 to 128 characters long."};
constexpr Refusal kEmailInUse{409, "EmailAlreadyInUse", "An account with this e-mail address exists already."};
// No such account and a wrong password answer alike, so sign-in confirms no one's address.
constexpr Refusal kSignInFailed{401, "InvalidCredential", "The e-mail address or the password is wrong."};
constexpr Refusal kTooMany{429, "TooManyRequests", "Too many failed sign-ins. Please wait before trying again."};
constexpr Refusal kTooManySignUps{429, "TooManyRequests", "Too many new accounts from here. Please wait before trying again."};
constexpr Refusal kInvalidToken{401, "InvalidToken", "The session is not valid. Please sign in again."};
constexpr Refusal kForbidden{403, "Forbidden", "This record belongs to another account."};
constexpr Refusal kNoRecord{404, "NoRecord", "There is no record for this account yet."};
constexpr Refusal kTooLarge{413, "TooLarge", "The request is too large."};
constexpr Refusal kBadRequest{400, "BadRequest", "The request is not understood."};
constexpr Refusal kNotARecord{400, "NotARecord", "The record is not a JSON object."};
constexpr Refusal kInvalidRecord{400, "InvalidRecord", "The record is not a whole player record."};
constexpr Refusal kLessTimePlayed{409, "LessTimePlayed", "The stored record has more time played."};
constexpr Refusal kNotFound{404, "NotFound", "There is nothing at this address."};
constexpr Refusal kMethod{405, "MethodNotAllowed", "This address does not take that request."};
constexpr Refusal kUnavailable{503, "ServiceUnavailable", "The service cannot answer right now."};

CloudResponse Refuse(const Refusal& r, int64_t retryAfterSeconds = 0) {
    return CloudResponse{r.status, json{{"error", r.code}, {"message", r.message}}.dump(), retryAfterSeconds};
}

// Seconds a subject with `c` must still wait: none for its first `free` counts, then 1 s after
// the last one, twice as long with each further one, at most `longest`.
int64_t WaitOf(const ThrottleCount& c, int32_t free, int64_t longest, int64_t now) {
    if (c.count < free) return 0;
    const int32_t over = std::min<int32_t>(c.count - free, 30);
    const int64_t wait = std::min<int64_t>(int64_t{1} << over, longest);
    return std::max<int64_t>(0, c.lastAt + wait - now);
}

// The throttle's subjects: a client address and an account are counted apart.
std::string AddressSubject(const std::string& client) { return "address " + client; }
std::string AccountSubject(const std::string& email) { return "account " + email; }
std::string SignUpSubject(const std::string& client) { return "sign-ups " + client; }

std::string Hex(const unsigned char* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string RandomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), bytes);
    return Hex(reinterpret_cast<const unsigned char*>(raw.data()), bytes);
}

std::string TokenHash(const std::string& token) {
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
    return Hex(out, sizeof out);
}

// {"email", "password"} from a body, or false.
bool ReadCredentials(const std::string& body, std::string& email, std::string& password) {
    json j = json::parse(body, nullptr, false);
    if (!j.is_object()) return false;
    auto e = j.find("email");
    auto p = j.find("password");
    if (e == j.end() || p == j.end() || !e->is_string() || !p->is_string()) return false;
    email = cloud::NormaliseEmail(e->get<std::string>());
    password = p->get<std::string>();
    return true;
}
}  // namespace

namespace cloud {
std::string ErrorCodeOf(const std::string& body) {
    json j = json::parse(body, nullptr, false);
    if (!j.is_object()) return {};
    auto e = j.find("error");
    return e != j.end() && e->is_string() ? e->get<std::string>() : std::string();
}
}  // namespace cloud

// An Argon2id hash takes tens of megabytes while it runs: a few run at once, a few more wait
// their turn, and the rest are turned away at once instead of exhausting the memory.
class CloudService::HashQueue {
public:
    HashQueue(int32_t running, int32_t waiting) : maxRunning_(std::max(1, running)), maxWaiting_(waiting) {}

    class Turn {
    public:
        explicit Turn(HashQueue* queue) : queue_(queue) {}
        Turn(Turn&& other) noexcept : queue_(std::exchange(other.queue_, nullptr)) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() {
            if (queue_) queue_->Leave();
        }
        explicit operator bool() const { return queue_ != nullptr; }

    private:
        HashQueue* queue_;
    };

    // A turn to hash, once one is free; an empty one when too many wait already.
    Turn Enter() {
        std::unique_lock lock(mutex_);
        if (running_ >= maxRunning_) {
            if (waiting_ >= maxWaiting_) return Turn(nullptr);
            ++waiting_;
            free_.wait(lock, [this] { return running_ < maxRunning_; });
            --waiting_;
        }
        ++running_;
        return Turn(this);
    }

private:
    void Leave() {
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        free_.notify_one();
    }
    std::mutex mutex_;
    std::condition_variable free_;
    const int32_t maxRunning_, maxWaiting_;
    int32_t running_ = 0, waiting_ = 0;
};

CloudService::CloudService(std::unique_ptr<CloudStore> store, CloudServiceOptions options)
    : store_(std::move(store)),
      options_(std::move(options)),
      hashes_(std::make_unique<HashQueue>(options_.hashesAtOnce, options_.hashesWaiting)) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    if (options_.hashOpsLimit == 0) options_.hashOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    if (options_.hashMemLimit == 0) options_.hashMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
}

CloudService::~CloudService() = default;

CloudResponse CloudService::TooLarge() { return Refuse(kTooLarge); }
CloudResponse CloudService::BadRequest() { return Refuse(kBadRequest); }

CloudServiceOptions CloudService::CheapHashing(CloudServiceOptions options) {
    options.hashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
    options.hashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
    return options;
}

int64_t CloudService::Now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

CloudResponse CloudService::Handle(const CloudRequest& request) {
    try {
        constexpr std::string_view kRecords = "/v1/records/";
        if (request.path == "/v1/accounts" || request.path == "/v1/sessions") {
            if (request.method != "POST") return Refuse(kMethod);
            if (request.body.size() > cloud::kMaxCredentialBodyBytes) return Refuse(kTooLarge);
            if (!cloud::NestsAtMost(request.body, cloud::kMaxJsonDepth)) return Refuse(kBadRequest);
            return request.path == "/v1/accounts" ? CreateAccount(request.body, request.client)
                                                  : SignIn(request.body, request.client);
        }
        if (request.path.compare(0, kRecords.size(), kRecords) == 0) {
            const std::string id = request.path.substr(kRecords.size());
            if (id.size() > cloud::kAccountIdLength || !cloud::IsAccountId(id)) return Refuse(kNotFound);
            if (request.body.size() > cloud::kMaxRecordBytes) return Refuse(kTooLarge);
            if (!cloud::NestsAtMost(request.body, cloud::kMaxJsonDepth)) return Refuse(kNotARecord);
            if (request.method == "GET") return ReadRecord(id, request.token);
            if (request.method == "PUT") return WriteRecord(id, request.token, request.body);
            return Refuse(kMethod);
        }
        return Refuse(kNotFound);
    } catch (const std::exception&) {
        // A store that failed: nothing was half-done that the caller should trust.
        return Refuse(kUnavailable);
    }
}

CloudResponse CloudService::NewSession(const CloudAccount& account, int status) {
    const std::string token = RandomHex(cloud::kTokenLength / 2);
    const int64_t now = Now();
    // Expired sessions and old counts go once a minute, as new sessions come.
    int64_t due = nextSweepAt_.load();
    if (now >= due && nextSweepAt_.compare_exchange_strong(due, now + 60))
        store_->DeleteExpired(now, now - options_.countsKeptSeconds);
    store_->AddSession(TokenHash(token), account.id, now + options_.sessionSeconds);
    return CloudResponse{status, json{{"accountId", account.id}, {"email", account.email}, {"token", token}}.dump(), 0};
}

CloudResponse CloudService::CreateAccount(const std::string& body, const std::string& client) {
    std::string email, password;
    if (!ReadCredentials(body, email, password)) return Refuse(kBadRequest);
    if (!cloud::IsValidEmail(email)) return Refuse(kInvalidEmail);
    if (!cloud::IsAcceptablePassword(password)) return Refuse(kWeakPassword);
    // Sign-ups of one address are counted in windows of a fixed length, before anything is hashed.
    // The game's own in-process calls have no address and serve one player: they are not counted.
    const int64_t now = Now();
    int64_t wait = 0;
    if (!client.empty()) store_->ChangeCounts({SignUpSubject(client)}, [&](std::vector<ThrottleCount>& c) {
        ThrottleCount& window = c[0];
        if (now >= window.lastAt + options_.signUpWindowSeconds) window = ThrottleCount{0, now};
        if (window.count >= options_.signUpsPerWindow) {
            wait = window.lastAt + options_.signUpWindowSeconds - now;
            return;
        }
        ++window.count;
    });
    if (wait > 0) return Refuse(kTooManySignUps, wait);
    if (store_->AccountByEmail(email)) return Refuse(kEmailInUse);
    char hash[crypto_pwhash_STRBYTES];
    {
        HashQueue::Turn turn = hashes_->Enter();
        if (!turn) return Refuse(kUnavailable, 1);
        if (crypto_pwhash_str(hash, password.data(), password.size(), options_.hashOpsLimit, options_.hashMemLimit) !=
            0)
            return Refuse(kUnavailable);
    }
    sodium_memzero(password.data(), password.size());
    CloudAccount account{RandomHex(cloud::kAccountIdLength / 2), email, hash};
    // Two creations of one address at once: the database's unique e-mail decides.
    if (!store_->AddAccount(account)) return Refuse(kEmailInUse);
    return NewSession(account, 201);
}

const std::string& CloudService::StandInHash() {
    std::call_once(standInOnce_, [this] {
        char hash[crypto_pwhash_STRBYTES];
        const std::string password = RandomHex(16);
        if (crypto_pwhash_str(hash, password.data(), password.size(), options_.hashOpsLimit, options_.hashMemLimit) == 0)
            standInHash_ = hash;
    });
    return standInHash_;
}

CloudResponse CloudService::SignIn(const std::string& body, const std::string& client) {
    std::string email, password;
    if (!ReadCredentials(body, email, password)) return Refuse(kBadRequest);
    if (!cloud::IsValidEmail(email)) return Refuse(kInvalidEmail);
    if (password.size() > cloud::kMaxPasswordBytes) return Refuse(kSignInFailed);

    // The attempt is counted as a failure before the password is checked, in one step with
    // the check of the waits: guesses sent at once each see the ones before them. An address
    // waits once it has failed too often; an account's wait holds off only the addresses that
    // have failed, so its owner, signing in from an address that has not, still gets in. The
    // game's own in-process calls have no address: only the account is counted, and always waits.
    const int64_t now = Now();
    const bool fromAddress = !client.empty();
    std::vector<std::string> subjects{AccountSubject(email)};
    if (fromAddress) subjects.push_back(AddressSubject(client));
    int64_t wait = 0;
    store_->ChangeCounts(subjects, [&](std::vector<ThrottleCount>& c) {
        ThrottleCount& account = c[0];
        ThrottleCount none;
        ThrottleCount& address = fromAddress ? c[1] : none;
        wait = WaitOf(address, options_.freeAddressFailures, options_.maxRetryDelaySeconds, now);
        if (address.count > 0 || !fromAddress)
            wait = std::max(wait, WaitOf(account, options_.freeFailures, options_.maxRetryDelaySeconds, now));
        if (wait > 0) return;
        account = ThrottleCount{account.count + 1, now};
        if (fromAddress) address = ThrottleCount{address.count + 1, now};
    });
    if (wait > 0) return Refuse(kTooMany, wait);

    std::optional<CloudAccount> account = store_->AccountByEmail(email);
    bool ok = false;
    {
        HashQueue::Turn turn = hashes_->Enter();
        if (!turn) return Refuse(kUnavailable, 1);
        // An address with no account is checked against a stand-in hash, so it takes as long.
        const std::string& hash = account ? account->passwordHash : StandInHash();
        ok = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0 && account;
    }
    sodium_memzero(password.data(), password.size());
    if (!ok) return Refuse(kSignInFailed);
    // Signed in: the account starts afresh and this address's attempt is taken back.
    store_->ChangeCounts(subjects, [](std::vector<ThrottleCount>& c) {
        c[0] = ThrottleCount{};
        if (c.size() > 1) c[1].count -= 1;
    });
    return NewSession(*account, 200);
}

bool CloudService::Authorise(const std::string& accountId, const std::string& token, CloudResponse& refusal) {
    if (!cloud::IsToken(token)) {
        refusal = Refuse(kInvalidToken);
        return false;
    }
    std::optional<std::string> owner = store_->SessionAccount(TokenHash(token), Now());
    if (!owner) {
        refusal = Refuse(kInvalidToken);
        return false;
    }
    if (*owner != accountId) {
        refusal = Refuse(kForbidden);
        return false;
    }
    return true;
}

CloudResponse CloudService::ReadRecord(const std::string& accountId, const std::string& token) {
    CloudResponse refusal;
    if (!Authorise(accountId, token, refusal)) return refusal;
    std::optional<std::string> record = store_->Record(accountId);
    if (!record) return Refuse(kNoRecord);
    return CloudResponse{200, *record, 0};
}

CloudResponse CloudService::WriteRecord(const std::string& accountId, const std::string& token, const std::string& body) {
    CloudResponse refusal;
    if (!Authorise(accountId, token, refusal)) return refusal;
    if (body.size() > cloud::kMaxRecordBytes) return Refuse(kTooLarge);
    json record = json::parse(body, nullptr, false);
    if (!record.is_object()) return Refuse(kNotARecord);
    const auto& isRecord = options_.recordCheck;
    if (isRecord && !isRecord(body)) return Refuse(kInvalidRecord);
    auto played = [](const json& j) {
        auto t = j.find("timePlayed");
        return t != j.end() && t->is_number() ? t->get<double>() : 0.0;
    };
    // A stored value that is no record (kept from before the checks) holds back no save; the
    // store replaces it only while it is still that value, so a record written meanwhile by
    // another cloudd is compared as usual.
    std::optional<std::string> replacing;
    if (std::optional<std::string> stored = store_->Record(accountId)) {
        json old = json::parse(*stored, nullptr, false);
        const bool counts = old.is_object() && (!isRecord || isRecord(*stored));
        if (!counts) replacing = std::move(stored);
    }
    if (!store_->PutRecord(accountId, record.dump(), played(record), replacing)) return Refuse(kLessTimePlayed);
    return CloudResponse{200, R"({"ok":true})", 0};
}
