#include "frontend/DatabaseHandler.hpp"

#include "core/PartyManager.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

WorldLocal<Ref<DatabaseHandler>> DatabaseHandler::dbh;
WorldLocal<std::string> DatabaseHandler::email;
PB_STATIC_RESET([] {
    DatabaseHandler::dbh.reset();
    DatabaseHandler::email->clear();
});

REGISTER_COMPONENT(DatabaseHandler) {}

DatabaseHandler::~DatabaseHandler() = default;

void DatabaseHandler::Start() { dbh = this; }

namespace {
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}
}  // namespace

std::string DatabaseHandler::EmailKey(const std::string& mail) {
    std::string key = mail;
    ReplaceAll(key, "@", "XATX");
    ReplaceAll(key, ".com", "");
    return key;
}

CloudDatabase& DatabaseHandler::cloud() {
    if (!cloud_) {
        World* w = &world();
        const auto& dir = w->dataDir();
        cloud_ = std::make_unique<CloudDatabase>(dir.empty() ? std::filesystem::path() : dir / "cloudDatabase.json",
                                                 [w](std::function<void()> done) { w->QueueInput(std::move(done)); });
    }
    return *cloud_;
}

void DatabaseHandler::AddNewPlayerData(const PlayerData& data) {
    Services& services = world().services();
    PartyManager* pm = PartyManager::pm.get();
    const std::string key = EmailKey(pm ? pm->email : std::string());
    services.Log("Saving under email: " + key);
    std::string error;
    try {
        // The signed-in account is the one the sign-in left in `email`; the record goes to the
        // roster's e-mail, and the database refuses it when the two are not the same player.
        CloudDatabase& db = cloud();
        db.SignIn(EmailKey(email));
        if (!db.Write("users/" + key, PlayerDataToJson(data), &error)) {
            services.Log("Cloud write refused: " + error);
            return;
        }
    } catch (const PlayerRecordError& e) {
        services.Log(std::string("Cloud write refused: ") + e.what());
        return;
    }
    email = key;
}

void DatabaseHandler::ReadOnce(const std::string& path, CloudDatabase::ReadCallback done) {
    CloudDatabase& db = cloud();
    db.SignIn(EmailKey(email));
    db.ReadOnce(path, std::move(done));
}
