#pragma once
// The cloud JSON database as the game sees it: records addressed by path ("users/<key>"),
// written whole and read once. This one runs in-process on a JSON file in the data folder;
// the networked service comes later behind the same calls.
//
// A client is signed in as one account key and may read and write only its own record,
// "users/<its key>". Keys are checked the way a realtime database checks them: no empty key,
// no '.', '#', '$', '[', ']', '/' and no control characters.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

struct CloudReadResult {
    bool ok = false;        // the read was carried out
    std::string error;      // why not, when !ok
    bool found = false;     // the path holds a value
    std::string text = "null";  // the raw JSON text stored there ("null" when nothing is)
};

class CloudDatabase {
public:
    // How a completion reaches the main thread; it must run it in a later frame.
    using Post = std::function<void(std::function<void()>)>;
    using ReadCallback = std::function<void(const CloudReadResult&)>;

    // file empty: the database lives in memory only.
    CloudDatabase(std::filesystem::path file, Post postToMainThread);

    // The account this client acts for; empty: nobody is signed in.
    void SignIn(std::string accountKey) { account_ = std::move(accountKey); }
    const std::string& account() const { return account_; }

    // Replaces the value at path. Refused (false, with the reason) for a path other than the
    // signed-in account's record, and when the stored database cannot be read: a broken
    // database file is never overwritten.
    bool Write(const std::string& path, const nlohmann::json& value, std::string* error = nullptr);

    // Reads the value at path once; the callback gets the result through the main-thread post,
    // never inside this call.
    void ReadOnce(const std::string& path, ReadCallback callback);

    static bool IsValidKey(std::string_view key);

private:
    bool CheckPath(const std::string& path, std::string& error) const;
    bool LoadRoot(nlohmann::json& root, std::string& error) const;

    std::filesystem::path file_;
    Post post_;
    std::string account_;
    nlohmann::json memory_ = nlohmann::json::object();  // the database when there is no file
};
