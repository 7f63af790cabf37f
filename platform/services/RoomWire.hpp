#pragma once
// The room service's wire: one message is a 4-byte big-endian length, then that many bytes of
// the message's JSON (RoomMessage::ToJson). Both ends check a frame's length against their cap
// before they allocate anything for it, and a body's nesting before they parse it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Room.hpp"

namespace room_wire {

inline constexpr size_t kHeaderBytes = 4;
// The largest body the service reads from a client.
inline constexpr size_t kDefaultMaxFrameBytes = 64 * 1024;
// The largest body a client reads from the service: the service adds a little to what it
// relays (the sender), so a client takes more than the service does.
inline constexpr size_t kClientMaxFrameBytes = 4 * kDefaultMaxFrameBytes;
// Deeper JSON than this is refused unparsed: no message of ours nests past a handful of levels.
inline constexpr int kMaxDepth = 32;
// The room service's port when the settings name none.
inline constexpr int kDefaultPort = 8471;

// The frame of a message, header included.
std::string Frame(const RoomMessage& message);
uint32_t ReadLength(const unsigned char header[kHeaderBytes]);
// The message a body holds; nullopt with the reason in `why` when it is not JSON, nests too
// deeply or is not a message.
std::optional<RoomMessage> ParseBody(std::string_view body, std::string* why);

// "tcp://host:port", "host:port" or "host" (the default port): false when it is none of these.
bool ParseAddress(const std::string& url, std::string& host, int& port);

}  // namespace room_wire
