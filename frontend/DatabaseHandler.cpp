/*
 * Sends and fetches the signed-in account's record while keeping the requests in order. writing_
 * marks a write that is out, readPending_ a read not yet decided, and heldWrite_ the newest JSON
 * that arrived meanwhile. Write and Read clear their own flag when they finish and then call
 * NextWrite, which sends the held record once neither flag is set.
 */
#include "frontend/DatabaseHandler.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/CloudClient.hpp"
#include "platform/services/Services.hpp"

namespace fs = std::filesystem;

WorldLocal<Ref<DatabaseHandler>> DatabaseHandler::dbh;
WorldLocal<CloudSession> DatabaseHandler::session;
PB_STATIC_RESET([] {
    DatabaseHandler::dbh.reset();
    DatabaseHandler::session = CloudSession{};
});

REGISTER_COMPONENT(DatabaseHandler) {}

DatabaseHandler::~DatabaseHandler() = default;

void DatabaseHandler::Start() { dbh = this; }

void DatabaseHandler::AddNewPlayerData(const PlayerData& data) {
    Services& services = world().services();
    if (!session->signedIn()) {
        services.Log("Nobody is signed in; the record was saved locally only");
        return;
    }
    std::string json;
    try {
        // The record becomes text at once, so a write that has to wait carries the state of this
        // call, not later changes.
        json = PlayerDataToJson(data).dump();
    } catch (const std::exception& e) {
        // A record the cloud cannot carry (text that is not UTF-8): the local file has it.
        services.Log(std::string("Cloud write refused: ") + e.what());
        cloudCopyOutOfDate = true;
        return;
    }
    services.Log("Saving the record of the signed-in account");
    if (writing_ || readPending_) {
        heldWrite_ = std::move(json);
        return;
    }
    StartRoutine(Write(std::move(json)));
}

void DatabaseHandler::NextWrite() {
    if (writing_ || readPending_ || !heldWrite_) return;
    std::string json = std::move(*heldWrite_);
    // Moving the string out leaves the optional filled, so without the reset NextWrite would later
    // send an emptied text.
    heldWrite_.reset();
    StartRoutine(Write(std::move(json)));
}

Routine DatabaseHandler::Write(std::string json) {
    writing_ = true;
    const CloudSession s = session;
    std::shared_ptr<CloudCall> call =
        world().services().cloud().Send({"PUT", "/v1/records/" + s.accountId, s.token, std::move(json)});
    co_await NextFrame();
    CloudCall* c = call.get();
    co_await WaitUntil([c] { return c->isDone(); });
    // This must be cleared before NextWrite below, which does nothing while it is set.
    writing_ = false;
    Services& services = world().services();
    if (call->ok()) {
        services.Log("Saved to server");
        cloudCopyOutOfDate = false;
    } else {
        services.Log("Saving to server failed (" + call->errorCode() + "): " + call->message() +
                     " The cloud copy is out of date; the local file has the record.");
        // A failed record is not queued again. The mark stays until a later write succeeds.
        cloudCopyOutOfDate = true;
    }
    NextWrite();
}

void DatabaseHandler::ReadRecord(std::function<bool(const CloudRecordRead&)> decide) {
    // With nobody signed in, decide is never called.
    if (!session->signedIn()) return;
    // Set before the routine starts, so a save from this moment on is held.
    readPending_ = true;
    StartRoutine(Read(std::move(decide)));
}

Routine DatabaseHandler::Read(std::function<bool(const CloudRecordRead&)> decide) {
    const CloudSession s = session;
    std::shared_ptr<CloudCall> call = world().services().cloud().Send({"GET", "/v1/records/" + s.accountId, s.token, ""});
    co_await NextFrame();
    CloudCall* c = call.get();
    co_await WaitUntil([c] { return c->isDone(); });
    CloudRecordRead result;
    if (call->ok()) {
        result.ok = result.found = true;
        result.text = call->body();
    } else if (call->errorCode() == "NoRecord") {
        // An account without a record is a valid answer: ok is true and found stays false.
        result.ok = true;
    } else {
        result.error = call->errorCode() + ": " + call->message();
    }
    // readPending_ is still set while decide runs, so a save made inside it is held, and dropped
    // below if the record was applied.
    const bool applied = decide(result);
    readPending_ = false;
    // A record taken from the cloud is newer than anything built before it arrived.
    if (applied) heldWrite_.reset();
    NextWrite();
}

fs::path DatabaseHandler::KeepAside(const std::string& text) {
    Services& services = world().services();
    const fs::path& dir = world().dataDir();
    if (dir.empty()) return {};
    std::error_code ec;
    for (int i = 0; i < 1000; ++i) {
        fs::path file = dir / (i == 0 ? std::string("cloudRecord.kept.json") : "cloudRecord.kept.json." + std::to_string(i));
        // Names already taken are skipped, so earlier kept records survive. The suffixes end at
        // .999.
        if (fs::exists(file, ec)) continue;
        std::string error;
        if (!WriteFileAtomically(file, text, &error, true)) {
            services.Log("The cloud record that was not applied could not be kept: " + error);
            return {};
        }
        services.Log("The cloud record that was not applied was kept as " + file.string());
        return file;
    }
    services.Log("The cloud record that was not applied could not be kept: too many kept records");
    return {};
}
