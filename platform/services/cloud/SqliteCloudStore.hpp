#pragma once
// The cloud store in one SQLite file (or in memory for an empty path). Every statement is
// prepared with bound values: no text from outside ever becomes SQL.
#include <filesystem>
#include <mutex>

#include "platform/services/cloud/CloudStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

class SqliteCloudStore : public CloudStore {
public:
    // Opens (and creates) the database; throws CloudStoreError when it cannot.
    explicit SqliteCloudStore(const std::filesystem::path& file);
    ~SqliteCloudStore() override;
    SqliteCloudStore(const SqliteCloudStore&) = delete;
    SqliteCloudStore& operator=(const SqliteCloudStore&) = delete;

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
    class Statement;
    void Exec(const char* sql);
    sqlite3* db_ = nullptr;
    std::mutex mutex_;  // one connection, shared by the service's threads
};
