#pragma once
// Where the cloud service keeps its accounts, sessions, failed sign-ins and player records.
// The service speaks only to this interface, so a database server can take SQLite's place
// once one machine no longer serves.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

struct CloudAccount {
    std::string id;            // issued by the service; the key of the account's record
    std::string email;         // normalised (trimmed, lower case)
    std::string passwordHash;  // an Argon2id hash string; never the password
};

// Failed sign-ins of one e-mail address since its last success.
struct SignInFailures {
    int32_t count = 0;
    int64_t lastFailureAt = 0;  // seconds on the service's clock
};

// A store that cannot do what it was asked (a broken or busy database).
class CloudStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CloudStore {
public:
    virtual ~CloudStore() = default;

    virtual std::optional<CloudAccount> AccountByEmail(const std::string& email) = 0;
    // False when the e-mail already has an account.
    virtual bool AddAccount(const CloudAccount& account) = 0;

    // Sessions are kept by the hash of their token only.
    virtual void AddSession(const std::string& tokenHash, const std::string& accountId, int64_t expiresAt) = 0;
    // The account of a session that has not expired at `now`.
    virtual std::optional<std::string> SessionAccount(const std::string& tokenHash, int64_t now) = 0;

    virtual SignInFailures Failures(const std::string& email) = 0;
    virtual void SetFailures(const std::string& email, const SignInFailures& failures) = 0;

    // The account's record as JSON text, if it has one.
    virtual std::optional<std::string> Record(const std::string& accountId) = 0;
    virtual void PutRecord(const std::string& accountId, const std::string& json) = 0;
};
