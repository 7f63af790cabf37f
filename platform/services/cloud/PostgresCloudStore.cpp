/*
 * Keeps accounts, sessions, throttle counts and records in PostgreSQL through a bounded pool of
 * libpq connections. A store call borrows a connection with Take, runs prepared statements on it
 * by name, and gives it back through the Lease destructor, which decides whether Give pools or
 * closes it. The pool state (idle_, open_) is guarded by mutex_, and returned_ wakes callers
 * waiting for a slot. The constructor creates the tables first, since preparing the statements in
 * Take needs them to exist.
 */
#include "platform/services/cloud/PostgresCloudStore.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
// The statements, prepared by name on every connection.
struct Prepared {
    const char* name;
    const char* sql;
    int values;
};
// Run finds these by name alone, so renaming an entry means renaming it at its call too. The
// session tests complement each other: with expires_at 100 and now 100, session_account finds no
// row and sessions_expire deletes it.
constexpr Prepared kStatements[] = {
    {"account_by_email", "SELECT id, email, password_hash FROM accounts WHERE email = $1", 1},
    {"add_account", "INSERT INTO accounts (id, email, password_hash) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING", 3},
    {"add_session",
     "INSERT INTO sessions (token_hash, account_id, expires_at) VALUES ($1, $2, $3) ON CONFLICT (token_hash) "
     "DO UPDATE SET account_id = EXCLUDED.account_id, expires_at = EXCLUDED.expires_at",
     3},
    {"session_account", "SELECT account_id FROM sessions WHERE token_hash = $1 AND expires_at > $2", 2},
    {"count_make", "INSERT INTO throttle (subject, count, last_at) VALUES ($1, 0, 0) ON CONFLICT DO NOTHING", 1},
    {"count_lock", "SELECT count, last_at FROM throttle WHERE subject = $1 FOR UPDATE", 1},
    {"count_set", "UPDATE throttle SET count = $2, last_at = $3 WHERE subject = $1", 3},
    {"count_forget", "DELETE FROM throttle WHERE subject = $1", 1},
    {"sessions_expire", "DELETE FROM sessions WHERE expires_at <= $1", 1},
    {"counts_expire", "DELETE FROM throttle WHERE last_at < $1", 1},
    {"record", "SELECT json FROM records WHERE account_id = $1", 1},
    // One statement compares and writes: the row is locked for the comparison, so of two
    // writers of one account at once, the second compares against what the first wrote.
    {"put_record",
     "INSERT INTO records (account_id, json, time_played) VALUES ($1, $2, $3) ON CONFLICT (account_id) "
     "DO UPDATE SET json = EXCLUDED.json, time_played = EXCLUDED.time_played "
     "WHERE records.time_played <= EXCLUDED.time_played OR ($4 = '1' AND records.json = $5)",
     5},
};

// The tables, the same as the SQLite store's. Two processes starting at once on a new database
// take turns through an advisory lock (CREATE ... IF NOT EXISTS alone can collide).
constexpr const char* kSchema =
    "SELECT pg_advisory_lock(84700001);"
    "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, "
    "password_hash TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL, "
    "expires_at BIGINT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires_at);"
    "CREATE TABLE IF NOT EXISTS throttle (subject TEXT PRIMARY KEY, count INTEGER NOT NULL, last_at BIGINT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS records (account_id TEXT PRIMARY KEY, json TEXT NOT NULL, "
    "time_played DOUBLE PRECISION NOT NULL DEFAULT 0);"
    "SELECT pg_advisory_unlock(84700001);";

// Has to be called before PQfinish, which frees the message along with the connection.
std::string Why(PGconn* c) {
    std::string why = c ? PQerrorMessage(c) : "out of memory";
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    return why;
}

std::string Text(int64_t v) { return std::to_string(v); }
// Seventeen significant digits bring a double back unchanged from text, so put_record compares the
// exact time; 0.1 is sent as 0.10000000000000001.
std::string Text(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.17g", v);
    return out;
}

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;
}  // namespace

// A connection borrowed from the pool for one call or one transaction.
class PostgresCloudStore::Lease {
public:
    Lease(PostgresCloudStore& store, PGconn* c) : store_(store), c_(c) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    // An error outside a transaction leaves the connection idle, so it goes back to the pool.
    // After a ROLLBACK that failed, the check finds an open transaction or a dead link and Give
    // closes it, so the next borrower can't end up inside a leftover transaction.
    ~Lease() { store_.Give(c_, PQstatus(c_) == CONNECTION_OK && PQtransactionStatus(c_) == PQTRANS_IDLE); }

    // Runs a prepared statement; its rows (for a query) or nothing, and throws on an error.
    Result Run(const char* statement, const std::vector<std::string>& values) {
        std::vector<const char*> raw;
        for (const std::string& v : values) raw.push_back(v.c_str());
        Result r(PQexecPrepared(c_, statement, static_cast<int>(raw.size()), raw.data(), nullptr, nullptr, 0),
                 &PQclear);
        const ExecStatusType s = PQresultStatus(r.get());
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK)
            throw CloudStoreError(std::string("cloud database: ") + statement + ": " + Why(c_));
        return r;
    }
    // Runs a fixed command that takes no values (BEGIN, COMMIT, the schema).
    void Command(const char* sql) {
        Result r(PQexec(c_, sql), &PQclear);
        const ExecStatusType s = PQresultStatus(r.get());
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK)
            throw CloudStoreError(std::string("cloud database: ") + Why(c_));
    }
    static std::string Field(const Result& r, int column) {
        return std::string(PQgetvalue(r.get(), 0, column), static_cast<size_t>(PQgetlength(r.get(), 0, column)));
    }
    // PQcmdTuples gives the affected rows as text: "1" after an insert, "0" when ON CONFLICT
    // skipped it, and empty for commands that count no rows.
    static bool Changed(const Result& r) {
        const char* n = PQcmdTuples(r.get());
        return n && *n && std::string(n) != "0";
    }

private:
    PostgresCloudStore& store_;
    PGconn* c_;
};

bool PostgresCloudStore::IsUrl(const std::string& db) {
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

// A limit below 1 is raised to 1, since 0 would leave Take waiting forever. The schema runs on a
// connection of its own, outside the pool and not counted in open_. The advisory lock belongs to
// the session, so PQfinish releases it even when a CREATE failed before the unlock.
PostgresCloudStore::PostgresCloudStore(std::string url, int connections)
    : url_(std::move(url)), limit_(std::max(1, connections)) {
    PGconn* c = Connect();
    Result r(PQexec(c, kSchema), &PQclear);
    const bool made = PQresultStatus(r.get()) == PGRES_TUPLES_OK || PQresultStatus(r.get()) == PGRES_COMMAND_OK;
    const std::string why = made ? std::string() : Why(c);
    PQfinish(c);
    if (!made) throw CloudStoreError("cannot set up the cloud database: " + why);
}

PostgresCloudStore::~PostgresCloudStore() {
    for (PGconn* c : idle_) PQfinish(c);
}

PGconn* PostgresCloudStore::Connect() {
    PGconn* c = PQconnectdb(url_.c_str());
    if (!c || PQstatus(c) != CONNECTION_OK) {
        const std::string why = Why(c);
        PQfinish(c);
        throw CloudStoreError("cannot reach the cloud database: " + why);
    }
    // "Relation already exists, skipping" and the like are no news to an operator.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    return c;
}

// Prefers an idle connection, whose statements are already prepared. Otherwise it opens one while
// open_ is below limit_, or waits: with a limit of 8 and eight borrowed, the ninth caller sleeps
// until Give signals.
PostgresCloudStore::Lease PostgresCloudStore::Take() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || open_ < limit_; });
    if (!idle_.empty()) {
        PGconn* c = idle_.back();
        idle_.pop_back();
        return Lease(*this, c);
    }
    // The slot is claimed before the lock is released, so other threads can't exceed limit_ while
    // this one connects, and the slow network work doesn't hold up Give.
    ++open_;
    lock.unlock();
    PGconn* c = nullptr;
    try {
        c = Connect();
        for (const Prepared& p : kStatements) {
            Result r(PQprepare(c, p.name, p.sql, p.values, nullptr), &PQclear);
            if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
                throw CloudStoreError(std::string("cloud database: preparing ") + p.name + ": " + Why(c));
        }
    } catch (...) {
        // c is still null when Connect threw, having closed its own connection, and PQfinish
        // ignores null. The slot is given back and a waiter woken, which may then try to connect
        // itself.
        PQfinish(c);
        std::lock_guard relock(mutex_);
        --open_;
        returned_.notify_one();
        throw;
    }
    return Lease(*this, c);
}

void PostgresCloudStore::Give(PGconn* c, bool healthy) {
    {
        std::lock_guard lock(mutex_);
        if (healthy) {
            idle_.push_back(c);
        } else {
            // A broken connection, or one left inside a failed transaction, is not reused.
            PQfinish(c);
            --open_;
        }
    }
    returned_.notify_one();
}

std::optional<CloudAccount> PostgresCloudStore::AccountByEmail(const std::string& email) {
    Lease db = Take();
    Result r = db.Run("account_by_email", {email});
    if (PQntuples(r.get()) == 0) return std::nullopt;
    return CloudAccount{Lease::Field(r, 0), Lease::Field(r, 1), Lease::Field(r, 2)};
}

// False when the id or the e-mail is taken: ON CONFLICT DO NOTHING without a named column covers
// both constraints.
bool PostgresCloudStore::AddAccount(const CloudAccount& account) {
    Lease db = Take();
    return Lease::Changed(db.Run("add_account", {account.id, account.email, account.passwordHash}));
}

void PostgresCloudStore::AddSession(const std::string& tokenHash, const std::string& accountId, int64_t expiresAt) {
    Lease db = Take();
    db.Run("add_session", {tokenHash, accountId, Text(expiresAt)});
}

std::optional<std::string> PostgresCloudStore::SessionAccount(const std::string& tokenHash, int64_t now) {
    Lease db = Take();
    Result r = db.Run("session_account", {tokenHash, Text(now)});
    if (PQntuples(r.get()) == 0) return std::nullopt;
    return Lease::Field(r, 0);
}

// The callback gets the counts in the order of subjects and has to keep the vector's size, since
// the write loop indexes it by subject. It runs with a connection borrowed, so a store call from
// inside it needs a second one and, with a limit of 1, would wait forever.
void PostgresCloudStore::ChangeCounts(const std::vector<std::string>& subjects,
                                      const std::function<void(std::vector<ThrottleCount>&)>& change) {
    // Rows are made and locked in one order, so two transactions never wait on each other.
    std::vector<size_t> order(subjects.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // For subjects {"b", "a"} order becomes {1, 0}: the row of "a" is locked first, yet counts[0]
    // still belongs to "b".
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return subjects[a] < subjects[b]; });
    Lease db = Take();
    db.Command("BEGIN");
    try {
        std::vector<ThrottleCount> counts(subjects.size());
        for (size_t i : order) {
            // FOR UPDATE can't lock a row that doesn't exist, so a zero row is inserted first. The
            // lock then holds until COMMIT or ROLLBACK.
            db.Run("count_make", {subjects[i]});
            Result r = db.Run("count_lock", {subjects[i]});
            if (PQntuples(r.get()) == 1)
                counts[i] = ThrottleCount{static_cast<int32_t>(std::stol(Lease::Field(r, 0))),
                                          static_cast<int64_t>(std::stoll(Lease::Field(r, 1)))};
        }
        change(counts);
        for (size_t i : order) {
            if (counts[i].count <= 0)
                db.Run("count_forget", {subjects[i]});
            else
                db.Run("count_set", {subjects[i], Text(static_cast<int64_t>(counts[i].count)), Text(counts[i].lastAt)});
        }
        db.Command("COMMIT");
    } catch (...) {
        // A failing ROLLBACK is swallowed so that the first error reaches the caller.
        try {
            db.Command("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

void PostgresCloudStore::DeleteExpired(int64_t now, int64_t countsBefore) {
    Lease db = Take();
    db.Run("sessions_expire", {Text(now)});
    db.Run("counts_expire", {Text(countsBefore)});
}

std::optional<std::string> PostgresCloudStore::Record(const std::string& accountId) {
    Lease db = Take();
    Result r = db.Run("record", {accountId});
    if (PQntuples(r.get()) == 0) return std::nullopt;
    return Lease::Field(r, 0);
}

// With 120 stored, a timePlayed of 120 or more overwrites the record. One of 90 does so only if
// replacing holds exactly the stored json; otherwise no row changes and the result is false.
// Without replacing, the "0" flag switches that second test off, whatever text goes with it.
bool PostgresCloudStore::PutRecord(const std::string& accountId, const std::string& json, double timePlayed,
                                   const std::optional<std::string>& replacing) {
    Lease db = Take();
    return Lease::Changed(
        db.Run("put_record", {accountId, json, Text(timePlayed), replacing ? "1" : "0", replacing.value_or("")}));
}
