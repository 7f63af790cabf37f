/*
 * Keeps the records as one JSON object, in a file or in memory, with each account's value under
 * "users". Write and ReadOnce both pass CheckPath first and then take a fresh copy of the whole
 * object from LoadRoot, so no state is cached between calls when there is a file. Write changes
 * its copy and stores it only once every step before has succeeded. ReadOnce does its reading at
 * once but delivers the outcome, good or bad, through the post function.
 */
#include "platform/services/CloudDatabase.hpp"

#include <fstream>
#include <sstream>

#include "platform/services/Services.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// The slash is part of the prefix, so what follows it is the bare key.
constexpr std::string_view kUsers = "users/";
// Larger than any database of player records this game writes; a bigger file is not read.
constexpr std::uintmax_t kMaxDatabaseBytes = 256u * 1024u * 1024u;
// Counted in bytes, so a key outside ASCII reaches the limit with fewer characters.
constexpr size_t kMaxKeyBytes = 768;
}  // namespace

CloudDatabase::CloudDatabase(fs::path file, Post postToMainThread)
    : file_(std::move(file)), post_(std::move(postToMainThread)) {}

bool CloudDatabase::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes) return false;
    for (char ch : key) {
        // Where char is signed, the UTF-8 byte 0xC3 would be -61 and fail the control character
        // test below; as 195 it passes.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return false;
        if (ch == '.' || ch == '#' || ch == '$' || ch == '[' || ch == ']' || ch == '/') return false;
    }
    return true;
}

bool CloudDatabase::CheckPath(const std::string& path, std::string& error) const {
    if (path.compare(0, kUsers.size(), kUsers) != 0) {
        error = "the path '" + path + "' is not a player record";
        return false;
    }
    const std::string key = path.substr(kUsers.size());
    if (!IsValidKey(key)) {
        error = "the key '" + key + "' holds characters the cloud database does not accept";
        return false;
    }
    // Signed in as "ann", "users/ann" passes and "users/bob" is refused. The empty account is
    // tested first to give its own reason.
    if (account_.empty() || key != account_) {
        error = account_.empty() ? "nobody is signed in" : "the record '" + path + "' belongs to another account";
        return false;
    }
    return true;
}

bool CloudDatabase::LoadRoot(json& root, std::string& error) const {
    if (file_.empty()) {
        root = memory_;
        return true;
    }
    std::error_code ec;
    if (!fs::exists(file_, ec)) {
        // A file that does not exist yet is an empty database, so the first Write can create it.
        root = json::object();
        return true;
    }
    const std::uintmax_t size = fs::file_size(file_, ec);
    if (ec || size > kMaxDatabaseBytes) {
        error = "the cloud database file cannot be read";
        return false;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        error = "the cloud database file cannot be opened";
        return false;
    }
    try {
        root = json::parse(in);
    } catch (const json::exception& e) {
        error = std::string("the cloud database file is broken: ") + e.what();
        return false;
    }
    if (!root.is_object()) {
        error = "the cloud database file is broken: its root is not a JSON object";
        return false;
    }
    // A "users" of another kind is as unreadable as a torn file: replacing it with an empty
    // set of records would drop every account in it.
    if (auto users = root.find("users"); users != root.end() && !users->is_object()) {
        error = std::string("the cloud database file is broken: \"users\" holds a JSON ") + users->type_name();
        return false;
    }
    return true;
}

// The whole database is read, changed in one record and written back, so the other accounts'
// records are carried over. A failure at any step leaves the stored data as it was.
bool CloudDatabase::Write(const std::string& path, const json& value, std::string* error) {
    std::string problem;
    json root;
    if (!CheckPath(path, problem) || !LoadRoot(root, problem)) {
        if (error) *error = problem;
        return false;
    }
    // Creates "users" when it is missing; LoadRoot has already refused a "users" that is not an
    // object.
    root["users"][path.substr(kUsers.size())] = value;
    std::string text;
    try {
        text = root.dump();
    } catch (const json::exception& e) {
        // A text value that is not UTF-8 cannot be stored; nothing is written.
        if (error) *error = std::string("the record cannot be stored as JSON: ") + e.what();
        return false;
    }
    if (file_.empty()) {
        // Reached only after dump() succeeded, so the memory database refuses the same values as
        // the file does.
        memory_ = std::move(root);
        return true;
    }
    if (!WriteFileAtomically(file_, text, &problem, true)) {
        if (error) *error = problem;
        return false;
    }
    return true;
}

void CloudDatabase::ReadOnce(const std::string& path, ReadCallback callback) {
    CloudReadResult result;
    json root;
    // A refused path or unreadable database leaves ok false with the reason in error, and still
    // reaches the callback through the post below.
    if (CheckPath(path, result.error) && LoadRoot(root, result.error)) {
        result.ok = true;
        const std::string key = path.substr(kUsers.size());
        auto users = root.find("users");
        if (users != root.end() && users->is_object()) {
            auto record = users->find(key);
            // A stored null counts as no record: found stays false and text keeps its default
            // "null".
            if (record != users->end() && !record->is_null()) {
                result.found = true;
                // Compact text; bytes that are not UTF-8 are replaced, where the default handler
                // would throw.
                result.text = record->dump(-1, ' ', false, json::error_handler_t::replace);
            }
        }
    }
    // Callback and result move into the closure, because it runs after this call has returned.
    post_([callback = std::move(callback), result = std::move(result)] { callback(result); });
}
