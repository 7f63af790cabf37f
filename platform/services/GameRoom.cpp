#include "platform/services/GameRoom.hpp"

#include "platform/engine/World.hpp"
#include "platform/services/RoomServer.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/SocketRoomTransport.hpp"

namespace {
// Hosts the service in this process when the loopback port is free, then talks to whichever
// game holds it; decided at the first message, so a game that never goes online holds no port.
class LocalHostRoomTransport : public RoomTransport {
public:
    explicit LocalHostRoomTransport(std::shared_ptr<RoomInbox> inbox) : inbox_(std::move(inbox)) {}
    ~LocalHostRoomTransport() override {
        link_.reset();
        server_.reset();
    }
    void Send(const RoomMessage& message) override {
        if (!link_) Begin();
        link_->Send(message);
    }
    bool Settle(double timeoutSeconds) override { return !link_ || link_->Settle(timeoutSeconds); }

private:
    void Begin() {
        RoomServerOptions options;
        options.port = room_wire::kDefaultPort;
        // Only this machine's games reach it; a counted run steps far faster than real time.
        options.maxMessagesPerSecond = 100'000;
        options.log = [](const std::string&) {};
        auto server = std::make_unique<RoomServer>(options);
        if (server->Bind() > 0) {
            server->Start();
            server_ = std::move(server);
        }
        SocketRoomOptions link;
        link.port = room_wire::kDefaultPort;
        link_ = std::make_unique<SocketRoomTransport>(link, inbox_);
    }

    std::shared_ptr<RoomInbox> inbox_;
    std::unique_ptr<RoomServer> server_;
    std::unique_ptr<SocketRoomTransport> link_;
};
}  // namespace

std::unique_ptr<RoomClient> MakeGameRoomClient(World& world) {
    const std::string& url = world.services().settings.roomUrl;
    auto inbox = std::make_shared<RoomInbox>();
    if (url.empty())
        return std::make_unique<RoomClient>(world, inbox, std::make_unique<LocalHostRoomTransport>(inbox));
    SocketRoomOptions options;
    if (!room_wire::ParseAddress(url, options.host, options.port)) {
        world.services().Log("settings.json: roomUrl '" + url +
                             "' is not an address such as tcp://host:8471; online play is off");
        return std::make_unique<RoomClient>();
    }
    return std::make_unique<RoomClient>(world, inbox, std::make_unique<SocketRoomTransport>(options, inbox));
}
