#pragma once
// Where the cloud service keeps its accounts, sessions, failed sign-ins and player records.
// The service speaks only to this interface, so a database server can take SQLite's place
// once one machine no longer serves.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct CloudAccount {
    std::string id;            // issued by the service; the key of the account's record
    std::string email;         // normalised (trimmed, lower case)
    std::string passwordHash;  // an Argon2id hash string; never the password
};

// What the service counts against one subject (the failed sign-ins of an account or of a
// client address, the sign-ups of an address), and when it last counted.
struct ThrottleCount {
    int32_t count = 0;
    int64_t lastAt = 0;  // seconds on the service's clock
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

    // Reads the counts of `subjects` (zero for one never counted), lets `change` alter them and
    // writes back what it leaves (a zero count forgets its subject), as one step: no other
    // thread or process on the same database reads or writes those subjects in between.
    virtual void ChangeCounts(const std::vector<std::string>& subjects,
                              const std::function<void(std::vector<ThrottleCount>&)>& change) = 0;
    // Forgets the sessions expired at `now` and the counts last touched before `countsBefore`.
    virtual void DeleteExpired(int64_t now, int64_t countsBefore) = 0;

    // The account's record as JSON text, if it has one.
    virtual std::optional<std::string> Record(const std::string& accountId) = 0;
    // Stores the record unless the stored one has more time played, in one step (two writers
    // of one account at once cannot both pass the comparison); false when it is refused.
    // `replacing`, when given, is a stored text the caller found to be no record: while the
    // stored text is still exactly that, its time played holds nothing back.
    virtual bool PutRecord(const std::string& accountId, const std::string& json, double timePlayed,
                           const std::optional<std::string>& replacing) = 0;
};
