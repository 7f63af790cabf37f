#pragma once
// The room client's link to a room service over TCP. Its socket lives on a network thread of
// its own: Send only hands the message over, and what the service says is pushed into the
// client's RoomInbox, which the client drains in its frame loop, so the frame loop never waits
// on the network.
//
// The socket opens at the first message (the client's connect). A connect that fails or takes
// too long reaches the game as "disconnected" with ExceptionOnConnect; a connection that drops,
// or that the service leaves silent past the read time-out, as DisconnectByServer. While the
// socket is open the link pings the service every few seconds, which keeps both ends' idle
// timers from firing.
#include <memory>
#include <string>

#include "platform/services/Room.hpp"
#include "platform/services/RoomWire.hpp"

struct SocketRoomOptions {
    std::string host = "127.0.0.1";
    int port = room_wire::kDefaultPort;
    double connectTimeoutSeconds = 5;
    double readTimeoutSeconds = 20;
    double pingSeconds = 5;
    size_t maxFrameBytes = room_wire::kClientMaxFrameBytes;
};

class SocketRoomTransport : public RoomTransport {
public:
    SocketRoomTransport(SocketRoomOptions options, std::shared_ptr<RoomInbox> inbox);
    ~SocketRoomTransport() override;
    void Send(const RoomMessage& message) override;
    // Waits until the service has answered everything sent so far and its answers are in the
    // inbox; false once the link has been silent for about timeoutSeconds of waiting (a stall of
    // the whole process counts as one short wait, not as its length on the clock). Tests and
    // counted runs use it so that every message reaches its peers at the same frame each time;
    // the game never waits.
    bool Settle(double timeoutSeconds = 10);

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

// A room client for world over a socket to host:port.
std::unique_ptr<RoomClient> MakeSocketRoomClient(World& world, const SocketRoomOptions& options);
