#pragma once
// Readers of a tuning row written as one JSON object: a reader per key, and an error naming
// any other key.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/engine/Registry.hpp"

namespace rowkeys {

template <class Row>
using Readers = std::map<std::string, std::function<void(const nlohmann::json&, Row&, LoadContext&)>>;

// Reads the keys of a row object: each key's reader, and an error for any other key.
template <class Row>
void ReadKeys(const nlohmann::json& j, Row& out, LoadContext& ctx, const Readers<Row>& keys) {
    if (!j.is_object()) throw FieldError("expected an object");
    Row row = out;
    for (const auto& [key, value] : j.items()) {
        auto it = keys.find(key);
        if (it == keys.end()) {
            std::string known;
            for (const auto& [k, reader] : keys) known += (known.empty() ? "" : ", ") + k;
            throw FieldError("unknown key '" + key + "' (keys: " + known + ")");
        }
        try {
            it->second(value, row, ctx);
        } catch (const FieldError& e) {
            throw FieldError(key + ": " + e.what());
        }
    }
    out = std::move(row);
}

// The reader of one key: the member's own field reader and range.
template <class Row, class V>
auto Key(V Row::*member, FieldRange range = {}) {
    return [member, range](const nlohmann::json& j, Row& row, LoadContext& ctx) {
        V value{};
        fields::Read(j, value, ctx);
        fields::CheckRange(value, range);
        row.*member = std::move(value);
    };
}

}  // namespace rowkeys
