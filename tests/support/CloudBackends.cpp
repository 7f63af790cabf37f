#include "tests/support/CloudBackends.hpp"

#include "platform/services/cloud/PostgresCloudStore.hpp"
#include "platform/services/cloud/SqliteCloudStore.hpp"
#include "tests/support/ThrowawayPostgres.hpp"

std::vector<CloudBackend> CloudBackends() {
    return {
        {"SQLite", [] { return std::make_unique<SqliteCloudStore>(""); }},
        // A database of its own for every test; a server that cannot start fails the test
        // with its reason, never passes it.
        {"PostgreSQL",
         [] { return std::make_unique<PostgresCloudStore>(ThrowawayPostgres::Shared().FreshDatabase()); }},
    };
}
