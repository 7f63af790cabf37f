/*
 * Keeps a game's preferences, secrets, settings and logs in one data folder, and gives it the
 * network's state and a browser opener. Both stores load a whole JSON object into memory, answer
 * reads from it and rewrite the file at every change through WriteFileAtomically; a file that does
 * not parse goes through MoveAside first. The Services constructor applies the settings, clears
 * stale temporary files and then builds the stores, while the cloud client waits for the first
 * cloud() call. With an empty data folder path, the stores and logs stay in memory.
 */
#include "platform/services/Services.hpp"

#include "platform/services/CloudClient.hpp"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <fstream>
#include <sstream>

extern char** environ;
namespace fs = std::filesystem;
using nlohmann::json;

int (*g_folderFlush)(int fd) = ::fsync;

namespace {
constexpr std::string_view kTemporaryInfix = ".tmp.";
constexpr std::size_t kTemporaryEnding = 6;  // mkostemp's XXXXXX

// A temporary file of WriteFileAtomically: "<file>.tmp." and six letters or digits.
bool IsTemporaryName(const std::string& name) {
    // The extra 1 asks for at least one character of file name before the infix, so the shortest
    // match has 5 + 6 + 1 = 12 characters. For "a.tmp.Xy12Zz" `at` is 12 - 6 - 5 = 1, where
    // ".tmp." begins.
    if (name.size() < kTemporaryInfix.size() + kTemporaryEnding + 1) return false;
    const std::size_t at = name.size() - kTemporaryEnding - kTemporaryInfix.size();
    if (name.compare(at, kTemporaryInfix.size(), kTemporaryInfix) != 0) return false;
    for (std::size_t i = name.size() - kTemporaryEnding; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}
}  // namespace

bool WriteFileAtomically(const fs::path& file, const std::string& bytes, std::string* error, bool ownerOnly,
                         bool durable) {
    // Reads errno for the reason, so no call that may change errno can come between the failure
    // and this one.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " (" + file.string() + "): " + std::strerror(errno);
        return false;
    };
    if (file.empty()) {
        if (error) *error = "no file name";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // A name of its own for every write: two games on one data folder never share one.
    std::string tmp = file.string() + ".tmp.XXXXXX";
    // mkostemp creates the file readable and writable by its owner alone, which is what
    // `ownerOnly` relies on; other files are opened up to 0644 below.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temporary file");
    // Held until the file is renamed or gone: a temporary file nobody holds is left over from
    // a write that never ended, and the next start removes it (RemoveStaleTemporaryFiles).
    ::flock(fd, LOCK_EX);
    // For failures while the descriptor is still open. Closing and unlinking can change errno, so
    // the first failure's value is put back before `fail` turns it into text.
    auto discard = [&](const std::string& what) {
        const int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return fail(what);
    };
    if (!ownerOnly && ::fchmod(fd, 0644) != 0) return discard("cannot set the temporary file's mode");
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked: if 4096 of 10000 go through, the next round
        // starts at offset 4096 and asks for 5904. A signal that interrupts the call before any
        // byte is written just repeats it.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return discard("cannot write the temporary file");
        done += static_cast<size_t>(n);
    }
    // Flushed before the rename, so that after a power cut the final name does not point to a file
    // whose bytes never reached the disk.
    if (durable && ::fsync(fd) != 0) return discard("cannot flush the temporary file");
    // A write error can surface as late as the close, so it is checked before the old file is
    // replaced. The descriptor is not closed a second time, which is why this path does not use
    // `discard`.
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot close the temporary file");
    }
    // The temporary file sits in the target's own folder, hence on the same file system, where
    // rename swaps the name in one step: a reader finds either the old file or the new one, never
    // half of one.
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot replace the file");
    }
    if (durable) {
        // The rename lives in the folder: flush the folder too, or a power cut can undo it.
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        // The file is replaced by now: a flush that fails is a warning, not a failed write.
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The flush runs only when the folder could be opened. Its errno, or that of the failed
        // open, is kept across the close for the warning.
        const bool synced = dir >= 0 && g_folderFlush(dir) == 0;
        const int saved = errno;
        if (dir >= 0) ::close(dir);
        errno = saved;
        if (!synced) fail("the file was written, but its folder could not be flushed to the disk");
    }
    return true;
}

// Looks at the folder's own entries, not at subfolders. A folder that is missing or cannot be
// listed ends the loop at once and gives 0.
int RemoveStaleTemporaryFiles(const fs::path& folder) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name) || !it->is_regular_file(ec)) continue;
        // O_NOFOLLOW makes the open fail on a symbolic link, so a link with a matching name is
        // left alone. The descriptor is needed to ask for the lock that WriteFileAtomically takes;
        // the kernel drops that lock when its process dies.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A writer of another game on this folder still holds its file; a dead one holds none.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(it->path().c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

// With "preferences.json.broken" taken, the next candidate is "preferences.json.broken.1", and so
// on up to ".9999". A name whose existence cannot be determined counts as taken.
fs::path FreeAsideName(const fs::path& file, const std::string& suffix) {
    std::error_code ec;
    for (int i = 0; i < 10000; ++i) {
        fs::path aside = file;
        aside += i == 0 ? suffix : suffix + "." + std::to_string(i);
        if (!fs::exists(aside, ec) && !ec) return aside;
    }
    return {};
}

// The suffix is added to the full path, so the file stays in its folder and the rename never has
// to copy it to another file system.
fs::path MoveAside(const fs::path& file, const std::string& suffix, std::string* error) {
    const fs::path aside = FreeAsideName(file, suffix);
    if (aside.empty()) {
        if (error) *error = "no free name to keep " + file.string() + " under";
        return {};
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        if (error) *error = "cannot move " + file.string() + " aside: " + ec.message();
        return {};
    }
    return aside;
}

namespace {
// Reads a JSON object file; a broken one is moved aside so nothing overwrites it.
// `secret`: the file holds secrets, so the parser's message (which quotes what it read) is
// left out of the report.
json ReadJsonObjectFile(const fs::path& file, std::string& problem, bool secret = false) {
    // A missing file is the normal first start: it gives an empty object and leaves `problem`
    // empty, so nothing is reported. An existing file with no content does not parse and is
    // treated as broken.
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return json::object();
    std::ifstream in(file);
    try {
        json j = json::parse(in);
        if (j.is_object()) return j;
        problem = file.string() + " is not a JSON object";
    } catch (const std::exception& e) {
        problem = file.string() + " cannot be read" + (secret ? std::string() : std::string(": ") + e.what());
    }
    std::string error;
    const fs::path aside = MoveAside(file, ".broken", &error);
    problem += aside.empty() ? "; " + error : "; it was kept as " + aside.string();
    return json::object();
}
}  // namespace

// ---- preferences

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) { values_ = ReadJsonObjectFile(file_, loadProblem_); }

// A value of another type counts as absent: a stored 1.5 or "3" gives the fallback. HasKey looks
// at the key alone and still says true for it.
int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}
bool PreferenceStore::HasKey(const std::string& key) const { return values_.contains(key); }
void PreferenceStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Write();
}
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Write();
}
void PreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    Write();
}
void PreferenceStore::DeleteAll() {
    values_ = json::object();
    Write();
}
void PreferenceStore::Write() {
    // An empty path means a store without a file. Bytes that are not valid UTF-8 are written as
    // the replacement character, where the default handler would make dump throw.
    if (!file_.empty()) WriteFileAtomically(file_, values_.dump(2, ' ', false, json::error_handler_t::replace));
}

// ---- credentials

CredentialStore::CredentialStore(fs::path file) : file_(std::move(file)) {
    values_ = ReadJsonObjectFile(file_, loadProblem_, true);
}
std::optional<std::string> CredentialStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
void CredentialStore::Set(const std::string& key, const std::string& value) {
    values_[key] = value;
    Write();
}
void CredentialStore::Remove(const std::string& key) {
    values_.erase(key);
    Write();
}
void CredentialStore::Clear() {
    values_ = json::object();
    Write();
}
void CredentialStore::Write() {
    // Passes `ownerOnly`, so the temporary file keeps its owner-only mode and the renamed file has
    // it too, even if an earlier file at this path was more open.
    if (!file_.empty()) WriteFileAtomically(file_, values_.dump(-1, ' ', false, json::error_handler_t::replace), nullptr, true);
}

// ---- services

Services::Services(fs::path dataDir) : settings(ServiceSettings::Defaults()), dataDir_(std::move(dataDir)) {
    fs::path prefs, creds;
    if (!dataDir_.empty()) {
        prefs = dataDir_ / "preferences.json";
        creds = dataDir_ / "credentials.json";
        std::string problem;
        json overrides = ReadJsonObjectFile(dataDir_ / "settings.json", problem);
        // Replaces a default only when the key is present and holds a string; any other type
        // leaves the default without a log line, unlike touchScreen below.
        auto take = [&](const char* key, std::string& out) {
            if (overrides.contains(key) && overrides[key].is_string()) out = overrides[key].get<std::string>();
        };
        take("probeUrl", settings.probeUrl);
        take("versionUrl", settings.versionUrl);
        take("storeUrl", settings.storeUrl);
        take("changelogUrl", settings.changelogUrl);
        take("cloudUrl", settings.cloudUrl);
        take("roomUrl", settings.roomUrl);
        if (overrides.contains("touchScreen")) {
            if (overrides["touchScreen"].is_boolean())
                settings.touchScreen = overrides["touchScreen"].get<bool>();
            else
                Log("settings.json: touchScreen is not true or false; it stays " +
                    std::string(settings.touchScreen ? "true" : "false"));
        }
        if (!problem.empty()) Log(problem);
    }
    if (!dataDir_.empty()) {
        // Runs before this object's stores can write. Files that another running game is still
        // writing are locked, so they survive the sweep.
        if (const int removed = RemoveStaleTemporaryFiles(dataDir_); removed > 0)
            Log("Removed " + std::to_string(removed) + " temporary file(s) left by a save that did not finish");
    }
    preferences_ = std::make_unique<PreferenceStore>(prefs);
    credentials_ = std::make_unique<CredentialStore>(creds);
    if (!preferences_->loadProblem().empty()) Log(preferences_->loadProblem());
    if (!credentials_->loadProblem().empty()) Log(credentials_->loadProblem());
}

Services::~Services() = default;

// Builds the client once and returns the same one afterwards, so changes to `settings` or
// `cloudOptions` after the first call have no effect on it. `cloudOptions` and the database path
// matter only when no address is set.
CloudClient& Services::cloud() {
    if (!cloud_) {
        if (!settings.cloudUrl.empty())
            cloud_ = std::make_unique<CloudClient>(settings.cloudUrl, HttpTimeouts{settings.httpConnectTimeoutSeconds,
                                                                                   settings.httpTotalTimeoutSeconds});
        else
            cloud_ = std::make_unique<CloudClient>(dataDir_.empty() ? fs::path() : dataDir_ / "cloud.db", cloudOptions);
        if (!cloud_->available()) Log("The in-process cloud service cannot open its database");
    }
    return *cloud_;
}

// Judges by the interfaces alone and sends nothing. One interface that is up, has an address and
// is not loopback is enough, and it is reported as a local network whatever its kind; a carrier
// network can come only from the override.
NetworkReachability Services::networkReachability() const {
    if (reachabilityOverride) return *reachabilityOverride;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_addr && (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK)) up = true;
    freeifaddrs(list);
    return up ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Services::OpenURL(const std::string& url) {
    // Recorded before the checks, so an address that is not opened still shows up here.
    openedUrls.push_back(url);
    if (!launchBrowser) return;
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
    // The address is one argument to the opener; no shell sees it.
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
        int status;
        waitpid(pid, &status, WNOHANG);
    }
}

// Having no data folder counts as success, which keeps Log from sending each line to standard
// error in that case.
bool Services::AppendLine(const std::string& file, const std::string& line) {
    if (dataDir_.empty()) return true;
    std::ofstream out(dataDir_ / file, std::ios::app);
    out << line << "\n";
    // The stream buffers the line, so without this flush a full disk would go unnoticed until
    // after the result was taken.
    out.flush();
    return static_cast<bool>(out);
}

void Services::AnalyticsEvent(const std::string& name, const json& values) {
    json e = {{"event", name}, {"values", values}};
    // Kept in memory before the append, so the event is there even when the file cannot be
    // written.
    analyticsEvents.push_back(e);
    AppendLine("analytics.log", e.dump(-1, ' ', false, json::error_handler_t::replace));
}

void Services::Log(const std::string& line) {
    logLines.push_back(line);
    // A log that cannot be written (a read-only data folder) must not swallow the line.
    if (!AppendLine("debug.log", line)) std::cerr << "partybattle: " << line << "\n";
}
