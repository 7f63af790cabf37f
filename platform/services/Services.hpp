#pragma once
// The platform services a world offers the game: the data folder and the stores kept in it.
#include <filesystem>

class Services {
public:
    explicit Services(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
    virtual ~Services() = default;
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Games-services platform: activated once at start-up; we only record that it was.
    void ActivateGamesServices() { gamesServicesActive_ = true; }
    bool gamesServicesActive() const { return gamesServicesActive_; }

private:
    std::filesystem::path dataDir_;
    bool gamesServicesActive_ = false;
};
