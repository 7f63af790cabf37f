#include "platform/services/Services.hpp"

#include "platform/services/CloudClient.hpp"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

extern char** environ;
namespace fs = std::filesystem;
using nlohmann::json;

bool WriteFileAtomically(const fs::path& file, const std::string& bytes, std::string* error, bool ownerOnly) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " (" + file.string() + ")";
        return false;
    };
    if (file.empty()) return fail("no file name");
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ownerOnly ? 0600 : 0644);
    if (fd < 0) return fail("cannot create the temporary file");
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write the temporary file");
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot flush the temporary file");
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot replace the file");
    }
    return true;
}

namespace {
// Reads a JSON object file; a broken one is moved aside so nothing overwrites it.
json ReadJsonObjectFile(const fs::path& file, std::string& problem) {
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return json::object();
    std::ifstream in(file);
    try {
        json j = json::parse(in);
        if (j.is_object()) return j;
        problem = file.string() + " is not a JSON object";
    } catch (const std::exception& e) {
        problem = file.string() + " cannot be read: " + e.what();
    }
    fs::path aside = file;
    aside += ".broken";
    fs::rename(file, aside, ec);
    return json::object();
}
}  // namespace

// ---- preferences

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) { values_ = ReadJsonObjectFile(file_, loadProblem_); }

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number() ? it->get<float>() : fallback;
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
void PreferenceStore::SetFloat(const std::string& key, float value) {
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
    if (!file_.empty()) WriteFileAtomically(file_, values_.dump(2));
}

// ---- credentials

CredentialStore::CredentialStore(fs::path file) : file_(std::move(file)) {
    std::string problem;
    values_ = ReadJsonObjectFile(file_, problem);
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
    if (!file_.empty()) WriteFileAtomically(file_, values_.dump(), nullptr, true);
}

// ---- services

Services::Services(fs::path dataDir) : settings(ServiceSettings::Defaults()), dataDir_(std::move(dataDir)) {
    fs::path prefs, creds;
    if (!dataDir_.empty()) {
        prefs = dataDir_ / "preferences.json";
        creds = dataDir_ / "credentials.json";
        std::string problem;
        json overrides = ReadJsonObjectFile(dataDir_ / "settings.json", problem);
        auto take = [&](const char* key, std::string& out) {
            if (overrides.contains(key) && overrides[key].is_string()) out = overrides[key].get<std::string>();
        };
        take("probeUrl", settings.probeUrl);
        take("versionUrl", settings.versionUrl);
        take("storeUrl", settings.storeUrl);
        take("changelogUrl", settings.changelogUrl);
        take("cloudUrl", settings.cloudUrl);
        if (!problem.empty()) Log(problem);
    }
    preferences_ = std::make_unique<PreferenceStore>(prefs);
    credentials_ = std::make_unique<CredentialStore>(creds);
    if (!preferences_->loadProblem().empty()) Log(preferences_->loadProblem());
}

Services::~Services() = default;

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

void Services::AppendLine(const std::string& file, const std::string& line) {
    if (dataDir_.empty()) return;
    std::ofstream out(dataDir_ / file, std::ios::app);
    out << line << "\n";
}

void Services::AnalyticsEvent(const std::string& name, const json& values) {
    json e = {{"event", name}, {"values", values}};
    analyticsEvents.push_back(e);
    AppendLine("analytics.log", e.dump());
}

void Services::Log(const std::string& line) {
    logLines.push_back(line);
    AppendLine("debug.log", line);
}
