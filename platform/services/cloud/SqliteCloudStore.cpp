#include "platform/services/cloud/SqliteCloudStore.hpp"

#include <sqlite3.h>

#include <vector>

namespace {
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw CloudStoreError(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}
}  // namespace

// One prepared statement with its bound values; finalised when it goes.
class SqliteCloudStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail(db, "prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int at, const std::string& text) {
        if (sqlite3_bind_text(stmt_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            Fail(db_, "bind");
        return *this;
    }
    Statement& Bind(int at, int64_t value) {
        if (sqlite3_bind_int64(stmt_, at, value) != SQLITE_OK) Fail(db_, "bind");
        return *this;
    }
    // True while a row is there.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail(db_, "step");
    }
    // Runs a statement that returns no rows; the result code (SQLITE_DONE or a constraint).
    int Run() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE || (rc & 0xff) == SQLITE_CONSTRAINT) return rc;
        Fail(db_, "step");
    }
    std::string Text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

SqliteCloudStore::SqliteCloudStore(const std::filesystem::path& file) {
    const std::string name = file.empty() ? std::string(":memory:") : file.string();
    if (!file.empty() && file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw CloudStoreError("cannot open the cloud database " + name + ": " + why);
    }
    // Two games on one machine may share the in-process database: wait for the other's write.
    sqlite3_busy_timeout(db_, 5000);
    try {
        Exec("PRAGMA journal_mode=WAL");
        Exec("CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, "
             "password_hash TEXT NOT NULL)");
        Exec("CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL, "
             "expires_at INTEGER NOT NULL)");
        Exec("CREATE TABLE IF NOT EXISTS failures (email TEXT PRIMARY KEY, count INTEGER NOT NULL, "
             "last_failure_at INTEGER NOT NULL)");
        Exec("CREATE TABLE IF NOT EXISTS records (account_id TEXT PRIMARY KEY, json TEXT NOT NULL)");
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteCloudStore::~SqliteCloudStore() { sqlite3_close(db_); }

void SqliteCloudStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw CloudStoreError(std::string("cannot set up the cloud database: ") + why);
    }
}

std::optional<CloudAccount> SqliteCloudStore::AccountByEmail(const std::string& email) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT id, email, password_hash FROM accounts WHERE email = ?1");
    s.Bind(1, email);
    if (!s.Step()) return std::nullopt;
    return CloudAccount{s.Text(0), s.Text(1), s.Text(2)};
}

bool SqliteCloudStore::AddAccount(const CloudAccount& account) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT INTO accounts (id, email, password_hash) VALUES (?1, ?2, ?3)");
    s.Bind(1, account.id).Bind(2, account.email).Bind(3, account.passwordHash);
    return s.Run() == SQLITE_DONE;
}

void SqliteCloudStore::AddSession(const std::string& tokenHash, const std::string& accountId, int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT OR REPLACE INTO sessions (token_hash, account_id, expires_at) VALUES (?1, ?2, ?3)");
    s.Bind(1, tokenHash).Bind(2, accountId).Bind(3, expiresAt);
    s.Run();
}

std::optional<std::string> SqliteCloudStore::SessionAccount(const std::string& tokenHash, int64_t now) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT account_id FROM sessions WHERE token_hash = ?1 AND expires_at > ?2");
    s.Bind(1, tokenHash).Bind(2, now);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

SignInFailures SqliteCloudStore::Failures(const std::string& email) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT count, last_failure_at FROM failures WHERE email = ?1");
    s.Bind(1, email);
    if (!s.Step()) return {};
    return SignInFailures{static_cast<int32_t>(s.Int(0)), s.Int(1)};
}

void SqliteCloudStore::SetFailures(const std::string& email, const SignInFailures& failures) {
    std::lock_guard lock(mutex_);
    if (failures.count == 0) {
        Statement s(db_, "DELETE FROM failures WHERE email = ?1");
        s.Bind(1, email);
        s.Run();
        return;
    }
    Statement s(db_, "INSERT OR REPLACE INTO failures (email, count, last_failure_at) VALUES (?1, ?2, ?3)");
    s.Bind(1, email).Bind(2, static_cast<int64_t>(failures.count)).Bind(3, failures.lastFailureAt);
    s.Run();
}

std::optional<std::string> SqliteCloudStore::Record(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT json FROM records WHERE account_id = ?1");
    s.Bind(1, accountId);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

void SqliteCloudStore::PutRecord(const std::string& accountId, const std::string& json) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT OR REPLACE INTO records (account_id, json) VALUES (?1, ?2)");
    s.Bind(1, accountId).Bind(2, json);
    s.Run();
}
