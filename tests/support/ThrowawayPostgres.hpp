#pragma once
// A PostgreSQL server of the tests' own: a new cluster in a temporary folder, listening on a
// free loopback port, started on first use and stopped when the test program ends (and by the
// kernel should the program die first). Under root it runs as the "postgres" user, since the
// server refuses to run as root.
#include <string>

class ThrowawayPostgres {
public:
    // The one server of this test program.
    static ThrowawayPostgres& Shared();
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    bool running() const { return pid_ > 0; }
    // Why it is not running, with the end of the server's log.
    const std::string& why() const { return why_; }
    // The URL of a new, empty database; throws std::runtime_error saying why the server is not
    // there when it could not be started.
    std::string FreshDatabase();

private:
    ThrowawayPostgres();
    std::string dir_;
    int port_ = 0;
    int pid_ = -1;
    int databases_ = 0;
    std::string why_;
};
