#pragma once
// The cloud record client: writes the player record as JSON to the signed-in account's
// record at the cloud service and reads it once after sign-in. Records are keyed by the
// account id the service issued at sign-in, never by what the player typed. Published in
// DatabaseHandler::dbh in its first frame; it sits on the persistent controller object so
// that every scene that saves reaches it.
//
// One write is out at a time; a newer record waits for it and replaces any record waiting
// before it. Writes asked for before the record read after sign-in has been decided wait for
// that decision: an applied cloud record makes them stale, so they are dropped.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/PlayerData.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/WorldLocal.hpp"

// Who is signed in: the service's answer to a sign-in. The token is never logged or stored.
struct CloudSession {
    std::string accountId;
    std::string email;  // as the service keeps it (trimmed, lower case)
    std::string token;
    bool signedIn() const { return !accountId.empty() && !token.empty(); }
};

// The answer of a record read.
struct CloudRecordRead {
    bool ok = false;     // the service answered the read
    bool found = false;  // the account has a record
    std::string text;    // its JSON text
    std::string error;   // why not, when !ok (a fixed text)
};

class DatabaseHandler : public Component {
public:
    static WorldLocal<Ref<DatabaseHandler>> dbh;
    // The signed-in account (empty before sign-in).
    static WorldLocal<CloudSession> session;

    // The last write failed (or was refused): the cloud copy is older than the local file.
    bool cloudCopyOutOfDate = false;

    ~DatabaseHandler() override;
    void Start() override;

    // Writes the record to the signed-in account's cloud record. "Saved to server" is logged
    // when the service has stored it; a failure is logged and marks the cloud copy out of date.
    void AddNewPlayerData(const PlayerData& data);

    // Reads the signed-in account's record once. `decide` runs on the main thread in a later
    // frame and answers whether the record was applied.
    void ReadRecord(std::function<bool(const CloudRecordRead&)> decide);

    // Keeps the text of a cloud record that was not applied beside the local save
    // ("cloudRecord.kept.json", then .1, .2, ...); the file, or empty when it could not be kept.
    std::filesystem::path KeepAside(const std::string& text);

    bool readPending() const { return readPending_; }

private:
    Routine Write(std::string json);
    Routine Read(std::function<bool(const CloudRecordRead&)> decide);
    void NextWrite();

    bool writing_ = false;
    bool readPending_ = false;
    std::optional<std::string> heldWrite_;
};
