/*
 * Stores the cloud data through one SQLite connection, which mutex_ guards for the length of a
 * store call. An operation takes the lock, prepares a Statement, binds its values and steps it;
 * the Statement is declared after the lock, so it is finalised before another thread gets the
 * connection. The constructor brings the schema up to date before a call can run. Other processes
 * on the same file are kept apart by SQLite's own locking, around single statements or, in
 * ChangeCounts, a whole transaction.
 */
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

    // Parameters count from 1, while the columns in Text and Int count from 0. SQLITE_TRANSIENT
    // makes SQLite copy the text, so a temporary such as replacing.value_or("") may be gone by the
    // time the statement runs.
    Statement& Bind(int at, const std::string& text) {
        if (sqlite3_bind_text(stmt_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            Fail(db_, "bind");
        return *this;
    }
    Statement& Bind(int at, int64_t value) {
        if (sqlite3_bind_int64(stmt_, at, value) != SQLITE_OK) Fail(db_, "bind");
        return *this;
    }
    Statement& Bind(int at, double value) {
        if (sqlite3_bind_double(stmt_, at, value) != SQLITE_OK) Fail(db_, "bind");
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
        // A constraint violation is returned rather than thrown because AddAccount turns it into
        // false. The mask reduces an extended code to its primary one: 2067 (unique constraint) &
        // 0xff is 19, SQLITE_CONSTRAINT.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE || (rc & 0xff) == SQLITE_CONSTRAINT) return rc;
        Fail(db_, "step");
    }
    std::string Text(int column) const {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form. It is
        // copied because the pointer dies with the next step or the finalise. SQL NULL gives an
        // empty string.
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
        // The error code keeps this from throwing a filesystem error; if the folder is still
        // missing, the open below fails and throws CloudStoreError.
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
    // A constructor that throws gets no destructor call, so the connection has to be closed by
    // hand.
    try {
        Exec("PRAGMA journal_mode=WAL");
        Exec("CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, "
             "password_hash TEXT NOT NULL)");
        Exec("CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL, "
             "expires_at INTEGER NOT NULL)");
        Exec("CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires_at)");
        // Failed sign-ins used to be counted per e-mail only; the throttle counts subjects now.
        Exec("DROP TABLE IF EXISTS failures");
        Exec("CREATE TABLE IF NOT EXISTS throttle (subject TEXT PRIMARY KEY, count INTEGER NOT NULL, "
             "last_at INTEGER NOT NULL)");
        // On a table that already has time_played the ALTER below fails, and that failure is what
        // skips the UPDATE. On an older table it succeeds once and numeric times are copied, 12.5
        // for {"timePlayed": 12.5}. Rows without a number keep 0, which PutRecord lets a time of 0
        // or more replace.
        Exec("CREATE TABLE IF NOT EXISTS records (account_id TEXT PRIMARY KEY, json TEXT NOT NULL, "
             "time_played REAL NOT NULL DEFAULT 0)");
        // A database from before the time played had its own column: take it from the records.
        if (sqlite3_exec(db_, "ALTER TABLE records ADD COLUMN time_played REAL NOT NULL DEFAULT 0", nullptr, nullptr,
                         nullptr) == SQLITE_OK)
            Exec("UPDATE records SET time_played = json_extract(json, '$.timePlayed') "
                 "WHERE json_type(json, '$.timePlayed') IN ('integer', 'real')");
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
    // There is no ON CONFLICT clause: a taken id or e-mail violates a constraint, which Run
    // returns and this method reports as false.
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

// The callback runs with mutex_ held, so it must not call back into this store: the mutex isn't
// recursive. It also has to leave counts as long as subjects, since the write loop walks both by
// the same index.
void SqliteCloudStore::ChangeCounts(const std::vector<std::string>& subjects,
                                    const std::function<void(std::vector<ThrottleCount>&)>& change) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock at once, so another process on the file waits for the
    // whole read-change-write instead of reading the counts before this one writes them.
    Statement(db_, "BEGIN IMMEDIATE").Run();
    try {
        std::vector<ThrottleCount> counts;
        for (const std::string& subject : subjects) {
            Statement s(db_, "SELECT count, last_at FROM throttle WHERE subject = ?1");
            s.Bind(1, subject);
            counts.push_back(s.Step() ? ThrottleCount{static_cast<int32_t>(s.Int(0)), s.Int(1)} : ThrottleCount{});
        }
        change(counts);
        for (size_t i = 0; i < subjects.size(); ++i) {
            // A cleared count leaves no row behind, and a missing row is read as a default
            // ThrottleCount.
            if (counts[i].count <= 0) {
                Statement s(db_, "DELETE FROM throttle WHERE subject = ?1");
                s.Bind(1, subjects[i]);
                s.Run();
                continue;
            }
            Statement s(db_, "INSERT OR REPLACE INTO throttle (subject, count, last_at) VALUES (?1, ?2, ?3)");
            s.Bind(1, subjects[i]).Bind(2, static_cast<int64_t>(counts[i].count)).Bind(3, counts[i].lastAt);
            s.Run();
        }
        Statement(db_, "COMMIT").Run();
    } catch (...) {
        // Called directly rather than through Exec, so a failing rollback can't replace the
        // exception being rethrown. Without the rollback the transaction could stay open and the
        // next BEGIN would fail.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The bounds differ: a session with expires_at equal to now goes, as SessionAccount no longer
// accepts it, while a throttle row with last_at equal to countsBefore stays.
void SqliteCloudStore::DeleteExpired(int64_t now, int64_t countsBefore) {
    std::lock_guard lock(mutex_);
    Statement sessions(db_, "DELETE FROM sessions WHERE expires_at <= ?1");
    sessions.Bind(1, now).Run();
    Statement counts(db_, "DELETE FROM throttle WHERE last_at < ?1");
    counts.Bind(1, countsBefore).Run();
}

std::optional<std::string> SqliteCloudStore::Record(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT json FROM records WHERE account_id = ?1");
    s.Bind(1, accountId);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

bool SqliteCloudStore::PutRecord(const std::string& accountId, const std::string& json, double timePlayed,
                                 const std::optional<std::string>& replacing) {
    std::lock_guard lock(mutex_);
    // One statement compares and writes, so a writer in another process cannot slip between.
    Statement s(db_, "INSERT INTO records (account_id, json, time_played) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (account_id) DO UPDATE SET json = excluded.json, time_played = excluded.time_played "
                     "WHERE records.time_played <= excluded.time_played OR (?4 = 1 AND records.json = ?5)");
    s.Bind(1, accountId).Bind(2, json).Bind(3, timePlayed).Bind(4, int64_t{replacing ? 1 : 0}).Bind(5, replacing.value_or(""));
    s.Run();
    // Gives 1 after an insert or update and 0 when the WHERE clause refused it. With 300 stored, a
    // timePlayed of 300 is written, but 250 only when replacing equals the stored json. The count
    // belongs to the connection, so it has to be read under the same lock as the write.
    return sqlite3_changes(db_) > 0;
}
