#pragma once
// A small world for the roster, wallet and player-record tests: three empty scenes (title 0,
// main menu 1, loading 2), a persistent controller object carrying the roster manager, the game
// controller (disabled, so no version check runs), the wallet, the tutorial, the story and the
// cloud client, and a data folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/PlayerData.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/DatabaseHandler.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/CloudClient.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/cloud/SqliteCloudStore.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/CorruptSaves.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ControllerObject.hpp"

namespace roster_test {

constexpr float kFrame = 1.0f / 60.0f;

inline std::shared_ptr<const Content> ThreeScenes() { return corrupt_saves::ThreeEmptyScenes(); }

// A record of one Knight named firstName, as a device or the cloud holds it.
inline PlayerData Record(const std::string& email, int32_t gold, float timePlayed, const std::string& firstName) {
    PlayerData d;
    d.email = email;
    d.gold = gold;
    d.timePlayed = timePlayed;
    d.char1class = "Knight";
    d.char1Name = firstName;
    d.char1ID = 1;
    d.unitIDCount = 2;
    return d;
}

class RosterWorld : public test_support::ControllerObject {
public:
    std::filesystem::path dataDir;
    std::unique_ptr<World> world;
    MoneyManager* wallet = nullptr;
    TutorialManager* tm = nullptr;
    StoryManager* sm = nullptr;
    DatabaseHandler* dbh = nullptr;

    // A world with a fresh data folder of its own, removed with it.
    explicit RosterWorld(uint64_t seed = 7) : RosterWorld(FreshTestDir(), seed) { ownsDir_ = true; }
    // A world on a given data folder (a later run of the game on the same device); the folder stays.
    explicit RosterWorld(std::filesystem::path dir, uint64_t seed = 7) : dataDir(std::move(dir)) {
        world = test_support::MakeWorld(ThreeScenes(), seed, dataDir);
        world->services().reachabilityOverride = NetworkReachability::ViaLocalAreaNetwork;
        world->services().cloudOptions = CloudService::CheapHashing();
        world->LoadSceneNow(scenes::kTitleScreen);
        AddController(*world);
        wallet = controller->AddComponent<MoneyManager>();
        tm = controller->AddComponent<TutorialManager>();
        sm = controller->AddComponent<StoryManager>();
        dbh = controller->AddComponent<DatabaseHandler>();
    }

    ~RosterWorld() {
        world.reset();
        std::error_code ec;
        if (ownsDir_) std::filesystem::remove_all(dataDir, ec);
    }
    RosterWorld(const RosterWorld&) = delete;
    RosterWorld& operator=(const RosterWorld&) = delete;

    World& operator*() { return *world; }
    World* operator->() { return world.get(); }
    Services& services() { return world->services(); }
    // Each frame first lets the cloud service answer what is out.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            CloudCall::WaitForAllDone(std::chrono::seconds(10));
            world->Step(kFrame);
        }
    }

    // One request to the cloud service, waited for.
    std::shared_ptr<CloudCall> Call(CloudRequest request) {
        auto call = services().cloud().Send(std::move(request));
        CloudCall::WaitForAllDone(std::chrono::seconds(10));
        return call;
    }
    // The session of an account at the data folder's in-process service, created when new.
    CloudSession AccountSession(const std::string& mail, const std::string& password = "fixture-password") {
        const std::string body = nlohmann::json{{"email", mail}, {"password", password}}.dump();
        Call({"POST", "/v1/accounts", "", body});
        auto call = Call({"POST", "/v1/sessions", "", body});
        nlohmann::json j = nlohmann::json::parse(call->body());
        return CloudSession{j.value("accountId", ""), j.value("email", ""), j.value("token", "")};
    }

    // Sign-in as the sign-in screen does it, then the load that follows a successful sign-in.
    void SignIn(const std::string& mail) {
        CloudSession session = AccountSession(mail);
        DatabaseHandler::session = session;
        pm->email = session.email;
        pm->Load();
    }

    std::filesystem::path SavePath() const { return dataDir / "playerInfo.dat"; }
    bool SaveExists() const { return std::filesystem::exists(SavePath()); }

    PlayerData ReadSave() const {
        std::ifstream in(SavePath(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return PlayerDataFromBytes(bytes);
    }
    void WriteSave(const PlayerData& data) const { WriteBytes(SavePath(), PlayerDataToBytes(data)); }

    // The cloud copy as another device would have left it; the service's status.
    int WriteCloudRecord(const std::string& mail, const PlayerData& data) { return WriteCloudText(mail, PlayerDataToJson(data).dump()); }
    int WriteCloudText(const std::string& mail, const std::string& text) {
        CloudSession s = AccountSession(mail);
        return Call({"PUT", "/v1/records/" + s.accountId, s.token, text})->status();
    }
    // A cloud copy the service's record check would refuse, as a service from before the
    // check (or a damaged database) holds it: stored through a service without the check.
    int PlantCloudText(const std::string& mail, const std::string& text) {
        CloudSession s = AccountSession(mail);
        CloudService unchecked(std::make_unique<SqliteCloudStore>(dataDir / "cloud.db"), CloudService::CheapHashing());
        return unchecked.Handle({"PUT", "/v1/records/" + s.accountId, s.token, text}).status;
    }
    int PlantCloudRecord(const std::string& mail, const PlayerData& data) {
        return PlantCloudText(mail, PlayerDataToJson(data).dump());
    }
    // The account's cloud record as the service has it (null when there is none).
    nlohmann::json CloudRecord(const std::string& mail) {
        CloudSession s = AccountSession(mail);
        auto call = Call({"GET", "/v1/records/" + s.accountId, s.token, ""});
        return call->ok() ? nlohmann::json::parse(call->body()) : nlohmann::json();
    }

    static void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A canvas and a message template, so that the game's message boxes can be read.
    void ShowMessages() {
        messageSpec_.name = "SimpleMessage";
        ObjectSpec label;
        label.name = "Label";
        label.components.push_back(ComponentSpec{"Text", true, {}});
        messageSpec_.children = {label};
        gc->simpleMessagePrefab = &messageSpec_;
        world->CreateObject("Canvas")->AddComponent<Canvas>();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (Text* t : world->FindObjectsOfType<Text>())
            if (t->gameObject()->parent() && t->gameObject()->parent()->name == "SimpleMessage(Clone)")
                out.push_back(t->text);
        return out;
    }

    bool Logged(const std::string& part) const {
        const auto& lines = world->services().logLines;
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    int LogCount(const std::string& line) const {
        const auto& lines = world->services().logLines;
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    // A hero object of class T as the party spawn leaves it.
    template <class T>
    GameObject* MakeHero(const std::string& name, int32_t unitID, int32_t level = 1, int32_t health = 100) {
        GameObject* hero = world->CreateObject(name);
        auto* unit = hero->AddComponent<T>();
        unit->unitID = unitID;
        auto* stats = hero->AddComponent<Character1Stats>();
        stats->uniqueName = name;
        stats->currentLevel = level;
        hero->AddComponent<PlayerCharHealth>()->currentHealth = health;
        return hero;
    }

private:
    bool ownsDir_ = false;
    ObjectSpec messageSpec_;
};

// A data folder shared by several runs of the game, removed at the end of the test.
struct SharedDataDir {
    std::filesystem::path path = FreshTestDir();
    ~SharedDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace roster_test
