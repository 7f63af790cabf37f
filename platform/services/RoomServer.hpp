#pragma once
// The room service behind TCP: RoomServiceCore, unchanged, on one I/O thread, with the wire's
// checks in front of it. roomd runs one; a game with no room address runs one on a loopback
// port inside its own process.
//
// Each connection is ended, with a logged reason, for a frame past the cap, a body that is not
// a message, a message out of phase (a room call before connect, a second connect), a flood
// past the message rate, a backlog of unread answers past its cap, or silence past the idle
// time. Every other refusal is the core's: logged and answered with "rejected". No ending of
// one connection touches another's.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/InProcessRoom.hpp"
#include "platform/services/RoomWire.hpp"

struct RoomServerOptions {
    std::string host = "127.0.0.1";
    int port = room_wire::kDefaultPort;  // 0: any free port
    size_t maxFrameBytes = room_wire::kDefaultMaxFrameBytes;
    // Messages a second one peer may send (a token bucket holding as many).
    int maxMessagesPerSecond = 200;
    size_t maxConnections = 10000;
    size_t maxConnectionsPerAddress = 16;
    // Answers a slow reader has not taken yet; past this its connection ends.
    size_t maxQueuedBytesPerPeer = 1024 * 1024;
    // A connection that sends nothing for this long is ended (clients ping every few seconds).
    double idleSeconds = 30;
    // A player hears the count of players online at most this often (every connect and
    // disconnect changes it for everyone); 0 tells each change at once.
    double statsSeconds = 1;
    // How many players a round of counts tells in one turn of the service's loop, so that a
    // round over thousands of players leaves the relayed calls their turns in between.
    size_t statsPerTurn = 64;
    // Where the log lines go; standard error when empty.
    std::function<void(const std::string&)> log;
};

class RoomServer {
public:
    explicit RoomServer(RoomServerOptions options, std::shared_ptr<RoomServiceCore> core = nullptr);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Listens; the port bound, or -1 (with the reason in error()).
    int Bind();
    const std::string& error() const { return error_; }
    // Serves in the calling thread until Stop.
    void Run();
    // Serves on a thread of its own.
    void Start();
    // Ends every connection and the serving; safe from any thread and from a signal's thread.
    void Stop();

    RoomServiceCore& core() { return *core_; }

    struct Impl;

private:
    std::shared_ptr<RoomServiceCore> core_;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};
