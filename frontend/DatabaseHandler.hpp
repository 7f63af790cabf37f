#pragma once
#include "platform/engine/WorldLocal.hpp"
// The cloud record client: turns the signed-in e-mail into the key of the player's cloud record
// and writes the player record as JSON under "users/<key>". The roster manager saves through
// it and reads the same path through it when it loads. Published in DatabaseHandler::dbh in
// its first frame; it must stay reachable in every scene that saves, so it belongs on the
// persistent controller object.
#include <functional>
#include <memory>
#include <string>

#include "core/PlayerData.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/services/CloudDatabase.hpp"

class DatabaseHandler : public Component {
public:
    static WorldLocal<Ref<DatabaseHandler>> dbh;
    // The e-mail typed at sign-in (empty before); after a record write, that record's key.
    static WorldLocal<std::string> email;

    ~DatabaseHandler() override;
    void Start() override;

    // Writes the record at "users/" + the key of PartyManager.email, replacing what is there.
    // Not awaited: the game never looks at the outcome (a refusal goes to the debug log).
    void AddNewPlayerData(const PlayerData& data);

    // Reads a path once, acting for the account of `email`; the completion runs on the main
    // thread in a later frame.
    void ReadOnce(const std::string& path, CloudDatabase::ReadCallback done);

    // The record key of an e-mail: every "@" becomes "XATX", then every ".com" is removed.
    static std::string EmailKey(const std::string& email);

    CloudDatabase& cloud();

private:
    std::unique_ptr<CloudDatabase> cloud_;
};
