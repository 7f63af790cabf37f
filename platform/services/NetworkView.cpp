/*
 * Carries the component state and remote calls of a networked object. A ViewStream is either
 * writing, where Send appends typed values, or reading, where Receive takes them back; Encode and
 * Decode turn such values into tagged JSON and back. The values have a type but no name, so a
 * reader must ask for them in the order in which they were written. NetworkView picks the
 * components that take part, and leaves control and the sending of calls to the room service of
 * its world.
 */
#include "platform/services/NetworkView.hpp"

#include <cmath>
#include <limits>

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

using nlohmann::json;

// ---------------------------------------------------------------- stream

const char* StreamTypeName(StreamType type) {
    switch (type) {
        case StreamType::Int32:
            return "int32";
        case StreamType::Float:
            return "float";
        case StreamType::Bool:
            return "bool";
        case StreamType::String:
            return "string";
    }
    // Reached only by a value outside the named types, such as one from a bad cast.
    return "?";
}

// Relies on StreamType listing its types in the same order as the alternatives of StreamValue.
// Reordering one without the other would label values with the wrong type.
StreamType TypeOf(const StreamValue& value) { return static_cast<StreamType>(value.index()); }

// Makes a reading stream that holds its own values; a Send on it is ignored.
ViewStream::ViewStream(std::vector<StreamValue> values, int senderActorNumber)
    : writing_(false), values_(std::move(values)), sender_(senderActorNumber) {}

void ViewStream::Send(int32_t value) {
    if (writing_) values_.emplace_back(value);
}
void ViewStream::Send(float value) {
    if (writing_) values_.emplace_back(value);
}
void ViewStream::Send(bool value) {
    if (writing_) values_.emplace_back(value);
}
void ViewStream::Send(const std::string& value) {
    if (writing_) values_.emplace_back(value);
}
// Without this overload a text literal would go to Send(bool), because C++ prefers the built-in
// pointer-to-bool conversion to building a std::string. Null is sent as an empty text.
void ViewStream::Send(const char* value) { Send(std::string(value ? value : "")); }

bool ViewStream::Receive(int32_t& out) { return Take(out); }
bool ViewStream::Receive(float& out) { return Take(out); }
bool ViewStream::Receive(bool& out) { return Take(out); }
bool ViewStream::Receive(std::string& out) { return Take(out); }

// Looks without advancing, so the next read still starts at this value. The end of the stream and
// a writing stream both give nullopt.
std::optional<StreamType> ViewStream::PeekType() const {
    if (writing_ || next_ >= values_.size()) return std::nullopt;
    return TypeOf(values_[next_]);
}

// Keeps the first error only, as later ones are often just its consequence. Positions are reported
// from 1: index 2 in a stream of two values reads "value 3: expected float, the stream has only
// 2".
void ViewStream::Fail(size_t index, StreamType wanted) {
    if (!error_.empty()) return;
    if (index >= values_.size())
        error_ = "value " + std::to_string(index + 1) + ": expected " + StreamTypeName(wanted) + ", the stream has only " +
                 std::to_string(values_.size());
    else
        error_ = "value " + std::to_string(index + 1) + ": expected " + StreamTypeName(wanted) + ", found " +
                 StreamTypeName(TypeOf(values_[index]));
}

// Each value becomes a pair of tag and value: 7, 1.5f and true give
// [["i",7],["f",1.5],["b",true]]. The tag settles the type, which a bare JSON number would leave
// open. Decode must know each tag written here.
json ViewStream::Encode(const std::vector<StreamValue>& values) {
    json out = json::array();
    for (const auto& v : values) {
        switch (TypeOf(v)) {
            case StreamType::Int32:
                out.push_back(json::array({"i", std::get<int32_t>(v)}));
                break;
            case StreamType::Float:
                out.push_back(json::array({"f", std::get<float>(v)}));
                break;
            case StreamType::Bool:
                out.push_back(json::array({"b", std::get<bool>(v)}));
                break;
            case StreamType::String:
                out.push_back(json::array({"s", std::get<std::string>(v)}));
                break;
        }
    }
    return out;
}

// All or nothing: the first bad entry ends the work and no values are returned. The error pointer
// may be null, and its text is written only on failure.
std::optional<std::vector<StreamValue>> ViewStream::Decode(const json& wire, std::string* error) {
    auto fail = [&](size_t i, const std::string& why) -> std::optional<std::vector<StreamValue>> {
        if (error) *error = "stream value " + std::to_string(i + 1) + ": " + why;
        return std::nullopt;
    };
    if (!wire.is_array()) {
        if (error) *error = "the stream is not a list";
        return std::nullopt;
    }
    std::vector<StreamValue> values;
    values.reserve(wire.size());
    for (size_t i = 0; i < wire.size(); ++i) {
        const json& e = wire[i];
        if (!e.is_array() || e.size() != 2 || !e[0].is_string()) return fail(i, "expected [type, value]");
        const std::string tag = e[0].get<std::string>();
        const json& v = e[1];
        if (tag == "i") {
            int64_t n;
            // The JSON parser stores non-negative numbers as unsigned, and these are compared
            // before the conversion: 18446744073709551615 turned into int64_t first would become
            // -1 and pass as valid.
            if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX))
                n = static_cast<int64_t>(v.get<uint64_t>());
            else if (v.is_number_integer() && !v.is_number_unsigned())
                n = v.get<int64_t>();
            else
                return fail(i, "not a 32-bit integer");
            // Catches what the signed branch lets through, such as -2147483649.
            if (n < INT32_MIN || n > INT32_MAX) return fail(i, "not a 32-bit integer");
            values.emplace_back(static_cast<int32_t>(n));
        } else if (tag == "f") {
            if (!v.is_number()) return fail(i, "not a number");
            // A whole number is accepted too, so ["f",2] becomes 2.0f.
            double d = v.get<double>();
            // A double past the float range would arrive as an infinite float.
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
                return fail(i, "not a finite number");
            values.emplace_back(static_cast<float>(d));
        } else if (tag == "b") {
            if (!v.is_boolean()) return fail(i, "not true/false");
            values.emplace_back(v.get<bool>());
        } else if (tag == "s") {
            if (!v.is_string()) return fail(i, "not a text");
            values.emplace_back(v.get<std::string>());
        } else {
            return fail(i, "unknown type '" + tag + "'");
        }
    }
    return values;
}

// ---------------------------------------------------------------- view

bool NetworkView::IsMine() const { return world().services().room().Controls(*this); }

// The pointers belong to the game object's components, so use them before that list changes. With
// names given, the order follows observed, not the object: {"B","A"} puts B first. Each name takes
// the first live component of that type that can stream, and a name without one is skipped. Sender
// and receiver need the same order, since the stream does not say which component a value came
// from.
std::vector<StreamObserver*> NetworkView::Observers() const {
    std::vector<StreamObserver*> out;
    const auto& components = gameObject()->components();
    if (observed.empty()) {
        for (const auto& c : components)
            if (!c->destroyPending())
                if (auto* o = dynamic_cast<StreamObserver*>(c.get())) out.push_back(o);
        return out;
    }
    for (const std::string& name : observed)
        for (const auto& c : components)
            if (!c->destroyPending() && c->typeName() == name)
                if (auto* o = dynamic_cast<StreamObserver*>(c.get())) {
                    out.push_back(o);
                    break;
                }
    return out;
}

// Checks neither the name nor control of the view here; both are left to the room service.
void NetworkView::SendRpc(const std::string& method, json args) {
    world().services().room().Rpc(*this, method, std::move(args));
}

REGISTER_COMPONENT(NetworkView) {
    t.Field("viewId", &NetworkView::viewId)
        .Doc("The view's id in the room: a scene object's fixed id, from 1 to 999; 0 for one given at run time.");
    t.Field("observed", &NetworkView::observed)
        .Doc("Type names of the components whose state the view sends, in order; empty sends every streaming component of the object.");
}
