#pragma once
// The cloud store on a PostgreSQL server, for several cloudd processes behind one load
// balancer: they share the accounts, the sessions, the sign-in throttle and the records. The
// tables are SQLite's, created on first start. Every statement that takes a value is prepared
// once per connection and run with its values bound, so no outside text ever becomes SQL.
// What the service needs done in one step is one statement or one transaction with row locks,
// so it holds between processes as it does between threads.
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/cloud/CloudStore.hpp"

struct pg_conn;

class PostgresCloudStore : public CloudStore {
public:
    // `url` is a libpq connection string ("postgresql://user@host:port/dbname"). Connects and
    // creates the tables when missing; throws CloudStoreError when it cannot.
    explicit PostgresCloudStore(std::string url, int connections = 8);
    ~PostgresCloudStore() override;
    PostgresCloudStore(const PostgresCloudStore&) = delete;
    PostgresCloudStore& operator=(const PostgresCloudStore&) = delete;

    // True for a --db value that names a PostgreSQL database rather than a SQLite file.
    static bool IsUrl(const std::string& db);

    std::optional<CloudAccount> AccountByEmail(const std::string& email) override;
    bool AddAccount(const CloudAccount& account) override;
    void AddSession(const std::string& tokenHash, const std::string& accountId, int64_t expiresAt) override;
    std::optional<std::string> SessionAccount(const std::string& tokenHash, int64_t now) override;
    void ChangeCounts(const std::vector<std::string>& subjects,
                      const std::function<void(std::vector<ThrottleCount>&)>& change) override;
    void DeleteExpired(int64_t now, int64_t countsBefore) override;
    std::optional<std::string> Record(const std::string& accountId) override;
    bool PutRecord(const std::string& accountId, const std::string& json, double timePlayed,
                   const std::optional<std::string>& replacing) override;

private:
    class Lease;
    Lease Take();
    void Give(pg_conn* connection, bool healthy);
    pg_conn* Connect();

    std::string url_;
    int limit_;
    int open_ = 0;
    std::vector<pg_conn*> idle_;
    std::mutex mutex_;
    std::condition_variable returned_;
};
