/*
 * Turns room messages into frames and back, and splits a service address into host and port. A
 * frame is a four-byte length, highest byte first, followed by that many bytes of JSON. A reader
 * passes the header to ReadLength, reads the body and gives it to ParseBody.
 */
#include "platform/services/RoomWire.hpp"

#include <charconv>

using nlohmann::json;

namespace room_wire {

std::string Frame(const RoomMessage& message) {
    // Text that isn't valid UTF-8 gets replacement characters; by default dump would throw.
    std::string body = message.ToJson().dump(-1, ' ', false, json::error_handler_t::replace);
    const auto n = static_cast<uint32_t>(body.size());
    std::string frame;
    frame.reserve(kHeaderBytes + body.size());
    // A body of 300 bytes gives 0, 0, 1, 44.
    frame.push_back(static_cast<char>((n >> 24) & 0xff));
    frame.push_back(static_cast<char>((n >> 16) & 0xff));
    frame.push_back(static_cast<char>((n >> 8) & 0xff));
    frame.push_back(static_cast<char>(n & 0xff));
    frame += body;
    return frame;
}

uint32_t ReadLength(const unsigned char header[kHeaderBytes]) {
    // Widened before shifting, since a high byte of 128 or more would reach the sign bit of an
    // int.
    return (uint32_t{header[0]} << 24) | (uint32_t{header[1]} << 16) | (uint32_t{header[2]} << 8) | uint32_t{header[3]};
}

namespace {
// The deepest nesting of brackets outside strings.
int DepthOf(std::string_view text) {
    // Brackets inside strings don't count: {"a":["[["]} is 2 deep.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') inString = true;
        else if (ch == '[' || ch == '{') deepest = std::max(deepest, ++depth);
        else if (ch == ']' || ch == '}') --depth;
    }
    return deepest;
}
}  // namespace

std::optional<RoomMessage> ParseBody(std::string_view body, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<RoomMessage> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (body.empty()) return fail("an empty frame");
    // Measured on the raw text, so a body nested too deep is refused before the parser builds
    // anything.
    if (DepthOf(body) > kMaxDepth) return fail("the body nests deeper than " + std::to_string(kMaxDepth) + " levels");
    // The last argument turns exceptions off; bad JSON comes back as a discarded value.
    json parsed = json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded()) return fail("the body is not JSON");
    auto message = RoomMessage::FromJson(parsed);
    if (!message) return fail("the body is not a message (an object with a text \"type\")");
    return message;
}

bool ParseAddress(const std::string& url, std::string& host, int& port) {
    std::string_view rest = url;
    if (rest.starts_with("tcp://")) rest.remove_prefix(6);
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    if (rest.empty()) return false;
    size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos) {
        host = std::string(rest);
        port = kDefaultPort;
        return true;
    }
    std::string_view digits = rest.substr(colon + 1);
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Comparing end refuses trailing text such as "70x".
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 65535 || colon == 0)
        return false;
    host = std::string(rest.substr(0, colon));
    port = value;
    return true;
}

}  // namespace room_wire
