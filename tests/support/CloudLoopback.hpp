#pragma once
// cloudd's HTTP front and service core on 127.0.0.1 (a free port), on a database file of
// its own, for the tests of the sign-in client and the cloud record.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/cloud/CloudService.hpp"
#include "platform/services/cloud/SqliteCloudStore.hpp"
#include "services/cloudd/CloudServer.hpp"
#include "tests/support/GameWorld.hpp"

struct CloudLoopback {
    std::filesystem::path dir = FreshTestDir();
    std::filesystem::path dbFile = dir / "cloudd.db";
    std::atomic<int64_t> now{1'000'000};
    std::unique_ptr<CloudService> service;
    std::unique_ptr<CloudServer> server;
    int port = -1;

    CloudLoopback() {
        CloudServiceOptions options = CloudService::CheapHashing();
        options.clock = [this] { return now.load(); };
        service = std::make_unique<CloudService>(std::make_unique<SqliteCloudStore>(dbFile), options);
        server = std::make_unique<CloudServer>(*service);
        port = server->Bind("127.0.0.1", 0);
        if (port > 0) server->Start();
    }
    ~CloudLoopback() {
        server.reset();
        service.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
};
