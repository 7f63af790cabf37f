#pragma once
// The platform services a world offers the game: the data folder and the stores kept in it,
// the network's reachability, the URL opener, analytics, and the debug log.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Room.hpp"
#include "platform/services/WallClock.hpp"
#include "platform/services/cloud/CloudService.hpp"

class CloudClient;

// Addresses the game talks to and what the device is. Defaults live in Endpoints.cpp; a
// settings.json in the data folder can replace any of them.
struct ServiceSettings {
    std::string probeUrl;
    std::string versionUrl;
    std::string storeUrl;
    std::string changelogUrl;
    // cloudd's address ("http://host:8470"); empty: the service runs in-process on the data folder.
    std::string cloudUrl;
    // roomd's address ("tcp://host:8471"); empty: the first game on the machine hosts the room
    // service on loopback and the others join it.
    std::string roomUrl;
    long httpConnectTimeoutSeconds = 5;
    long httpTotalTimeoutSeconds = 10;
    // Whether the device's screen takes touches ("touchScreen": true); the desktop build's window
    // takes the mouse, so off unless the settings say so.
    bool touchScreen = false;
    static ServiceSettings Defaults();
};

enum class NetworkReachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

// Key-value preferences in one JSON file, written atomically at every change. A file that
// cannot be read is moved aside (never overwritten) and the store starts empty.
class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file);
    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool HasKey(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    const std::string& loadProblem() const { return loadProblem_; }

private:
    void Write();
    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    std::string loadProblem_;
};

// Secrets (the remembered password) in a file only the user can read.
class CredentialStore {
public:
    explicit CredentialStore(std::filesystem::path file);
    std::optional<std::string> Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
    void Remove(const std::string& key);
    const std::string& loadProblem() const { return loadProblem_; }
    void Clear();

private:
    void Write();
    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    std::string loadProblem_;
};

class Services {
public:
    explicit Services(std::filesystem::path dataDir);
    virtual ~Services();
    const std::filesystem::path& dataDir() const { return dataDir_; }

    ServiceSettings settings;

    PreferenceStore& preferences() { return *preferences_; }
    CredentialStore& credentials() { return *credentials_; }

    // Reachability as the platform reports it; tests can set it.
    NetworkReachability networkReachability() const;
    std::optional<NetworkReachability> reachabilityOverride;

    // Opens a web page in the user's browser (or only records it when opening is off).
    void OpenURL(const std::string& url);
    std::vector<std::string> openedUrls;
    bool launchBrowser = false;

    // Analytics: named events with values, appended as JSON lines to analytics.log.
    void AnalyticsEvent(const std::string& name, const nlohmann::json& values);
    std::vector<nlohmann::json> analyticsEvents;

    // Development log lines; kept in memory and appended to debug.log (to standard error
    // when that file cannot be written).
    void Log(const std::string& line);
    std::vector<std::string> logLines;

    // Games-services platform: activated once at start-up; we only record that it was.
    void ActivateGamesServices() { gamesServicesActive_ = true; }
    bool gamesServicesActive() const { return gamesServicesActive_; }

    // The multiplayer room client.
    RoomClient& room() { return *room_; }
    void SetRoom(std::unique_ptr<RoomClient> r) { room_ = std::move(r); }

    // The calendar clock (UTC now, local offset); tests put a settable one in its place.
    WallClock& wallClock() { return *wallClock_; }
    void SetWallClock(std::unique_ptr<WallClock> c) { wallClock_ = std::move(c); }

    // Saves flush the file and its folder to the disk before they count as done; off only
    // where a measurement needs the write alone.
    bool durableWrites = true;
    // The cloud sign-in and record service: cloudd at settings.cloudUrl, or in-process on
    // "<data folder>/cloud.db". Made at first use, so tests can set the address first.
    CloudClient& cloud();
    // The in-process service's options (tests take cheaper password hashing).
    CloudServiceOptions cloudOptions;

    // What the game asked of the device.
    bool touchActsAsMouse = false;
    bool screenNeverSleeps = false;

private:
    bool AppendLine(const std::string& file, const std::string& line);
    std::filesystem::path dataDir_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<CredentialStore> credentials_;
    std::unique_ptr<RoomClient> room_ = std::make_unique<RoomClient>();
    std::unique_ptr<WallClock> wallClock_ = std::make_unique<WallClock>();
    std::unique_ptr<CloudClient> cloud_;
    bool gamesServicesActive_ = false;
};

// Writes a file through a temporary file of its own name (file + ".tmp." + a unique ending),
// flushed, renamed over the old one, and the folder flushed so the rename survives a power
// cut; `durable` false leaves out both flushes. False when the file was not replaced: the old
// file is untouched and `error` says what failed and why. True when the new file is in place;
// `error` then holds a warning when the folder could not be flushed (the rename is done, but a
// power cut may still undo it), and is left alone otherwise.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes, std::string* error = nullptr,
                         bool ownerOnly = false, bool durable = true);
// Removes the temporary files of writes that never ended (a kill or a crash mid-write) from a
// folder: only names of WriteFileAtomically's pattern that no running write holds. Returns how
// many it removed. The services run it on the data folder when they start.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);
// The folder flush of WriteFileAtomically (fsync); tests put a failing one in its place.
extern int (*g_folderFlush)(int fd);

// The first free name of file + suffix, file + suffix + ".1", ".2", ...: a file kept aside
// never replaces an earlier one. Empty when none is free.
std::filesystem::path FreeAsideName(const std::filesystem::path& file, const std::string& suffix);
// Renames file to FreeAsideName(file, suffix) and returns the new name; empty (with the
// reason in `error`) when it could not.
std::filesystem::path MoveAside(const std::filesystem::path& file, const std::string& suffix,
                                std::string* error = nullptr);
