#include "platform/services/cloud/CloudService.hpp"

#include <sodium.h>

#include <chrono>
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
constexpr Refusal kUserNotFound{404, "UserNotFound", "There is no account with this e-mail address."};
constexpr Refusal kWrongPassword{401, "WrongPassword", "The password is wrong."};
constexpr Refusal kTooMany{429, "TooManyRequests", "Too many failed sign-ins. Please wait before trying again."};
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

CloudResponse Refuse(const Refusal& r) {
    return CloudResponse{r.status, json{{"error", r.code}, {"message", r.message}}.dump(), 0};
}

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

CloudService::CloudService(std::unique_ptr<CloudStore> store, CloudServiceOptions options)
    : store_(std::move(store)), options_(std::move(options)) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    if (options_.hashOpsLimit == 0) options_.hashOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    if (options_.hashMemLimit == 0) options_.hashMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
}

CloudService::~CloudService() = default;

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
            return request.path == "/v1/accounts" ? CreateAccount(request.body) : SignIn(request.body);
        }
        if (request.path.compare(0, kRecords.size(), kRecords) == 0) {
            const std::string id = request.path.substr(kRecords.size());
            if (id.size() > cloud::kAccountIdLength || !cloud::IsAccountId(id)) return Refuse(kNotFound);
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
    store_->AddSession(TokenHash(token), account.id, Now() + options_.sessionSeconds);
    return CloudResponse{status, json{{"accountId", account.id}, {"email", account.email}, {"token", token}}.dump(), 0};
}

CloudResponse CloudService::CreateAccount(const std::string& body) {
    std::string email, password;
    if (!ReadCredentials(body, email, password)) return Refuse(kBadRequest);
    if (!cloud::IsValidEmail(email)) return Refuse(kInvalidEmail);
    if (!cloud::IsAcceptablePassword(password)) return Refuse(kWeakPassword);
    if (store_->AccountByEmail(email)) return Refuse(kEmailInUse);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), options_.hashOpsLimit, options_.hashMemLimit) != 0)
        return Refuse(kUnavailable);
    sodium_memzero(password.data(), password.size());
    CloudAccount account{RandomHex(cloud::kAccountIdLength / 2), email, hash};
    // Two creations of one address at once: the database's unique e-mail decides.
    if (!store_->AddAccount(account)) return Refuse(kEmailInUse);
    return NewSession(account, 201);
}

CloudResponse CloudService::SignIn(const std::string& body) {
    std::string email, password;
    if (!ReadCredentials(body, email, password)) return Refuse(kBadRequest);
    if (!cloud::IsValidEmail(email)) return Refuse(kInvalidEmail);
    if (password.size() > cloud::kMaxPasswordBytes) return Refuse(kWrongPassword);
    std::optional<CloudAccount> account = store_->AccountByEmail(email);
    if (!account) return Refuse(kUserNotFound);

    const int64_t now = Now();
    SignInFailures failures = store_->Failures(email);
    if (failures.count >= options_.freeFailures) {
        const int32_t over = std::min<int32_t>(failures.count - options_.freeFailures, 30);
        const int64_t wait = std::min<int64_t>(int64_t{1} << over, options_.maxRetryDelaySeconds);
        if (now < failures.lastFailureAt + wait) {
            CloudResponse r = Refuse(kTooMany);
            r.retryAfterSeconds = failures.lastFailureAt + wait - now;
            return r;
        }
    }
    const bool ok = crypto_pwhash_str_verify(account->passwordHash.c_str(), password.data(), password.size()) == 0;
    sodium_memzero(password.data(), password.size());
    if (!ok) {
        store_->SetFailures(email, SignInFailures{failures.count + 1, now});
        return Refuse(kWrongPassword);
    }
    if (failures.count > 0) store_->SetFailures(email, SignInFailures{});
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
    if (std::optional<std::string> stored = store_->Record(accountId)) {
        json old = json::parse(*stored, nullptr, false);
        // A stored value that is no record (kept from before the checks) holds back no save.
        const bool counts = old.is_object() && (!isRecord || isRecord(*stored));
        if (counts && played(record) < played(old)) return Refuse(kLessTimePlayed);
    }
    store_->PutRecord(accountId, record.dump());
    return CloudResponse{200, R"({"ok":true})", 0};
}
