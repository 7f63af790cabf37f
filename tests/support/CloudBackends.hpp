#pragma once
// The cloud store backends every cloud service test runs on: SQLite in memory, and PostgreSQL
// on a throwaway server of the test's own.
#include <functional>
#include <memory>
#include <vector>

#include "platform/services/cloud/CloudStore.hpp"

struct CloudBackend {
    const char* name;
    // A fresh, empty store.
    std::function<std::unique_ptr<CloudStore>()> make;
};

std::vector<CloudBackend> CloudBackends();
